#pragma once

#include "platform/error_display.h"

namespace tavimora {

// On a desktop whose compositor lets no program change the screens' colours, the filter has
// nothing to work with: the program says so once, points to the desktop's own night colour
// setting, and ends without a ball that could do nothing.
inline constexpr const char* kDesktopWithoutGammaText =
    "这个桌面不允许其他程序调整屏幕的颜色，Tavimora 在这里无法过滤屏幕。\n"
    "请打开桌面设置里自带的夜间颜色（夜灯）功能，让屏幕在夜里变暖。";

// Shows the word, waits until it is read and returns the program's exit status: 0, since
// nothing went wrong.
int ExplainDesktopWithoutGamma(ErrorDisplay& errors);

}  // namespace tavimora
