#include "platform/win32/message_box_error_display.h"

#include <windows.h>

#include <atomic>
#include <utility>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

struct MessageBoxErrorDisplay::OpenBoxes {
  std::atomic<int> count = 0;
  KernelHandle none_left{CreateEventW(nullptr, FALSE, FALSE, nullptr)};  // set at each last close
};

namespace {

struct BoxJob {
  std::wstring text;
  std::shared_ptr<MessageBoxErrorDisplay::OpenBoxes> open;
};

void ShowBox(const std::wstring& text) {
  // The main window stays on top of everything; the box must not open behind it.
  MessageBoxW(nullptr, text.c_str(), L"Tavimora", MB_OK | MB_ICONERROR | MB_TOPMOST);
}

void Closed(MessageBoxErrorDisplay::OpenBoxes& open) {
  if (--open.count == 0 && open.none_left) SetEvent(open.none_left.get());
}

// noexcept: nothing may unwind through the system's thread start.
DWORD WINAPI RunBox(void* parameter) noexcept {
  const std::unique_ptr<BoxJob> job(static_cast<BoxJob*>(parameter));
  ShowBox(job->text);
  Closed(*job->open);
  return 0;
}

}  // namespace

MessageBoxErrorDisplay::MessageBoxErrorDisplay() : open_(std::make_shared<OpenBoxes>()) {}

MessageBoxErrorDisplay::~MessageBoxErrorDisplay() = default;

void MessageBoxErrorDisplay::ShowError(const std::string& text) {
  ++open_->count;
  auto job = std::make_unique<BoxJob>(BoxJob{Utf8ToWide(text), open_});
  const KernelHandle thread(CreateThread(nullptr, 0, RunBox, job.get(), 0, nullptr));
  if (thread) {
    job.release();  // the thread owns it now
    return;
  }
  // Without a thread of its own the box waits here; its loop keeps the windows going.
  ShowBox(job->text);
  Closed(*open_);
}

void MessageBoxErrorDisplay::WaitUntilClosed() {
  const HANDLE none_left = open_->none_left.get();
  while (open_->count > 0) {
    const DWORD woke = none_left
                           ? MsgWaitForMultipleObjects(1, &none_left, FALSE, INFINITE, QS_ALLINPUT)
                           : MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    if (woke == WAIT_FAILED) return;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace tavimora::win32
