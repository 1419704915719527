#include "contracts/instance_guard_contract.h"

#include <windows.h>

#include "app/instance_names.h"
#include "platform/win32/main_window_messages.h"
#include "platform/win32/message_window.h"
#include "platform/win32/mutex_instance_guard.h"
#include "platform/win32/wide_text.h"

namespace tavimora::contracts {
namespace {

// Names of this subject's own, so that nothing else on the machine answers or interferes.
struct MutexSubject {
  std::unique_ptr<InstanceGuard> MakeGuard() {
    return std::make_unique<win32::MutexInstanceGuard>(
        InstanceIdentity{mutex_name, kShowPanelMessage, kShowPanelRequest}, window_title, debug,
        std::chrono::milliseconds(200));
  }

  // The requests come to the first's main window, whose procedure hands them to the guard.
  struct MainWindow {
    explicit MainWindow(win32::MutexInstanceGuard& guard)
        : hook(win32::MainWindowMessages(guard, [] {})),
          window(win32::MessageWindow::Kind::kTopLevel,
                 [this](UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
                   const auto handled = hook(window.Handle(), message, wparam, lparam);
                   if (handled) result = *handled;
                   return handled.has_value();
                 }) {
      SetWindowTextW(window.Handle(), win32::Utf8ToWide(guard.MainWindowTitle()).c_str());
    }
    win32::MessageHook hook;
    win32::MessageWindow window;
  };

  std::shared_ptr<void> Listen(InstanceGuard& first,
                               std::function<std::string(std::string_view)> on_request) {
    first.Listen(std::move(on_request));
    return std::make_shared<MainWindow>(static_cast<win32::MutexInstanceGuard&>(first));
  }

  // The main window is this thread's: the request reaches its procedure, and the answer the
  // sender's window, within the send.
  RequestReply Send(InstanceGuard& second, std::string_view line) {
    return second.SendRequest(line);
  }

  static std::string UniqueName(const char* kind) {
    static int count = 0;
    return "tavimora-contract-" + std::string(kind) + "-" + std::to_string(GetCurrentProcessId()) +
           "-" + std::to_string(++count);
  }

  std::string mutex_name = UniqueName("mutex");
  std::string window_title = UniqueName("window");
  std::vector<std::string> warnings;
  struct Recorded : DebugOutput {
    explicit Recorded(std::vector<std::string>& lines) : lines(lines) {}
    void Write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string>& lines;
  } debug{warnings};
};

INSTANTIATE_TYPED_TEST_SUITE_P(MutexInstanceGuard, InstanceGuardContract, MutexSubject);

}  // namespace
}  // namespace tavimora::contracts
