#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command.h"
#include "filter/screen_filter.h"
#include "online/launch_reports.h"
#include "online/update_check.h"
#include "platform/global_hotkeys.h"
#include "platform/platform.h"
#include "platform/say_once.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"
#include "sun/solar_events.h"
#include "sun/sun_schedule.h"
#include "ui/idle_watch.h"
#include "ui/ui_state.h"
#include "ui/unit1_layout.h"
#include "ui/unit2.h"

namespace tavimora {

// The main window: the floating ball, its panels and all state of the running program.
class TForm1 : public TForm1Layout {
 public:
  // Builds the window from its layout, then runs FormCreate.
  explicit TForm1(Platform& platform);
  ~TForm1();

  // The level display, created after this window (CreateForms hands it over).
  void AttachForm2(TForm2& form2) { Form2 = &form2; }

  // The framework's show and hide: a show of the hidden window runs FormShow first; every
  // show raises the window.
  void Show();
  void Hide();
  bool Visible() const;
  Window& GetWindow() { return *window_; }

  // The show request of a later start of the program (WM_SHOWPANEL on Windows).
  void HandleShowPanelMessage() {
    RunEvent([this] { ShowPanelRequest(); });
  }

  // A command of a later start (--level, --on, --off, --toggle, --status), acted on as the
  // matching mouse action does, errors shown in their box as that action's are; its output
  // lines, or nothing when it came before the start-up was over and nothing was done.
  std::optional<std::string> HandleCommand(const Command& command);

  // How long a stepping hotkey is held before it repeats, as a keyboard waits.
  static constexpr int kHotkeyRepeatDelay = 250;

  // Takes the combinations the settings name (hotkey_up, hotkey_down, hotkey_toggle: the
  // defaults where missing, none where empty): the steppers, held as long as the keys are,
  // and the mini panel's switch. One another program holds is said once and skipped.
  void GrabHotkeys(GlobalHotkeys& hotkeys);
  // The same once the start-up is complete: taking them is no reason to keep the ball from the
  // screen.
  void GrabHotkeysOnceStarted(GlobalHotkeys& hotkeys);

  // --- Start-up ---
  void FormCreate();
  void FormShow();

  // --- Filter level ---
  void TrackBar1Change();
  void Timer1Timer();
  void Timer2Timer();
  void Image7MouseDown();
  void Image7MouseUp();
  void Image7MouseLeave();
  void Image8MouseDown();
  void Image8MouseUp();
  void Image8MouseLeave();
  void dxScene1MouseUp(scene::MouseButton button, int x, int y);
  void vxmgImage6Click();
  void FilterOnTimerTimer();

  // --- Ball and panels ---
  void dxScene1MouseMove();
  void tmr1Timer();
  void tmr2Timer();
  void tmr3Timer();
  void tmr4Timer();
  void Image5Click();
  void Image9Click();
  void TrayIcon1MouseDown(scene::MouseButton button);
  void ShowPanelRequest();
  // The primary screen became another one or changed its size: the ball rests at the edge
  // of the screen as it is now, whatever was out.
  void ScreenChanged();

  // --- Level display ---
  void ShowLevelDisplay(double percent, int dial, bool label);
  void tmr6Timer();

  // --- Full-screen guard ---
  bool IsForegroundFullscreen();
  void Timer3Timer();

  // --- Windows' ramp range ---
  // A display did not take the ramp of a level. When it kept its old ramp and Windows' range
  // explains the refusal, the user is told once per run, with the offer to widen the range.
  void GammaRampRefused(const RefusedRamp& refused);
  // The user clicked the notice about Windows' range: the range is widened through the
  // system's administrator prompt, asked at most once per run when declined. The step ends
  // later; the user hears of its end then.
  void RangeNoticeClicked();

  // --- Start at login, exit ---
  void vxswtchSwitch7Checked();
  void vxtxtText10Click();

  // --- Smart adjustment: the filter follows the sun ---
  void vxswtchSwitchSmartChecked();
  void SmartTimerTimer();

  // --- Routines ---
  void BuildGammaTable() { filter_.BuildGammaTable(); }
  // The table is built when the start-up's rest runs, after the ball is on the screen; the
  // display shows its own ramp until then, and a level set meanwhile is set once it is built.
  void ApplyFilterLevel(int level) {
    if (gamma_table_pending_) {
      level_awaiting_table_ = level;
      return;
    }
    filter_.ApplyFilterLevel(level);
  }
  void RestoreGamma() {
    level_awaiting_table_.reset();
    if (!gamma_table_pending_) filter_.RestoreGamma();
  }
  // Before the process ends: the displays' own ramps back, and the kept captures dropped
  // once no display needs them any more.
  void RestoreGammaForExit() {
    RestoreGamma();
    filter_.ForgetCaptures();
  }
  void ShowFilterOnLook();
  void ShowFilterOffLook();
  void ShowMiniPanel();
  void HideMiniPanel();
  void OpenFullPanel();
  void CloseFullPanel();

  // --- State; fields in the order the program declares them ---
  std::int32_t ScreenWidth = 0;
  std::int32_t ScreenHeight = 0;
  Rect MiniRect;
  Point MoveOrigin;
  std::int32_t MoveOriginTaken = 0;
  bool FilterOn = false;
  bool PanelOpen = false;
  std::int32_t UiState = ui_state::kInitial;
  double Percent = 0;
  std::int32_t FadeLevel = 0;
  bool SuppressDialChange = false;
  std::int32_t FirstShowDone = 0;

  // --- Components ---
  TForm2* Form2 = nullptr;
  std::unique_ptr<Timer> tmr1, tmr2, tmr3, tmr4, tmr6, Timer1, Timer2, FilterOnTimer, Timer3;
  std::unique_ptr<TrayIcon> TrayIcon1;
  // One timer to the next change of the sun's schedule: a fade's step, a sunrise or sunset.
  std::unique_ptr<Timer> SmartTimer;

  // Idle timers sleep while their handler has nothing to do: the mini panel's watch outside
  // its state and, where the platform tells of pointer moves, while the pointer and the
  // window stay put; the foreground watch outside its state and, where the platform tells of
  // foreground changes, while the foreground stays; the full-screen guard, where the platform
  // tells of changes in front, while the window in front, the screen and the stacking stay.
  // So the program at rest does not wake at all. Off only to show that nothing observable
  // changes.
  bool park_idle_timers = true;

 private:
  // Runs an event handler; an error that escapes it is shown in a message box with its text
  // and the program goes on.
  void Guarded(const std::function<void()>& handler);
  // An event of the windows, the timers, the tray icon or a second start: refused until the
  // start-up is over, then run under the exception guard.
  void RunEvent(const std::function<void()>& handler);
  void InitPanelState();
  // Measures the primary screen and puts the window where the ball rests at its right edge.
  void PlaceAtScreenEdge();
  void BindHandlers();
  // The event handler `handler`, run under the exception guard.
  std::function<void()> Handler(void (TForm1::*handler)());
  void CreateTimers();
  // What the start needs soon but not before the ball is on the screen: the gamma table (its
  // capture read from the display and kept), the tray icon, which may wait for the desktop's
  // message bus, and the hotkeys. Runs once, a fade-in step after the first show.
  void CompleteStartUp();
  void BuildPendingGammaTable();
  void CreateTrayIcon();
  void ShowRangeNotice();
  void RangeWidenEnded(const GammaRange::WidenResult& result);
  void Guard();  // one decision of the full-screen guard
  std::string PercentText() const;
  void SetLeft(int left);
  void SetUiState(std::int32_t state);
  void StepDial(float step);
  void OpenPanelFromOutside(bool with_card);
  void ShowOptionsCard();
  void SaveSteppedLevel(Timer& stepper);
  std::string RunCommand(const Command& command);
  std::string DisplaysStatus();
  void SetLevelAsTheDial(int level);
  void SwitchOffAsTheSwitch();
  // The fade-in stopped where it is, as when it reaches its level.
  void EndFadeIn();
  // The filter switch's off action: the off look and the captured ramps back.
  void SwitchFilterOff();
  void GrabHotkey(GlobalHotkeys& hotkeys, const char* setting, std::string_view fallback,
                  std::function<void()> on_press, std::function<void()> on_release);
  void HotkeyStepPressed(Timer& stepper, void (TForm1::*step)());
  void HotkeyHeld();
  void HotkeyStepReleased(Timer& stepper);
  void HotkeyTogglePressed();
  void SaveHotkeyLevel();
  int Left() const;
  int Top() const;
  // Smart adjustment (unit1_smart.cpp).
  void StartSmart(bool at_start);
  void SmartAdjust();
  void FollowSun(const sun::SunSchedule& schedule);
  void ApplySmartFade(int level, double shown, const sun::SunSchedule& schedule);
  void HoldSmartForUser();
  void ArmSmartTimer(sun::UtcSeconds now, sun::UtcSeconds when);
  void ShowSmartTooltip(const std::optional<sun::SunSchedule>& schedule);
  std::string SmartTooltip(const std::optional<sun::SunSchedule>& schedule);
  std::optional<sun::Place> FindPlace();
  void SmartFilterOff();

  Platform& platform_;
  DebugOutput& debug_;
  ScreenFilter filter_;
  RunEntry run_entry_;
  ConfigStore config_;
  LaunchReports reports_;
  UpdateCheck update_check_;
  std::unique_ptr<Window> window_;
  // tmr2, tmr4 and Timer3, each tied to the change it waits for.
  std::unique_ptr<IdleWatch> mini_panel_watch_, full_panel_watch_, fullscreen_watch_;
  // The start-up ends when the first show has returned. Before that no event may run half-way
  // into the unfinished start (a second FormShow, a fade-in step, a panel before the level
  // display exists), should anything run the event loop meanwhile: error boxes do not, but a
  // Windows box that could not have a thread of its own waits on the calling thread.
  bool started_ = false;
  bool gamma_table_pending_ = false;
  std::optional<int> level_awaiting_table_;
  std::unique_ptr<Timer> startup_rest_;
  // Windows' range: told once per run, before the tray icon exists perhaps, and widened at
  // most once (a declined prompt is not asked again).
  SayOnce range_notice_told_;
  bool range_notice_waits_for_tray_ = false;
  bool range_widen_settled_ = false;
  bool range_widen_running_ = false;  // the system's prompt or reg.exe has not ended yet
  // The combinations taken, each with the setting that named it.
  struct HotkeyTaken {
    const char* setting;
    KeyCombination combination;
    std::unique_ptr<HotkeyGrab> grab;
  };
  std::vector<HotkeyTaken> hotkey_grabs_;
  GlobalHotkeys* hotkeys_awaiting_start_ = nullptr;
  std::unique_ptr<Timer> hotkey_save_;  // a second after the last stepping hotkey is let go
  std::unique_ptr<Timer> hotkey_hold_;  // from a stepping hotkey's press to its repeating
  Timer* hotkey_stepper_ = nullptr;     // the stepper whose hotkey is down
  bool hotkey_toggle_held_ = false;     // its repeats switch nothing
  // Smart adjustment's state: the place it follows, the moment until which the user's own
  // move holds, where the schedule's fade that sets the filter's level began, the notice of
  // time jumps, and the timer replaced from within its own tick, freed at the next replacement.
  std::optional<sun::Place> smart_place_;
  std::optional<sun::UtcSeconds> smart_hold_until_;
  std::optional<sun::FadeStart> smart_fade_;
  std::unique_ptr<ChangeNotices> time_jumps_;
  std::unique_ptr<Timer> retired_smart_timer_;
  std::string tray_tooltip_ = "Tavimora";
};

}  // namespace tavimora
