// The level display: Form1 centres Form2, writes the level and the time of day into it,
// moves the arc icon and hides the content again two seconds after the last change.

#include <cmath>
#include <cstdio>
#include <string>

#include "ui/unit1.h"

namespace tavimora {

namespace {

// The degree-to-radian factor the design was made with (3.141592626 / 180, a little less
// than pi / 180); a dial of 90 puts the icon at x 259, not 260.
constexpr double kRadiansPerDegree = 0.017453292366666668;
constexpr double kArcCentreX = 160;
constexpr double kArcCentreY = 180;
constexpr double kArcRadius = 100;

// The general decimal form with up to 15 significant digits: "23%" for 23, never "23.0%".
std::string FormatPercent(double percent) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.15g", percent);
  return std::string(digits) + "%";
}

}  // namespace

std::string TForm1::PercentText() const {
  return FormatPercent(Percent);
}

void TForm1::ShowLevelDisplay(double percent, int dial, bool label) {
  // Form2 is attached right after this window is built; a change of level before that has
  // nothing to show on.
  if (Form2 == nullptr) return;
  Window& window = *Form2->window;
  // Each half is truncated on its own: a 1365-wide screen gives 682 - 210.
  window.Move(ScreenWidth / 2 - window.Width() / 2, ScreenHeight / 2 - window.Height() / 2);
  if (!window.IsVisible()) window.Show();

  Form2->Text1->SetText(FormatPercent(percent));

  const double angle = dial * kRadiansPerDegree;
  Form2->Image5->SetPosition(
      static_cast<float>(kArcCentreX + std::floor(kArcRadius * std::sin(angle))),
      static_cast<float>(kArcCentreY - std::floor(kArcRadius * std::cos(angle))));

  // The ranges overlap on purpose: at 25 and at 50 the later period wins.
  if (percent >= 0 && percent <= 25) {
    Form2->Image5->CopyPictureFrom(*Form2->Image2);
    if (label) Form2->Text2->SetText("白天");
  }
  if (percent >= 25 && percent <= 50) {
    Form2->Image5->CopyPictureFrom(*Form2->Image3);
    if (label) Form2->Text2->SetText("傍晚");
  }
  if (percent >= 50 && percent <= 100) {
    Form2->Image5->CopyPictureFrom(*Form2->Image4);
    if (label) Form2->Text2->SetText("晚上");
  }

  Form2->Image1->Show();
  Form2->Image5->Show();
  // Restarted, so the display stays up until two seconds after the last change.
  tmr6->SetEnabled(false);
  tmr6->SetEnabled(true);
}

void TForm1::tmr6Timer() {
  tmr6->SetEnabled(false);
  if (Form2 == nullptr) return;
  Form2->Image1->Hide();
  Form2->Image5->Hide();
}

}  // namespace tavimora
