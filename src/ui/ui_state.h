#pragma once

#include <cstdint>

namespace tavimora::ui_state {

// The values of TForm1's UiState: where the ball and its panels are. The field stays a plain
// 32-bit integer; these give its values their names.
inline constexpr std::int32_t kInitial = 0;    // before FormCreate has shown the ball
inline constexpr std::int32_t kResting = 1;    // the ball rests half on the screen's edge
inline constexpr std::int32_t kSliding = -1;   // the window slides out or back
inline constexpr std::int32_t kMiniPanel = 2;  // the mini panel is out
inline constexpr std::int32_t kFullPanel = 3;  // the full panel is open

}  // namespace tavimora::ui_state
