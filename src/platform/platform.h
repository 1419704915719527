#pragma once

#include "platform/autostart.h"
#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/error_display.h"
#include "platform/gamma_range.h"
#include "platform/guid_source.h"
#include "platform/http_client.h"
#include "platform/os_version.h"
#include "platform/process.h"
#include "platform/settings_store.h"
#include "platform/timer.h"
#include "platform/user_prompt.h"
#include "platform/wall_clock.h"
#include "platform/window.h"
#include "platform/worker.h"

namespace tavimora {

// The services one platform lends the program for its whole life.
struct Platform {
  DisplayGamma& gamma;
  CapturedRampKeeper& ramp_keeper;
  SettingsStore& settings;
  Autostart& autostart;
  DebugOutput& debug;
  TimerService& timers;
  WindowSystem& windows;
  ErrorDisplay& errors;
  Process& process;
  HttpClient& http;
  GuidSource& guids;
  OsVersion& os_version;
  UserPrompt& prompt;
  Worker& worker;
  WallClock& wall_clock;
  // nullptr where the system has no ramp range that a person could widen.
  GammaRange* gamma_range = nullptr;
};

}  // namespace tavimora
