/*
 * Checks how hotkey settings are read and written. ParseHotkey turns text into a modifier mask and
 * a key name, or refuses it. HotkeyText writes a parsed hotkey back in one fixed form.
 * IsGlobalCombination decides whether a hotkey may be taken from the whole desktop. The tables
 * show that case, spaces around '+', modifier order and aliases are dropped on reading.
 */
#include "app/hotkey_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavimora {
namespace {

TEST(HotkeyText, SettingsNameTheirCombination) {
  // Each row gives the text, the modifiers and canonical key expected from it, and the text
  // written back; the last column differs from the first where an alias, the case or the order was
  // normalised. The 15 in the last row must equal all four modifier flags together, as its text
  // names all four.
  const struct {
    const char* text;
    std::uint8_t modifiers;
    const char* key;
    const char* written;  // as the log writes it back
  } cases[] = {
      {"Ctrl+Alt+PageUp", Hotkey::kCtrl | Hotkey::kAlt, "PageUp", "Ctrl+Alt+PageUp"},
      {"Ctrl+Alt+PageDown", Hotkey::kCtrl | Hotkey::kAlt, "PageDown", "Ctrl+Alt+PageDown"},
      {"Ctrl+Alt+End", Hotkey::kCtrl | Hotkey::kAlt, "End", "Ctrl+Alt+End"},
      {"ctrl+alt+pgup", Hotkey::kCtrl | Hotkey::kAlt, "PageUp", "Ctrl+Alt+PageUp"},
      {"Alt + Control + Prior", Hotkey::kCtrl | Hotkey::kAlt, "PageUp", "Ctrl+Alt+PageUp"},
      {"Shift+Win+f", Hotkey::kShift | Hotkey::kSuper, "F", "Shift+Super+F"},
      {"Meta+F12", Hotkey::kSuper, "F12", "Super+F12"},
      {"Ctrl+F24", Hotkey::kCtrl, "F24", "Ctrl+F24"},
      {"Ctrl+Shift+7", Hotkey::kCtrl | Hotkey::kShift, "7", "Ctrl+Shift+7"},
      {"Ctrl+Alt+Shift+Super+Space", 15, "Space", "Ctrl+Alt+Shift+Super+Space"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto hotkey = ParseHotkey(c.text);
    // ASSERT rather than EXPECT, so a refused text ends the case before *hotkey would be read.
    ASSERT_TRUE(hotkey);
    EXPECT_EQ(hotkey->modifiers, c.modifiers);
    EXPECT_EQ(hotkey->key, c.key);
    EXPECT_EQ(HotkeyText(*hotkey), c.written);
  }
}

// A combination that cannot be read is no hotkey at all, never a guess: a bare key grabbed on
// the whole desktop would be taken from every other program.
TEST(HotkeyText, AnythingElseIsNoCombination) {
  const char* refused[] = {
      "",
      "PageUp",
      "Ctrl",
      "Ctrl+",
      "+PageUp",
      "Ctrl++",
      "Ctrl+Ctrl+A",
      "Ctrl+Control+A",
      "Hyper+A",
      "Ctrl+Alt+PageUpp",
      "Ctrl+F0",
      "Ctrl+F25",
      "Ctrl+F01",
      "Ctrl+AB",
      "Ctrl+é",
      "Ctrl+Alt+\n",
      "Ctrl+Alt+Page Up",
      "Ctrl+A+B",
  };
  for (const char* text : refused) EXPECT_FALSE(ParseHotkey(text)) << text;
  // A key name of 100 letters is refused as well, besides the short malformed names above.
  EXPECT_FALSE(ParseHotkey("Ctrl+" + std::string(100, 'A')));
}

// A combination taken from the whole desktop must leave plain typing alone.
TEST(HotkeyText, AGlobalCombinationHoldsCtrlAltOrSuper) {
  // Shift alone never makes a combination global; Ctrl, Alt or Super does, with or without Shift.
  const struct {
    const char* text;
    bool global;
  } cases[] = {
      {"Ctrl+A", true},      {"Alt+F4", true},           {"Super+1", true},
      {"Shift+Alt+A", true}, {"Ctrl+Shift+Space", true}, {"Shift+A", false},
      {"Shift+F5", false},   {"Shift+Space", false},     {"Shift+PageUp", false},
  };
  for (const auto& c : cases) {
    const auto hotkey = ParseHotkey(c.text);
    ASSERT_TRUE(hotkey) << c.text;
    EXPECT_EQ(IsGlobalCombination(*hotkey), c.global) << c.text;
  }
}

TEST(HotkeyText, TheDefaultsAreCombinations) {
  // Each default must parse, come back unchanged from HotkeyText (so it is already in the written
  // form), and be global.
  for (const auto text : {kDefaultHotkeyUp, kDefaultHotkeyDown, kDefaultHotkeyToggle}) {
    const auto hotkey = ParseHotkey(text);
    ASSERT_TRUE(hotkey) << text;
    EXPECT_EQ(HotkeyText(*hotkey), text);
    EXPECT_TRUE(IsGlobalCombination(*hotkey)) << text;
  }
}

}  // namespace
}  // namespace tavimora
