#pragma once

#include "platform/platform.h"
#include "platform/sim/sim_autostart.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_display_gamma.h"
#include "platform/sim/sim_gamma_range.h"
#include "platform/sim/sim_services.h"
#include "platform/sim/sim_settings_store.h"
#include "platform/sim/sim_wall_clock.h"
#include "platform/sim/sim_window_system.h"

namespace tavimora::sim {

// Every in-memory service in one place, lent to the program as a Platform.
struct SimPlatform {
  SimPlatform();

  SimDisplayGamma gamma;
  SimCapturedRampKeeper ramp_keeper;
  SimSettingsStore settings;
  SimAutostart autostart;
  SimDebugOutput debug;
  SimClock clock;
  SimWindowSystem windows;
  SimErrorDisplay errors;
  SimProcess process;
  SimHttpClient http;
  SimGuidSource guids;
  SimOsVersion os_version;
  SimUserPrompt prompt;
  SimWorker worker;
  SimWallClock wall_clock{clock};
  // Not lent by default, as on Linux; a test of Windows' range sets platform.gamma_range.
  SimGammaRange gamma_range;

  Platform platform{gamma,   ramp_keeper, settings, autostart,  debug,  clock,  windows,   errors,
                    process, http,        guids,    os_version, prompt, worker, wall_clock};
};

}  // namespace tavimora::sim
