/*
 * Checks that CreateRoutedWindow sends each window's messages to the MessageTarget it was created
 * with, even when two windows share a class. A destroyed window sends nothing more. A window the
 * system refuses gives an empty RoutedWindow without reaching its target. Recorder logs every
 * message number and answers kProbe with 42, so a SendMessageW result shows which target handled
 * the probe.
 */
#include "platform/win32/routed_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavimora::win32 {
namespace {

constexpr UINT kProbe = WM_APP + 77;

class Recorder : public MessageTarget {
 public:
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
    heard.push_back(message);
    if (message == kProbe) return 42;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  bool Heard(UINT message) const {
    return std::find(heard.begin(), heard.end(), message) != heard.end();
  }
  std::vector<UINT> heard;
};

TEST(RoutedWindowTest, EachWindowOfAClassTalksToItsOwnTargetUntilItGoes) {
  const RoutedWindowShape shape{.class_name = L"TavimoraRoutedWindowTest", .parent = HWND_MESSAGE};
  Recorder first_target, second_target;
  RoutedWindow first = CreateRoutedWindow(shape, first_target);
  RoutedWindow second = CreateRoutedWindow(shape, second_target);  // the class exists by now
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_TRUE(first_target.Heard(WM_NCCREATE)) << "the target hears the window's making";

  EXPECT_EQ(SendMessageW(second.get(), kProbe, 0, 0), 42);
  EXPECT_TRUE(second_target.Heard(kProbe));
  EXPECT_FALSE(first_target.Heard(kProbe));

  first_target.heard.clear();
  // Resetting destroys the window. The list stays empty, so not even the destruction messages
  // reach the target.
  first.reset();
  EXPECT_TRUE(first_target.heard.empty()) << "a window that goes tells its target nothing more";
}

TEST(RoutedWindowTest, AWindowTheSystemRefusesIsNone) {
  // A parent that is gone: the system makes no window under it.
  Recorder parent_target, target;
  RoutedWindow parent =
      CreateRoutedWindow({.class_name = L"TavimoraRoutedWindowTest"}, parent_target);
  ASSERT_TRUE(parent);
  // The handle is kept only as a value; after the reset it names no window.
  const HWND gone = parent.get();
  parent.reset();
  EXPECT_FALSE(
      CreateRoutedWindow({.class_name = L"TavimoraRoutedWindowTest", .parent = gone}, target));
  // The refused window never reached its target, not even with WM_NCCREATE.
  EXPECT_TRUE(target.heard.empty());
}

}  // namespace
}  // namespace tavimora::win32
