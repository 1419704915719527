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
                         FilterOn ? "on" : "off") +
             DisplaysStatus();
    default:
      break;
  }
  return {};
}

// Which displays show what the filter set, one line each for those that do and those that do
// not, left out when it would list none: "shown=DP-1,HDMI-A-1", "refused=eDP-1". A line ends
// in "..." where more names would not fit the answer a later start reads.
std::string TForm1::DisplaysStatus() {
  constexpr std::size_t kLongestLine = 200;
  const ScreenFilter::DisplayReport report = filter_.ReportDisplays();
  std::string lines;
  const auto add = [&lines](std::string line, const std::vector<std::string>& names) {
    if (names.empty()) return;
    const std::size_t start = line.size();
    for (const std::string& name : names) {
      const std::string item = (line.size() == start ? "" : ",") + name;
      if (line.size() + item.size() + 4 > kLongestLine) {
        line += ",...";
        break;
      }
      line += item;
    }
    lines += line + '\n';
  };
  add("shown=", report.shown);
  add("refused=", report.refused);
  return lines;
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
