#pragma once

namespace tavimora {

// The mouse buttons the program tells apart: the scene's elements, the windows and the tray
// icon all speak of these.
enum class MouseButton { Left, Right, Middle };

}  // namespace tavimora
