#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/global_hotkeys.h"

namespace tavimora {

// A key combination as the settings name it.
using Hotkey = KeyCombination;

// The combinations of a new installation: one step stronger, one weaker, the filter on/off.
inline constexpr std::string_view kDefaultHotkeyUp = "Ctrl+Alt+PageUp";
inline constexpr std::string_view kDefaultHotkeyDown = "Ctrl+Alt+PageDown";
inline constexpr std::string_view kDefaultHotkeyToggle = "Ctrl+Alt+End";

// The combination a setting names: modifiers (Ctrl, Alt, Shift, Super; also Control, Win,
// Meta) and one key joined by '+', in any case, with spaces around the parts allowed; at least
// one modifier, since a key grabbed alone would be taken from every other program. Nothing for
// an empty text (no hotkey wanted) and for anything else.
std::optional<Hotkey> ParseHotkey(std::string_view text);

// Whether the combination may be taken from the whole desktop: it holds Ctrl, Alt or Super.
// Shift and a key, or the key alone, is typing, which every other program would lose.
bool IsGlobalCombination(const Hotkey& hotkey);

// The combination as the settings and the log write it: "Ctrl+Alt+PageUp".
std::string HotkeyText(const Hotkey& hotkey);

}  // namespace tavimora
