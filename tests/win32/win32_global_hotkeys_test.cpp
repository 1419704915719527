/*
 * Tests Win32GlobalHotkeys in three ways. It checks the mapping of key names to virtual keys, and
 * the refusal of a combination that another instance holds or whose key name is unknown. It also
 * checks the press and release callbacks, driven by synthesized input through the message loop.
 */
#include "platform/win32/win32_global_hotkeys.h"

#include <gtest/gtest.h>

#include "win32/message_pump.h"

namespace tavimora::win32 {
namespace {

using testing_support::PumpMessagesUntil;

TEST(Win32GlobalHotkeysTest, KeyNamesAreTheSystemsVirtualKeys) {
  const struct {
    const char* name;
    UINT key;
  } cases[] = {
      {"PageUp", VK_PRIOR},
      {"PageDown", VK_NEXT},
      {"Home", VK_HOME},
      {"End", VK_END},
      {"Insert", VK_INSERT},
      {"Delete", VK_DELETE},
      {"Up", VK_UP},
      {"Left", VK_LEFT},
      {"Space", VK_SPACE},
      {"Pause", VK_PAUSE},
      {"ScrollLock", VK_SCROLL},
      {"A", 0x41},
      {"Z", 0x5A},
      {"0", 0x30},
      {"9", 0x39},
      {"F1", VK_F1},
      {"F12", VK_F12},
      {"F24", VK_F24},
      // None of the program's names.
      {"a", 0},
      {"F0", 0},
      {"F25", 0},
      {"F01", 0},
      {"F2x", 0},
      {"PgUp", 0},
      {"", 0},
  };
  // Names are case-sensitive and F keys run from F1 to F24 without leading zeros; anything else
  // maps to 0.
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.name), c.key) << c.name;
}

TEST(Win32GlobalHotkeysTest, ACombinationHeldElsewhereIsRefusedWithTheReason) {
  Win32GlobalHotkeys ours, theirs;
  const KeyCombination combination{KeyCombination::kCtrl | KeyCombination::kAlt, "F21"};
  std::string why_not;
  auto held = theirs.Grab(
      combination, [] {}, [] {}, why_not);
  // theirs stands for another program holding the combination; why_not names the cause when Grab
  // returns null.
  ASSERT_NE(held, nullptr) << why_not;
  EXPECT_EQ(ours.Grab(
                combination, [] {}, [] {}, why_not),
            nullptr);
  EXPECT_EQ(why_not, "another program holds it");
  // An unknown key name is refused with its own reason, separate from a held one.
  EXPECT_EQ(ours.Grab(
                {KeyCombination::kCtrl, "Nope"}, [] {}, [] {}, why_not),
            nullptr);
  EXPECT_EQ(why_not, "this keyboard has no such key");
  // Dropping the returned grab releases the combination, so ours can then take it.
  held.reset();  // given back: now it is free
  why_not.clear();
  EXPECT_NE(ours.Grab(
                combination, [] {}, [] {}, why_not),
            nullptr)
      << why_not;
}

void Key(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  // Only the virtual key is set; flags 0 is a press, KEYEVENTF_KEYUP a release.
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

TEST(Win32GlobalHotkeysTest, APressAndItsReleaseAreTold) {
  Win32GlobalHotkeys hotkeys;
  int presses = 0, releases = 0;
  std::string why_not;
  auto grab = hotkeys.Grab(
      {KeyCombination::kCtrl | KeyCombination::kAlt, "F22"}, [&] { ++presses; },
      [&] { ++releases; }, why_not);
  ASSERT_NE(grab, nullptr) << why_not;
  Key(VK_CONTROL, true);
  Key(VK_MENU, true);
  Key(VK_F22, true);
  EXPECT_TRUE(PumpMessagesUntil([&] { return presses >= 1; }));
  EXPECT_EQ(releases, 0) << "the key is still down";
  // The modifiers first: the combination still ends with its key.
  Key(VK_MENU, false);
  Key(VK_CONTROL, false);
  Key(VK_F22, false);
  // The release is told when F22 goes up, even with the modifiers already up.
  EXPECT_TRUE(PumpMessagesUntil([&] { return releases == 1; }));
  // Exactly one press for one key down.
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace tavimora::win32
