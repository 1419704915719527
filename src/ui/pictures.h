#pragma once

#include "scene/element.h"

// The artwork of both windows: each picture's file under assets/ (as <asset>.svg) and the
// size at which it is stored, which the image boxes scale down to fit.
namespace tavimora::pictures {

inline const scene::Picture kBall{"ball", 155, 156};
inline const scene::Picture kMiniPanelOn{"mini_panel_on", 561, 226};
inline const scene::Picture kMiniPanelOff{"mini_panel_off", 565, 229};
inline const scene::Picture kChevronLeft{"chevron_left", 38, 54};
inline const scene::Picture kChevronRight{"chevron_right", 38, 54};
inline const scene::Picture kFilterOn{"filter_on", 116, 116};
inline const scene::Picture kFilterOff{"filter_off", 116, 116};
inline const scene::Picture kTopBarOn{"top_bar_on", 617, 211};
inline const scene::Picture kTopBarOff{"top_bar_off", 617, 212};
inline const scene::Picture kCard{"card", 617, 780};
inline const scene::Picture kSwitchOn{"switch_on", 102, 62};
inline const scene::Picture kSwitchOff{"switch_off", 102, 62};
inline const scene::Picture kStart{"start", 45, 48};
inline const scene::Picture kExit{"exit", 46, 46};
inline const scene::Picture kSmart{"smart", 45, 48};
inline const scene::Picture kPlate{"plate", 132, 133};
inline const scene::Picture kSun{"sun", 100, 100};
inline const scene::Picture kSunCloud{"sun_cloud", 100, 100};
inline const scene::Picture kMoonStars{"moon_stars", 100, 100};
inline const scene::Picture kThumb{"thumb", 113, 112};  // the dial's thumb
inline const scene::Picture kTray{"tray", 16, 16};      // the notification area icon

// The typeface of every text of both windows.
inline constexpr const char* kFontFamily = "微软雅黑";

}  // namespace tavimora::pictures
