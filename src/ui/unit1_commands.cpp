#include "filter/level_conversions.h"
#include "ui/debug_format.h"
#include "ui/unit1.h"

namespace tavimora {

std::optional<std::string> TForm1::HandleCommand(const Command& command) {
  if (!started_) return std::nullopt;
  // An error on the way (a level that cannot be saved) is shown in its box, as the matching
  // control's would be, and the command has acted as far as that control would have.
  std::string output;
  RunEvent([&] { output = RunCommand(command); });
  return output;
}

std::string TForm1::RunCommand(const Command& command) {
  switch (command.kind) {
    case CommandKind::kLevel:
      SetLevelAsTheDial(command.level);
      break;
    case CommandKind::kOn:
      if (!FilterOn) vxmgImage6Click();
      break;
    case CommandKind::kOff:
      if (FilterOn) SwitchOffAsTheSwitch();
      break;
    case CommandKind::kToggle:
      if (FilterOn) {
        SwitchOffAsTheSwitch();
      } else {
        vxmgImage6Click();
      }
      break;
    case CommandKind::kStatus:
      return DebugFormat("level=%d\nfilter=%s\n", static_cast<int>(Percent),
                         FilterOn ? "on" : "off");
    default:
      break;
  }
  return {};
}

// The dial turned to the first position that reads as the level and released there: shown,
// set and saved with the same lines. A fade-in that runs meanwhile ends first: it would go on
// setting its own levels over the one asked for.
void TForm1::SetLevelAsTheDial(int level) {
  EndFadeIn();
  const auto dial = static_cast<float>(DialForLevel(level));
  if (TrackBar1->Value() == dial) {
    TrackBar1Change();  // no change for the dial to report, yet the filter may be off
  } else {
    TrackBar1->SetValue(dial);
  }
  debug_.Write(DebugFormat("per:%d", level));
  if (config_.WritePos(level)) debug_.Write(DebugFormat("SavePercent:%d", level));
}

// The mini panel's switch, clicked while on. A fade-in that runs meanwhile ends first, so that
// the screen shows what was asked rather than the fade's last level under an "off" switch.
void TForm1::SwitchOffAsTheSwitch() {
  EndFadeIn();
  vxmgImage6Click();
}

}  // namespace tavimora
