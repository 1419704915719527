#include <cmath>

#include "filter/gamma_table.h"
#include "filter/level_conversions.h"
#include "ui/debug_format.h"
#include "ui/unit1.h"

namespace tavimora {

// --- The dial ---

void TForm1::TrackBar1Change() {
  if (SuppressDialChange) return;
  ProgressBar1->SetValue(TrackBar1->Value());
  const auto dial = static_cast<std::int32_t>(ProgressBar1->Value());
  Percent = DialToLevel(dial);
  ShowLevelDisplay(Percent, dial, true);
  vxtxtText1->SetText(PercentText());
  ApplyFilterLevel(static_cast<int>(Percent));
  if (!FilterOn) {
    FilterOn = true;
    ShowFilterOnLook();
  }
  HoldSmartForUser();
}

void TForm1::dxScene1MouseUp(scene::MouseButton, int x, int y) {
  if (UiState != ui_state::kFullPanel) return;
  // Sums of stored single-precision values, taken at full precision before truncation: the
  // dial's width is a hair under 163, so the right edge is 276.
  const auto left = static_cast<std::int32_t>(double{TrackBar1->X()} + Image3->X());
  const auto top = static_cast<std::int32_t>(double{TrackBar1->Y()} + Image3->Y());
  const auto right = static_cast<std::int32_t>(left + double{TrackBar1->Width()});
  const auto bottom = static_cast<std::int32_t>(top + double{TrackBar1->Height()});
  if (!(left < x && x < right && top < y && y < bottom)) return;
  debug_.Write(DebugFormat("Click(%d,%d) rect(%d,%d,%d,%d)", x, y, left, top, right, bottom));
  const std::int32_t level = DialToLevel(static_cast<std::int32_t>(TrackBar1->Value()));
  debug_.Write(DebugFormat("per:%d", level));
  if (config_.WritePos(level)) debug_.Write(DebugFormat("SavePercent:%d", level));
}

// --- The steppers ---

void TForm1::StepDial(float step) {
  // Every tick changes the request, so the dial's change handling runs in full, also at
  // the ends of the range.
  TrackBar1->SetValue(TrackBar1->Value() + step);
  ProgressBar1->SetValue(TrackBar1->Value());
  const auto dial = static_cast<std::int32_t>(ProgressBar1->Value());
  Percent = DialToLevel(dial);
  ShowLevelDisplay(Percent, dial, false);
  vxtxtText1->SetText(PercentText());
}

void TForm1::Timer1Timer() { StepDial(-5); }
void TForm1::Timer2Timer() { StepDial(5); }

void TForm1::SaveSteppedLevel(Timer& stepper) {
  stepper.SetEnabled(false);
  config_.WritePos(static_cast<std::int32_t>(Percent));
}

void TForm1::Image7MouseDown() { Timer1->SetEnabled(true); }
void TForm1::Image7MouseUp() { SaveSteppedLevel(*Timer1); }
void TForm1::Image7MouseLeave() { Timer1->SetEnabled(false); }
void TForm1::Image8MouseDown() { Timer2->SetEnabled(true); }
void TForm1::Image8MouseUp() { SaveSteppedLevel(*Timer2); }
void TForm1::Image8MouseLeave() { Timer2->SetEnabled(false); }

// --- The filter switch and the fade-in ---

void TForm1::ShowFilterOnLook() {
  vxmgImage6->CopyPictureFrom(*vxmgImage8);
  Image2->CopyPictureFrom(*vxmgImage12);
  Image3->CopyPictureFrom(*vxmgImage14);
  vxtxtText11->SetText("过滤  开启");
}

void TForm1::ShowFilterOffLook() {
  vxmgImage6->CopyPictureFrom(*vxmgImage7);
  Image2->CopyPictureFrom(*vxmgImage9);
  Image3->CopyPictureFrom(*vxmgImage16);
  vxtxtText11->SetText("过滤  停止");
}

void TForm1::SwitchFilterOff() {
  ShowFilterOffLook();
  FilterOn = false;
  RestoreGamma();
}

void TForm1::EndFadeIn() {
  FilterOnTimer->SetEnabled(false);
  FadeLevel = 0;
}

void TForm1::vxmgImage6Click() {
  if (FilterOn) {
    SwitchFilterOff();  // a running fade-in goes on and sets its levels
  } else {
    ShowFilterOnLook();
    FilterOn = true;
    FilterOnTimer->SetEnabled(true);
  }
  HoldSmartForUser();
}

void TForm1::FilterOnTimerTimer() {
  std::int32_t stored = 0;
  try {
    stored = config_.ReadPos();
  } catch (...) {
    // A saved level that cannot be read would fail the same way every 20 ms: report it
    // once and end the fade-in.
    FilterOnTimer->SetEnabled(false);
    FadeLevel = 0;
    throw;
  }
  debug_.Write(DebugFormat("degree:%d", stored));
  // A saved level outside the table fades to the nearest end.
  const std::int32_t target = ClampFilterLevel(stored);
  const std::int32_t step = target < 20 ? 1 : target / 20;
  if (FadeLevel > target) {
    ApplyFilterLevel(target);
    FilterOnTimer->SetEnabled(false);
    FadeLevel = 0;
    debug_.Write("FilterOnTimer has been killed!!!");
  } else {
    ApplyFilterLevel(FadeLevel);
    FadeLevel += step;
  }
}

}  // namespace tavimora
