// Wires the Win32 platform to the program and runs the message loop.
#include "app/application.h"
#include "app/instance_names.h"
#include "platform/win32/co_guid_source.h"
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
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_timer_service.h"
#include "platform/win32/win32_user_prompt.h"
#include "platform/win32/win32_wall_clock.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/winhttp_client.h"
#include "ui/unit1_layout.h"

int main() {
  using namespace tavimora;
  win32::DebugStringOutput debug;
  win32::MutexInstanceGuard guard(kInstanceIdentity, kForm1Caption);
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
  Platform platform{gamma,   ramp_keeper, settings, autostart,  debug,  timers, windows,   errors,
                    process, http,        guids,    os_version, prompt, worker, wall_clock};
  win32::ElevatedGammaRange gamma_range;
  platform.gamma_range = &gamma_range;

  Application application(platform, guard);
  // Closing the main window (as the uninstaller asks) and the end of the session restore the
  // display as the exit command does; from before the start on, since an error box of the
  // start-up can wait for the user a long time.
  windows.SetMessageHook(win32::MainWindowMessages(guard, [&application] { application.Quit(); }));
  if (!application.Start()) return 0;
  return win32::Win32Process::RunMessageLoop();
}
