/*
 * Reads and writes the key combinations of the settings. ParseHotkey cuts the text at each '+' and
 * trims spaces from the parts. Every part but the last is looked up as a modifier bit, and the
 * last is taken as the key. Aliases and letter case fold into one spelling, and HotkeyText writes
 * the modifiers in a fixed order, so "alt + control + pgup" comes back as "Ctrl+Alt+PageUp".
 */
#include "app/hotkey_text.h"

#include <array>
#include <cctype>
#include <vector>

namespace tavimora {
namespace {

struct ModifierName {
  std::string_view name;
  std::uint8_t bit;
};
// Several spellings share one bit, so "Control", "Win" and "Meta" are read but never written; the
// lookup ignores case.
constexpr std::array<ModifierName, 7> kModifierNames = {{
    {"Ctrl", Hotkey::kCtrl},
    {"Control", Hotkey::kCtrl},
    {"Alt", Hotkey::kAlt},
    {"Shift", Hotkey::kShift},
    {"Super", Hotkey::kSuper},
    {"Win", Hotkey::kSuper},
    {"Meta", Hotkey::kSuper},
}};
// The order in which HotkeyText writes the modifiers, with their names there.
constexpr std::array<ModifierName, 4> kModifierOrder = {{{"Ctrl", Hotkey::kCtrl},
                                                         {"Alt", Hotkey::kAlt},
                                                         {"Shift", Hotkey::kShift},
                                                         {"Super", Hotkey::kSuper}}};

struct KeyName {
  std::string_view name;       // as read, in any case
  std::string_view canonical;  // as kept
};
// Aliases fold into the canonical name, so "prior" and "PgUp" are both kept as "PageUp".
constexpr std::array<KeyName, 17> kNamedKeys = {{
    {"PageUp", "PageUp"},
    {"PgUp", "PageUp"},
    {"Prior", "PageUp"},
    {"PageDown", "PageDown"},
    {"PgDn", "PageDown"},
    {"Next", "PageDown"},
    {"Home", "Home"},
    {"End", "End"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
    {"Up", "Up"},
    {"Down", "Down"},
    {"Left", "Left"},
    {"Right", "Right"},
    {"Space", "Space"},
    {"Pause", "Pause"},
    {"ScrollLock", "ScrollLock"},
}};

// Case-insensitive equality for ASCII letters; the cast to unsigned char keeps negative values,
// which tolower does not accept, away from it.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The key's canonical name: a named key, a letter, a digit or F1 to F24.
std::optional<std::string> KeyOf(std::string_view part) {
  for (const KeyName& named : kNamedKeys) {
    if (SameLetters(part, named.name)) return std::string(named.canonical);
  }
  // A single letter or digit is kept upper case: "a" becomes "A", and "F" alone ends here as a
  // letter.
  if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0]))) {
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(part[0]))));
  }
  // Reached only with a non-empty part, since ParseHotkey rejects an empty key before calling.
  if ((part[0] == 'F' || part[0] == 'f') && part.size() >= 2 && part.size() <= 3) {
    int number = 0;
    for (char c : part.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    // A leading zero is refused, so "F01" and "F0" fail, "F25" fails the range, and "f12" becomes
    // "F12".
    if (part[1] != '0' && number >= 1 && number <= 24) return "F" + std::to_string(number);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Hotkey> ParseHotkey(std::string_view text) {
  // A setting is short; anything longer is no combination.
  if (text.size() > 64) return std::nullopt;
  std::vector<std::string_view> parts;
  // With no '+' left, plus is npos and substr takes the rest, so "Ctrl+A" gives the parts "Ctrl"
  // and "A".
  for (std::size_t start = 0;;) {
    const std::size_t plus = text.find('+', start);
    parts.push_back(Trimmed(text.substr(start, plus - start)));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  // A single part has no modifier; an empty text ends here too, as one empty part.
  if (parts.size() < 2) return std::nullopt;
  Hotkey hotkey;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    std::uint8_t bit = 0;
    for (const ModifierName& modifier : kModifierNames) {
      if (SameLetters(parts[i], modifier.name)) bit = modifier.bit;
    }
    // An empty part (from "Ctrl++A" or a leading '+'), an unknown name or a modifier given twice,
    // as in "Ctrl+Control+A", rejects the whole text.
    if (bit == 0 || (hotkey.modifiers & bit) != 0) return std::nullopt;
    hotkey.modifiers |= bit;
  }
  if (parts.back().empty()) return std::nullopt;
  std::optional<std::string> key = KeyOf(parts.back());
  if (!key) return std::nullopt;
  hotkey.key = std::move(*key);
  return hotkey;
}

bool IsGlobalCombination(const Hotkey& hotkey) {
  return (hotkey.modifiers & (Hotkey::kCtrl | Hotkey::kAlt | Hotkey::kSuper)) != 0;
}

// Modifiers Alt and Ctrl with key "End" give "Ctrl+Alt+End", whatever order they were read in.
std::string HotkeyText(const Hotkey& hotkey) {
  std::string text;
  for (const ModifierName& modifier : kModifierOrder) {
    if (hotkey.modifiers & modifier.bit) text += std::string(modifier.name) + "+";
  }
  return text + hotkey.key;
}

}  // namespace tavimora
