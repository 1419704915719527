// Wires the Linux and Qt platform to the program and runs the event loop.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/desktop_without_gamma.h"
#include "app/instance_names.h"
#include "platform/layer_shell/layer_shell_window_system.h"
#include "platform/linux/display_presence.h"
#include "platform/linux/instance_guard_local.h"
#include "platform/linux/module_http_client.h"
#include "platform/linux/runtime_ramp_keeper.h"
#include "platform/linux/session_bus.h"
#include "platform/linux/settings_file_store.h"
#include "platform/linux/signal_bridge.h"
#include "platform/linux/stderr_debug_output.h"
#include "platform/linux/thread_worker.h"
#include "platform/linux/tz_wall_clock.h"
#include "platform/linux/uname_os_version.h"
#include "platform/linux/uuid_guid_source.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_display_gamma.h"
#include "platform/linux/x11_global_hotkeys.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/qt/gnome_display_config.h"
#include "platform/qt/logind_sleep_watch.h"
#include "platform/qt/qt_error_display.h"
#include "platform/qt/qt_process.h"
#include "platform/qt/qt_read_watch.h"
#include "platform/qt/qt_timer_service.h"
#include "platform/qt/qt_user_prompt.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/xwayland_windows.h"
#include "platform/wayland/session_gamma_path.h"

namespace {

int Finish(const tavimora::CommandOutcome& outcome) {
  std::fputs(outcome.out.c_str(), stdout);
  std::fputs(outcome.err.c_str(), stderr);
  return outcome.status;
}

// The platform and the program, on a desktop whose screens' colours go through the
// compositor's own gamma path, or through X11 where there is none.
int RunOnDesktop(tavimora::linux_platform::StderrDebugOutput& debug,
                 tavimora::qt::QtErrorDisplay& errors, tavimora::InstanceGuard& guard,
                 tavimora::DisplayGamma* compositor_gamma, const tavimora::Command& command) {
  using namespace tavimora;
  // One X connection besides Qt's for the gamma, the desktop's watches and the hotkeys, opened
  // by the first of them that needs it.
  linux_platform::X11Connection x11(qt::WatchReadable);
  // Drivers put their own ramps back when the machine wakes: the filter sets its level again.
  // The system bus, as the X server, is asked once the filter first touches the screens.
  std::optional<linux_platform::X11DisplayGamma> x11_gamma;
  DisplayGamma& gamma =
      compositor_gamma != nullptr
          ? *compositor_gamma
          : x11_gamma.emplace(x11, debug, [&debug](std::function<void()> woke) {
              return std::make_shared<qt::LogindSleepWatch>(std::move(woke), debug);
            });
  linux_platform::RuntimeRampKeeper ramp_keeper(debug);
  linux_platform::SettingsFileStore settings(debug);
  linux_platform::XdgAutostart autostart(debug);
  qt::QtTimerService timers;
  // On a Wayland desktop with a layer shell the windows are surfaces of the compositor's own
  // overlay layer; elsewhere Qt's windows, through Xwayland in other Wayland sessions.
  std::unique_ptr<WindowSystem> windows =
      layer_shell::WindowsOnCompositorLayers(qt::WatchReadable, debug);
  if (!windows) windows = std::make_unique<qt::QtWindowSystem>(&x11);
  qt::QtProcess process;
  linux_platform::ModuleHttpClient http(debug);
  linux_platform::UuidGuidSource guids;
  linux_platform::UnameOsVersion os_version;
  qt::QtUserPrompt prompt;
  linux_platform::ThreadWorker worker;
  linux_platform::TzWallClock wall_clock(qt::WatchReadable);
  Platform platform{.gamma = gamma,
                    .ramp_keeper = ramp_keeper,
                    .settings = settings,
                    .autostart = autostart,
                    .debug = debug,
                    .timers = timers,
                    .windows = *windows,
                    .errors = errors,
                    .process = process,
                    .http = http,
                    .guids = guids,
                    .os_version = os_version,
                    .prompt = prompt,
                    .worker = worker,
                    .wall_clock = wall_clock};

  linux_platform::X11GlobalHotkeys hotkeys(x11);
  Application application(platform, guard, command, &hotkeys);
  // Ending by the system's request restores the display, as the exit command does; from
  // before the start on, since an error box of the start-up can wait for the user a long time.
  linux_platform::QuitSignalBridge quit_signals(qt::WatchReadable,
                                                [&application] { application.Quit(); });
  if (!application.Start()) return Finish(application.Outcome());
  return QApplication::exec();
}

// The toolkit, then the platform and the program, for as long as the event loop runs.
int RunProgram(int& argc, char** argv, const tavimora::Command& command) {
  using namespace tavimora;
  QApplication qt_application(argc, argv);
  // The windows are tool windows that are hidden and shown again; none of them ends the
  // program when it goes.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName("Tavimora");

  linux_platform::StderrDebugOutput debug;
  qt::QtErrorDisplay errors;
  linux_platform::LocalInstanceGuard guard(kInstanceIdentity, debug, qt::WatchReadable);
  // A command goes to the running copy before the desktop is looked at: how the screens'
  // colours are reached is the running copy's business, and a command answers the same on
  // every desktop. (A plain start looks at the desktop first: where the desktop lets nothing
  // change the colours, it says so and leaves no lock behind.)
  if (command.kind != CommandKind::kShowPanel) {
    if (const auto outcome = HandOverToRunningCopy(guard, command)) return Finish(*outcome);
  }
  // A Wayland compositor is asked for its own gamma path before anything else is made.
  wayland_platform::SessionGammaPath gamma_path = wayland_platform::FindSessionGammaPath(
      debug, qt::WatchReadable, [&debug] { return qt::GnomeDisplayGamma(debug); });
  if (!gamma_path.through_x11 && !gamma_path.compositor_gamma) {
    return ExplainDesktopWithoutGamma(errors);
  }
  return RunOnDesktop(debug, errors, guard, gamma_path.compositor_gamma.get(), command);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavimora;
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const ParsedArguments parsed = ParseArguments(arguments);
  if (const auto outcome = OutcomeWithoutInstance(parsed)) return Finish(*outcome);
  if (const auto missing = linux_platform::MissingDisplay()) {
    linux_platform::StderrDebugOutput().Write(*missing);
    return 1;
  }
  linux_platform::NameTheSessionBus();
  qt::KeepWindowsOnXwayland();
  return RunProgram(argc, argv, *parsed.command);
}
