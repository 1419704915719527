#include "platform/win32/copy_data_request.h"

#include "platform/instance_guard.h"
#include "platform/win32/message_window.h"

namespace tavimora::win32 {
namespace {

// The tags that tell the program's requests and answers from any other WM_COPYDATA.
constexpr ULONG_PTR kRequestTag = 0x54564D52;  // "TVMR"
constexpr ULONG_PTR kAnswerTag = 0x54564D41;   // "TVMA"

std::optional<DWORD> SessionOf(DWORD process) {
  DWORD session = 0;
  if (!ProcessIdToSessionId(process, &session)) return std::nullopt;
  return session;
}

}  // namespace

bool InThisSession(HWND window) {
  DWORD process = 0;
  if (window == nullptr || !IsWindow(window) || GetWindowThreadProcessId(window, &process) == 0) {
    return false;
  }
  const auto theirs = SessionOf(process);
  const auto ours = SessionOf(GetCurrentProcessId());
  return theirs && ours && *theirs == *ours;
}

std::optional<std::string> SendCopyDataRequest(HWND first_window, std::string_view line,
                                               std::chrono::milliseconds wait,
                                               std::size_t max_answer) {
  std::optional<std::string> answer;
  MessageWindow reply(MessageWindow::Kind::kMessageOnly,
                      [&](UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
                        if (message != WM_COPYDATA) return false;
                        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
                        // Only the window asked may answer, and only once.
                        if (reinterpret_cast<HWND>(wparam) != first_window || data == nullptr ||
                            data->dwData != kAnswerTag || data->cbData > max_answer ||
                            (data->cbData > 0 && data->lpData == nullptr) || answer) {
                          result = FALSE;
                          return true;
                        }
                        answer.emplace(static_cast<const char*>(data->lpData), data->cbData);
                        result = TRUE;
                        return true;
                      });
  if (reply.Handle() == nullptr) return std::nullopt;
  COPYDATASTRUCT request{kRequestTag, static_cast<DWORD>(line.size()),
                         const_cast<char*>(line.data())};
  DWORD_PTR handled = 0;
  // Not SMTO_BLOCK: the answer is sent to this thread while it waits here.
  SendMessageTimeoutW(first_window, WM_COPYDATA, reinterpret_cast<WPARAM>(reply.Handle()),
                      reinterpret_cast<LPARAM>(&request), SMTO_ABORTIFHUNG | SMTO_NORMAL,
                      static_cast<UINT>(wait.count()), &handled);
  return answer;
}

bool AnswerCopyDataRequest(HWND receiver, WPARAM wparam, LPARAM lparam,
                           const std::function<std::string(std::string_view line)>& on_request) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (data == nullptr || data->dwData != kRequestTag) return false;
  const HWND sender = reinterpret_cast<HWND>(wparam);
  if (data->cbData > kMaxRequestBytes || (data->cbData > 0 && data->lpData == nullptr) ||
      !on_request || !InThisSession(sender)) {
    return true;  // refused: nothing acts on it, and no answer goes anywhere
  }
  const std::string answer =
      on_request(std::string_view(static_cast<const char*>(data->lpData), data->cbData));
  COPYDATASTRUCT reply{kAnswerTag, static_cast<DWORD>(answer.size()),
                       const_cast<char*>(answer.data())};
  // The sender waits for its request to be handled, so this reaches it at once; a sender
  // that is gone or hangs gets nothing.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(sender, WM_COPYDATA, reinterpret_cast<WPARAM>(receiver),
                      reinterpret_cast<LPARAM>(&reply), SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000,
                      &ignored);
  return true;
}

}  // namespace tavimora::win32
