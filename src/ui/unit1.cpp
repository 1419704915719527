#include "ui/unit1.h"

#include <utility>

#include "filter/level_conversions.h"
#include "online/server_address.h"
#include "ui/debug_format.h"
#include "ui/exception_guard.h"

namespace tavimora {

TForm1::TForm1(Platform& platform)
    : platform_(platform),
      debug_(platform.debug),
      filter_(platform.gamma, platform.ramp_keeper, platform.debug, &platform.timers),
      run_entry_(platform.autostart, platform.debug),
      config_(platform.settings, platform.debug, run_entry_),
      reports_(config_, platform.debug, platform.http, platform.guids, platform.os_version,
               platform.worker, ReportServerAddress()),
      update_check_(platform.http, platform.guids, platform.prompt, platform.debug, platform.worker,
                    UpdateServerAddress()) {
  BuildForm1Layout(*this);
  window_ = platform.windows.CreateWindow(*dxScene1,
                                          {kForm1Caption, kForm1Width, kForm1Height, true, false});
  CreateTimers();
  BindHandlers();
  MiniRect = {};
  MoveOrigin = {};
  FirstShowDone = 0;
  Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
  platform_.windows.OnScreenChanged = nullptr;
  platform_.gamma.SetChangeHandler({});
}

std::function<void()> TForm1::Handler(void (TForm1::*handler)()) {
  return [this, handler] { RunEvent([=, this] { (this->*handler)(); }); };
}

void TForm1::CreateTimers() {
  auto timer = [this](int interval, bool enabled, void (TForm1::*handler)()) {
    return platform_.timers.CreateTimer(interval, enabled, Handler(handler));
  };
  tmr1 = timer(10, false, &TForm1::tmr1Timer);
  tmr2 = timer(10, false, &TForm1::tmr2Timer);  // runs only while the mini panel is out
  tmr3 = timer(10, true, &TForm1::tmr3Timer);
  tmr4 = timer(20, false, &TForm1::tmr4Timer);  // runs only while the full panel is open
  // Before FilterOnTimer, so that at the same moment it runs first.
  startup_rest_ = timer(20, false, &TForm1::CompleteStartUp);
  tmr6 = timer(2000, false, &TForm1::tmr6Timer);
  Timer1 = timer(10, false, &TForm1::Timer1Timer);
  Timer2 = timer(10, false, &TForm1::Timer2Timer);
  FilterOnTimer = timer(20, false, &TForm1::FilterOnTimerTimer);
  Timer3 = timer(500, true, &TForm1::Timer3Timer);
  mini_panel_watch_ = std::make_unique<IdleWatch>(*tmr2, [this](std::function<void()> wake) {
    return platform_.windows.NotifyPointerMoves(std::move(wake));
  });
  full_panel_watch_ = std::make_unique<IdleWatch>(*tmr4, [this](std::function<void()> wake) {
    return window_->NotifyForegroundChanges(std::move(wake));
  });
  fullscreen_watch_ = std::make_unique<IdleWatch>(*Timer3, [this](std::function<void()> wake) {
    return platform_.windows.NotifyFrontChanges(std::move(wake));
  });
  fullscreen_watch_->SetActive(true);  // all the program's life, as Timer3 runs
}

void TForm1::BindHandlers() {
  auto bind = [this](void (TForm1::*handler)()) { return Handler(handler); };
  auto bind_mouse = [this](void (TForm1::*handler)()) {
    return [run = Handler(handler)](scene::MouseButton, float, float) { run(); };
  };
  dxScene1->OnMouseMove = [this](float, float) { RunEvent([this] { dxScene1MouseMove(); }); };
  dxScene1->OnMouseUp = [this](scene::MouseButton button, float x, float y) {
    RunEvent([=, this] { dxScene1MouseUp(button, static_cast<int>(x), static_cast<int>(y)); });
  };
  Image5->OnClick = bind(&TForm1::Image5Click);
  Image9->OnClick = bind(&TForm1::Image9Click);
  Image7->OnMouseDown = bind_mouse(&TForm1::Image7MouseDown);
  Image7->OnMouseUp = bind_mouse(&TForm1::Image7MouseUp);
  Image7->OnMouseLeave = bind(&TForm1::Image7MouseLeave);
  Image8->OnMouseDown = bind_mouse(&TForm1::Image8MouseDown);
  Image8->OnMouseUp = bind_mouse(&TForm1::Image8MouseUp);
  Image8->OnMouseLeave = bind(&TForm1::Image8MouseLeave);
  vxmgImage6->OnClick = bind(&TForm1::vxmgImage6Click);
  // The dial's change event runs inside the call that changed the value; an error in it
  // travels on to the handler that set the value.
  TrackBar1->OnChange = [this] { TrackBar1Change(); };
  vxtxtText10->OnClick = bind(&TForm1::vxtxtText10Click);
  vxswtchSwitch7->OnChecked = bind(&TForm1::vxswtchSwitch7Checked);
  vxswtchSwitchSmart->OnChecked = bind(&TForm1::vxswtchSwitchSmartChecked);
  platform_.windows.OnScreenChanged = bind(&TForm1::ScreenChanged);
  // A display that comes, changes its mode or wakes gets the level at once, also while the
  // start-up is not over: it touches nothing of the windows.
  // A wake-up comes this way on Linux: the sun may have risen or set meanwhile.
  platform_.gamma.SetChangeHandler([this] {
    Guarded([this] { filter_.DisplaysChanged(); });
    RunEvent([this] { SmartAdjust(); });
  });
  // Refusals come from within the filter's calls, which run in a handler already.
  filter_.OnRefused = [this](const RefusedRamp& refused) { GammaRampRefused(refused); };
}

void TForm1::CreateTrayIcon() {
  TrayIcon1 = platform_.windows.CreateTrayIcon("tray", tray_tooltip_);
  if (TrayIcon1) {
    TrayIcon1->OnMouseDown = [this](scene::MouseButton button) {
      RunEvent([=, this] { TrayIcon1MouseDown(button); });
    };
    TrayIcon1->OnNoticeClicked = Handler(&TForm1::RangeNoticeClicked);
    if (std::exchange(range_notice_waits_for_tray_, false)) ShowRangeNotice();
  }
}

void TForm1::Guarded(const std::function<void()>& handler) {
  RunGuarded(platform_.errors, handler);
}

void TForm1::RunEvent(const std::function<void()>& handler) {
  if (started_) Guarded(handler);
}

// --- Start-up ---

void TForm1::FormCreate() {
  UiState = ui_state::kInitial;
  PlaceAtScreenEdge();
  debug_.Write(DebugFormat("FormCreate Left=%d", Left()));
  Image1->Show();
  UiState = ui_state::kResting;
  debug_.Write("show float window");
  gamma_table_pending_ = true;  // BuildGammaTable, once the ball is on the screen
  InitPanelState();
}

void TForm1::PlaceAtScreenEdge() {
  ScreenWidth = platform_.windows.ScreenWidth();
  ScreenHeight = platform_.windows.ScreenHeight();
  window_->Move(static_cast<int>(ScreenWidth - Image1->Width() * 0.5),
                static_cast<int>(ScreenHeight * 0.25));
}

void TForm1::InitPanelState() {
  Layout1->SetPosition(0, 0);
  Layout2->SetPosition(0, 0);
  FilterOn = true;
  PanelOpen = false;
  const std::int32_t level = config_.ReadPos();
  debug_.Write(DebugFormat("formcreate..degree:%d", level));
  Percent = level;
  debug_.Write(DebugFormat("formcreate..LoadPercent:%d", level));
  FadeLevel = 0;
  FilterOnTimer->SetEnabled(true);
  vxtxtText1->SetText(PercentText());
  Image1->SetY(Image2->Y());
  vxlytLayout4->SetPosition(kOptionsListX, kOptionsListY);
  SuppressDialChange = true;
}

void TForm1::FormShow() {
  // Nothing to hide from a taskbar here: the window never has a taskbar entry.
  const std::int32_t level = config_.ReadPos();
  debug_.Write(DebugFormat("formshow..degree:%d", level));
  debug_.Write(DebugFormat("temp:%f", static_cast<double>(level)));
  debug_.Write(DebugFormat("temp1:%f", LevelToDegrees(level)));
  const std::int32_t dial = LevelToDial(level);
  debug_.Write(DebugFormat("value:%d", dial));
  TrackBar1->SetValue(static_cast<float>(dial));
  ProgressBar1->SetValue(TrackBar1->Value());
  SuppressDialChange = false;
  reports_.ReportLaunch();
  if (FirstShowDone) return;
  FirstShowDone = 1;
  bool autorun = config_.ReadAutorun() != 0;
  // Turned off in the system's own start-up list, the program does not start at login
  // whatever its own value says: the switch shows what will happen, and stays as the user
  // left it there until the user turns it on here.
  if (autorun && run_entry_.TurnedOffInSystemList()) {
    debug_.Write("start at login is turned off in the system's start-up list");
    autorun = false;
  }
  vxswtchSwitch7->SetChecked(autorun);
  vxswtchSwitchSmart->SetChecked(config_.ReadSmart() != 0);
  if (vxswtchSwitchSmart->Checked()) StartSmart(true);
  update_check_.StartOnce();
}

// --- The framework's show and hide ---

void TForm1::Show() {
  if (!window_->IsVisible()) {
    Guarded([this] { FormShow(); });
    window_->Show();
  }
  window_->Raise();
  if (!started_) startup_rest_->SetEnabled(true);
  started_ = true;
}

void TForm1::CompleteStartUp() {
  startup_rest_->SetEnabled(false);
  BuildPendingGammaTable();
  CreateTrayIcon();
  if (GlobalHotkeys* hotkeys = std::exchange(hotkeys_awaiting_start_, nullptr)) {
    GrabHotkeys(*hotkeys);
  }
}

void TForm1::BuildPendingGammaTable() {
  if (!gamma_table_pending_) return;
  gamma_table_pending_ = false;
  BuildGammaTable();
  if (level_awaiting_table_) filter_.ApplyFilterLevel(*std::exchange(level_awaiting_table_, {}));
}

void TForm1::Hide() {
  window_->Hide();
}

bool TForm1::Visible() const {
  return window_->IsVisible();
}

// --- Window position ---

int TForm1::Left() const {
  return window_->Left();
}
int TForm1::Top() const {
  return window_->Top();
}
void TForm1::SetLeft(int left) {
  window_->Move(left, window_->Top());
}

// --- Start at login, exit ---

void TForm1::vxswtchSwitch7Checked() {
  if (vxswtchSwitch7->Checked()) {
    const std::string refused = run_entry_.AddRunEntryForUser();
    debug_.Write("CreateRun");
    config_.WriteAutorun(1);
    // The switch shows on, yet nothing will start the program at login: the user must know.
    if (!refused.empty()) platform_.errors.ShowError(refused);
  } else {
    run_entry_.RemoveRunEntry();
    debug_.Write("DeleteRun");
    config_.WriteAutorun(0);
  }
}

void TForm1::vxtxtText10Click() {
  RestoreGammaForExit();
  platform_.process.Exit(0);
}

}  // namespace tavimora
