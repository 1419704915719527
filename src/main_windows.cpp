// Wires the Win32 platform to the program and runs the message loop.
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/instance_names.h"
#include "platform/win32/co_guid_source.h"
#include "platform/win32/command_line_arguments.h"
#include "platform/win32/console_output.h"
#include "platform/win32/debug_string_output.h"
#include "platform/win32/elevated_gamma_range.h"
#include "platform/win32/gdi_display_gamma.h"
#include "platform/win32/main_window_messages.h"
#include "platform/win32/message_box_error_display.h"
#include "platform/win32/mutex_instance_guard.h"
#include "platform/win32/registry_ramp_keeper.h"
#include "platform/win32/registry_settings_store.h"
#include "platform/win32/run_key_autostart.h"
#include "platform/win32/thread_worker.h"
#include "platform/win32/version_ex_os_version.h"
#include "platform/win32/win32_global_hotkeys.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_timer_service.h"
#include "platform/win32/win32_user_prompt.h"
#include "platform/win32/win32_wall_clock.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/winhttp_client.h"
#include "ui/unit1_layout.h"

namespace {

// Writes the outcome's text to standard output and standard error, then hands its status back as
// the process's exit code.
int Finish(const tavimora::CommandOutcome& outcome) {
  tavimora::win32::WriteToStandardStream(STD_OUTPUT_HANDLE, outcome.out);
  tavimora::win32::WriteToStandardStream(STD_ERROR_HANDLE, outcome.err);
  return outcome.status;
}

}  // namespace

int main() {
  using namespace tavimora;
  const std::vector<std::string> words = win32::CommandLineArguments();
  // These views point into `words`, which lives until main returns, so they stay valid for parsing
  // and for the command taken from it.
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  const ParsedArguments parsed = ParseArguments(arguments);
  // An invocation that needs no instance is answered here, before the instance guard, the displays
  // or any window is made.
  if (const auto outcome = OutcomeWithoutInstance(parsed)) return Finish(*outcome);
  win32::DebugStringOutput debug;
  win32::MutexInstanceGuard guard(kInstanceIdentity, kForm1Caption, debug);
  win32::GdiDisplayGamma gamma(debug);
  win32::RegistryRampKeeper ramp_keeper(debug);
  win32::RegistrySettingsStore settings;
  win32::RunKeyAutostart autostart(debug);
  win32::Win32TimerService timers;
  win32::Win32WindowSystem windows;
  win32::MessageBoxErrorDisplay errors;
  win32::Win32Process process;
  win32::WinHttpClient http;
  win32::CoGuidSource guids;
  win32::VersionExOsVersion os_version;
  win32::Win32UserPrompt prompt;
  win32::ThreadWorker worker;
  win32::Win32WallClock wall_clock;
  // Built from `worker`, so `worker` is declared first and is destroyed only after this.
  win32::ElevatedGammaRange gamma_range(worker);
  // Platform refers to the objects above, so they must outlive `application`; as locals declared
  // earlier, they are destroyed after it.
  Platform platform{.gamma = gamma,
                    .ramp_keeper = ramp_keeper,
                    .settings = settings,
                    .autostart = autostart,
                    .debug = debug,
                    .timers = timers,
                    .windows = windows,
                    .errors = errors,
                    .process = process,
                    .http = http,
                    .guids = guids,
                    .os_version = os_version,
                    .prompt = prompt,
                    .worker = worker,
                    .wall_clock = wall_clock,
                    .gamma_range = &gamma_range};

  win32::Win32GlobalHotkeys hotkeys;
  // Reached only when no outcome came back, and it relies on `parsed.command` holding a value
  // then.
  Application application(platform, guard, *parsed.command, &hotkeys);
  // Closing the main window (as the uninstaller asks) and the end of the session restore the
  // display as the exit command does; from before the start on, since an error box of the
  // start-up can wait for the user a long time.
  windows.SetMessageHook(win32::MainWindowMessages(guard, [&application] { application.Quit(); }));
  // A failed start writes the application's outcome and returns its status without entering the
  // message loop.
  if (!application.Start()) return Finish(application.Outcome());
  // The message loop runs until the program quits, and its result becomes the exit code.
  return win32::Win32Process::RunMessageLoop();
}
