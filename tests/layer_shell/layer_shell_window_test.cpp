// The windows on the layers of a compositor of the tests' own: where the surface goes and how
// it is set up, the picture and the input region the compositor is given, and the pointer's
// events reaching the scene.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <memory>

#include "platform/layer_shell/layer_placement.h"
#include "platform/layer_shell/layer_shell_window_system.h"
#include "platform/screen_cut.h"
#include "platform/qt/qt_read_watch.h"
#include "platform/sim/sim_debug_output.h"
#include "qt/gui_test_app.h"
#include "scene/compose.h"
#include "scene/scene.h"
#include "wayland/compositor/test_compositor.h"

namespace tavimora::layer_shell {
namespace {

using testing_support::LayerSurfaceRecord;
using testing_support::TestCompositor;

// Right margins are derived from this width: a window at 1500 that is 200 wide ends at 1700, so it
// hangs 1920 - 1700 = 220 from the right edge.
constexpr int kOutputWidth = 1920;  // the tests' compositor's
// The protocol's values, written out so that a wrong constant in the program shows.
constexpr std::uint32_t kTopLayer = 2;
constexpr std::uint32_t kOverlayLayer = 3;
// The top bit ORed with the right bit, so the surface's place is set by its top and right margins
// alone.
constexpr std::uint32_t kAnchorTopRight = 1 | 8;
constexpr std::uint32_t kNoKeyboard = 0;

// `situation` names the case in a failure message; `box` is left, top, right, bottom in screen
// coordinates.
struct PlacementCase {
  const char* situation;
  Rect box;
  LayerPlacement expected;
};

// The box is cut to the output as every window is cut to its screen; the surface then hangs
// from the output's top and right edges by margins.
TEST(LayerPlacementTest, TheSurfaceCoversThePartOfTheBoxOnTheOutput) {
  // Each expected placement reads as width, height, top margin, right margin, then how much of the
  // box was cut off at the left and top. For "beyond the top and left", -20,-30,180,120 is cut to
  // 0,0,180,120: 180 by 120, top 0, right 1920 - 180 = 1740, with 20 and 30 cut off. For "beyond
  // the bottom", the cut at 1080 leaves 80 rows. A box with nothing on the output gives the empty
  // placement.
  const PlacementCase cases[] = {
      {"whole box on the output", {1500, 200, 1700, 350}, {200, 150, 200, 220, {0, 0}}},
      {"the resting ball's right half beyond the edge",
       {1890, 354, 1950, 414},
       {30, 60, 354, 0, {0, 0}}},
      {"touching the right edge", {1720, 0, 1920, 150}, {200, 150, 0, 0, {0, 0}}},
      {"beyond the top and left", {-20, -30, 180, 120}, {180, 120, 0, 1740, {20, 30}}},
      {"beyond the bottom", {100, 1000, 300, 1150}, {200, 80, 1000, 1620, {0, 0}}},
      {"all beyond the right edge", {1920, 10, 2120, 160}, {}},
      {"all above the output", {100, -150, 300, 0}, {}},
  };
  for (const PlacementCase& c : cases) {
    const Rect output{0, 0, kOutputWidth, 1080};
    EXPECT_EQ(AnchorTopRight(CutToScreen(c.box, output), output), c.expected) << c.situation;
  }
}

TEST(LayerPlacementTest, NoSurfaceBeforeTheOutputsSizeIsKnown) {
  // An empty output rectangle stands for a size not yet known; the empty placement that results
  // means no surface.
  EXPECT_EQ(AnchorTopRight(CutToScreen({100, 100, 300, 250}, {}), {}), LayerPlacement{});
}

// A 200 by 150 scene whose only element is a block at 20,30, 50 wide and 40 high, as the
// drawn-pixel count 50 * 40 below confirms. Each press on the block is recorded in scene
// coordinates.
class LayerShellWindowTest : public ::testing::Test {
 protected:
  // `toplevels` goes straight to OfferLayerShell; the subclass below passes false. If Connect
  // fails, `windows_` stays null, so every test asserts it before use.
  explicit LayerShellWindowTest(bool toplevels = true) : scene_(200, 150) {
    block_ = scene::AddElement<scene::Rectangle>(scene_.Root(), "block", {20, 30, 50, 40});
    block_->fill = block_->stroke = 0xFF3080C0;
    block_->SetCursor(scene::Cursor::HandPoint);
    block_->OnMouseDown = [this](scene::MouseButton button, float x, float y) {
      presses_.push_back({button, x, y});
    };
    compositor_.OfferLayerShell(toplevels);
    compositor_.AddOutput(256);
    // The client connects over a socket from the tests' compositor; WatchReadable lets the Qt
    // event loop read its events, so every wait below runs that loop.
    auto desktop =
        LayerShellDesktop::Connect(wayland_platform::CompositorConnection(
                                       wl_display_connect_to_fd(compositor_.ConnectClient())),
                                   qt::WatchReadable, debug_);
    if (desktop) windows_ = std::make_unique<LayerShellWindowSystem>(std::move(desktop));
  }

  // The window is moved before it is shown, so its first surface is already at `left`, `top`. The
  // last option is the inverse of `takes_input`.
  std::unique_ptr<Window> ShownWindow(int left, int top, bool takes_input = true) {
    auto window = windows_->CreateWindow(scene_, {"test", 200, 150, true, !takes_input});
    window->Move(left, top);
    window->Show();
    return window;
  }

  // Waits until layer surface `index` shows a picture that `done` accepts; its last record.
  LayerSurfaceRecord WaitForSurface(int index,
                                    const std::function<bool(const LayerSurfaceRecord&)>& done) {
    // Records pile up, one per surface ever made, so the size check comes first. A surface shown
    // again after being destroyed is a new index, as in HiddenOrMovedOffTheOutputTheSurfaceGoes.
    const auto holds = [&] {
      const auto layers = compositor_.Layers();
      return static_cast<int>(layers.size()) > index && done(layers[index]);
    };
    // A timeout is recorded but does not end the test; an empty record is returned when the
    // surface never appeared.
    EXPECT_TRUE(qt_testing::WaitFor(holds)) << "layer surface " << index;
    const auto layers = compositor_.Layers();
    return static_cast<int>(layers.size()) > index ? layers[index] : LayerSurfaceRecord{};
  }

  // A surface counts as drawn once a buffer with a positive width has been attached to it.
  static bool Drawn(const LayerSurfaceRecord& r) { return r.buffer_width > 0; }

  struct Press {
    scene::MouseButton button;
    float x, y;
  };

  // Members are destroyed in reverse order, so `windows_` goes before `debug_` and `compositor_`,
  // and `app_` outlives them all.
  qt_testing::GuiApp app_;
  TestCompositor compositor_;
  sim::SimDebugOutput debug_;
  std::unique_ptr<LayerShellWindowSystem> windows_;
  scene::Scene scene_;
  // Points into `scene_`, and is compared with Hovered() to see whether the pointer is over the
  // block.
  scene::Rectangle* block_;
  std::vector<Press> presses_;
};

TEST_F(LayerShellWindowTest, TheScreenIsTheOutput) {
  ASSERT_TRUE(windows_);
  EXPECT_EQ(windows_->ScreenWidth(), 1920);
  EXPECT_EQ(windows_->ScreenHeight(), 1080);
  EXPECT_EQ(windows_->DesktopRect(), (Rect{0, 0, 1920, 1080}));
}

// At 1500,200 the 200-wide window ends at 1700, so margin_right is 220. Moved to 1820, it would
// end at 2020. Only 100 columns stay on the output, with margin_right 0, while the window still
// reports its own left and width.
TEST_F(LayerShellWindowTest, OnTheOverlayAnchoredRightWithoutKeyboardAtTheWindowsPlace) {
  ASSERT_TRUE(windows_);
  auto window = ShownWindow(1500, 200);
  const LayerSurfaceRecord shown = WaitForSurface(0, Drawn);
  EXPECT_EQ(shown.layer, kOverlayLayer);
  EXPECT_EQ(shown.anchor, kAnchorTopRight);
  EXPECT_EQ(shown.keyboard_interactivity, kNoKeyboard);
  EXPECT_EQ(shown.exclusive_zone, -1) << "kept where it is, whatever panels reserve";
  EXPECT_TRUE(shown.configured);
  EXPECT_EQ(shown.margin_top, 200);
  EXPECT_EQ(shown.margin_right, kOutputWidth - 1700);
  EXPECT_EQ(shown.width, 200u);
  EXPECT_EQ(shown.height, 150u);
  EXPECT_EQ(shown.buffer_width, 200);
  EXPECT_EQ(shown.buffer_height, 150);

  // Half beyond the right edge, as the resting ball: only the half on the output is a surface.
  window->Move(1820, 250);
  const LayerSurfaceRecord moved =
      WaitForSurface(0, [](const LayerSurfaceRecord& r) { return r.buffer_width == 100; });
  EXPECT_EQ(moved.margin_right, 0);
  EXPECT_EQ(moved.margin_top, 250);
  EXPECT_EQ(moved.width, 100u);
  EXPECT_EQ(window->Left(), 1820);
  EXPECT_EQ(window->Width(), 200);
}

// Every buffer pixel must lie inside one of the input rectangles exactly when its alpha is above
// zero. The region therefore follows the drawn shape, not the whole surface, which is why
// whole_input must be false first.
TEST_F(LayerShellWindowTest, TheInputRegionIsWhatIsDrawn) {
  ASSERT_TRUE(windows_);
  auto window = ShownWindow(1500, 200);
  const LayerSurfaceRecord shown = WaitForSurface(0, Drawn);
  ASSERT_FALSE(shown.whole_input);
  int drawn_pixels = 0;
  for (int y = 0; y < shown.buffer_height; ++y) {
    for (int x = 0; x < shown.buffer_width; ++x) {
      // Alpha is stored row by row, `buffer_width` values per row.
      const bool drawn = shown.alpha[static_cast<std::size_t>(y) * shown.buffer_width + x] > 0;
      const bool takes_input = std::any_of(shown.input.begin(), shown.input.end(), [&](auto r) {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      });
      ASSERT_EQ(takes_input, drawn) << "at " << x << ", " << y;
      drawn_pixels += drawn;
    }
  }
  // The block, drawn where the scene has it, and nothing else.
  EXPECT_EQ(drawn_pixels, 50 * 40);
  // Row 30, column 20 is the block's top-left corner in the 200-wide buffer.
  EXPECT_EQ(shown.alpha[static_cast<std::size_t>(30) * 200 + 20], 255);
}

TEST_F(LayerShellWindowTest, AWindowThatNeverTakesTheMouseHasNoInputRegion) {
  ASSERT_TRUE(windows_);
  auto window = ShownWindow(1500, 200, /*takes_input=*/false);
  const LayerSurfaceRecord shown = WaitForSurface(0, Drawn);
  EXPECT_FALSE(shown.whole_input);
  EXPECT_TRUE(shown.input.empty());
}

// Hiding destroys surface 0, and showing again makes record 1. Moving wholly beyond the right edge
// destroys that one too, yet the window stays visible.
TEST_F(LayerShellWindowTest, HiddenOrMovedOffTheOutputTheSurfaceGoes) {
  ASSERT_TRUE(windows_);
  auto window = ShownWindow(1500, 200);
  WaitForSurface(0, Drawn);
  window->Hide();
  EXPECT_FALSE(window->IsVisible());
  WaitForSurface(0, [](const LayerSurfaceRecord& r) { return r.destroyed; });
  window->Show();
  WaitForSurface(1, Drawn);
  window->Move(kOutputWidth + 5, 200);
  WaitForSurface(1, [](const LayerSurfaceRecord& r) { return r.destroyed; });
  EXPECT_TRUE(window->IsVisible()) << "shown, only nothing of it on the output";
}

// Enter, motion and leave each bring one move notice, so each wait expects the next exact count.
// Surface point 5,5 on a window at 1500,200 is screen 1505,205, outside the block. Point 30,40
// falls inside the block's 20 to 70 columns and 30 to 70 rows, so it hovers there; the right press
// then reaches the block with those same scene coordinates.
TEST_F(LayerShellWindowTest, ThePointerReachesTheScene) {
  ASSERT_TRUE(windows_);
  auto window = ShownWindow(1500, 200);
  WaitForSurface(0, Drawn);
  EXPECT_EQ(windows_->CursorPos(), LayerShellWindowSystem::kPointerElsewhere);
  int moves_told = 0;
  auto moves = windows_->NotifyPointerMoves([&moves_told] { ++moves_told; });

  ASSERT_TRUE(compositor_.WithLayerShell([](auto& s) { return s.PointerEnter(0, 5, 5); }));
  ASSERT_TRUE(qt_testing::WaitFor([&] { return moves_told == 1; }));
  EXPECT_EQ(windows_->CursorPos(), (Point{1505, 205}));
  EXPECT_EQ(scene_.Hovered(), nullptr);
  EXPECT_TRUE(window->IsForeground()) << "the pointer over it";

  ASSERT_TRUE(compositor_.WithLayerShell([](auto& s) { return s.PointerMotion(30, 40); }));
  ASSERT_TRUE(qt_testing::WaitFor([&] { return moves_told == 2; }));
  EXPECT_EQ(scene_.Hovered(), block_);
  EXPECT_EQ(windows_->CursorPos(), (Point{1530, 240}));

  ASSERT_TRUE(compositor_.WithLayerShell([](auto& s) { return s.PointerButton(BTN_RIGHT, true); }));
  ASSERT_TRUE(qt_testing::WaitFor([&] { return presses_.size() == 1; }));
  EXPECT_EQ(presses_[0].button, scene::MouseButton::Right);
  EXPECT_EQ(presses_[0].x, 30);
  EXPECT_EQ(presses_[0].y, 40);

  ASSERT_TRUE(compositor_.WithLayerShell([](auto& s) { return s.PointerLeave(); }));
  ASSERT_TRUE(qt_testing::WaitFor([&] { return moves_told == 3; }));
  EXPECT_EQ(scene_.Hovered(), nullptr);
  EXPECT_EQ(windows_->CursorPos(), LayerShellWindowSystem::kPointerElsewhere);
  EXPECT_FALSE(window->IsForeground()) << "the pointer gone elsewhere";
}

// With the top at -20, 150 - 20 = 130 rows are on the output. The block's top row, scene row 30,
// becomes surface row 10, and row 9 is empty. A pointer at surface 25,15 is scene 25,35.
TEST_F(LayerShellWindowTest, TheSceneWhereTheSurfaceBeginsBeyondTheOutputsTop) {
  ASSERT_TRUE(windows_);
  // The scene's top 20 rows are above the output: its row 20 is the surface's row 0.
  auto window = ShownWindow(1500, -20);
  const LayerSurfaceRecord shown = WaitForSurface(0, Drawn);
  EXPECT_EQ(shown.buffer_height, 130);
  EXPECT_EQ(shown.alpha[static_cast<std::size_t>(10) * 200 + 20], 255) << "the block's top-left";
  EXPECT_EQ(shown.alpha[static_cast<std::size_t>(9) * 200 + 20], 0);
  ASSERT_TRUE(compositor_.WithLayerShell([](auto& s) { return s.PointerEnter(0, 25, 15); }));
  ASSERT_TRUE(compositor_.WithLayerShell([](auto& s) { return s.PointerButton(BTN_LEFT, true); }));
  ASSERT_TRUE(qt_testing::WaitFor([&] { return presses_.size() == 1; }));
  EXPECT_EQ(presses_[0].x, 25);
  EXPECT_EQ(presses_[0].y, 35);
}

// Foreground reports the activated toplevel, and its rect equals the desktop only when it is
// full-screen. A toplevel that is inactive or closed gives none. `changes` is reset before each
// step so that each wait needs a new notice.
TEST_F(LayerShellWindowTest, TheGuardSeesTheActiveWindowFillTheOutput) {
  ASSERT_TRUE(windows_);
  int changes = 0;
  auto front = windows_->NotifyFrontChanges([&changes] { ++changes; });
  EXPECT_EQ(windows_->Foreground(), std::nullopt) << "no window at all";

  int player = -1;
  compositor_.WithLayerShell([&](auto& s) {
    player = s.AddToplevel(/*activated=*/true, /*fullscreen=*/false);
    return true;
  });
  ASSERT_TRUE(qt_testing::WaitFor([&] { return changes >= 1; }));
  auto windowed = windows_->Foreground();
  ASSERT_TRUE(windowed);
  EXPECT_FALSE(windowed->is_desktop);
  EXPECT_NE(windowed->rect, windows_->DesktopRect());

  changes = 0;
  compositor_.WithLayerShell([&](auto& s) {
    s.SetToplevel(player, true, /*fullscreen=*/true);
    return true;
  });
  ASSERT_TRUE(qt_testing::WaitFor([&] { return changes >= 1; }));
  auto full = windows_->Foreground();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->rect, windows_->DesktopRect());

  changes = 0;
  compositor_.WithLayerShell([&](auto& s) {
    s.SetToplevel(player, /*activated=*/false, true);
    return true;
  });
  ASSERT_TRUE(qt_testing::WaitFor([&] { return changes >= 1; }));
  EXPECT_EQ(windows_->Foreground(), std::nullopt) << "full-screen, but another window in front";

  compositor_.WithLayerShell([&](auto& s) {
    s.SetToplevel(player, true, true);
    return true;
  });
  // Waits on the state itself rather than on a notice, so that the close below starts from an
  // active full-screen window.
  ASSERT_TRUE(qt_testing::WaitFor([&] { return windows_->Foreground().has_value(); }));
  changes = 0;
  compositor_.WithLayerShell([&](auto& s) {
    s.CloseToplevel(player);
    return true;
  });
  ASSERT_TRUE(qt_testing::WaitFor([&] { return changes >= 1; }));
  EXPECT_EQ(windows_->Foreground(), std::nullopt) << "the full-screen window closed";
}

// Without toplevel reports, windows go on the top layer, the guard can never see a foreground
// window, and exactly one debug line says why.
class LayerShellWithoutToplevelsTest : public LayerShellWindowTest {
 protected:
  LayerShellWithoutToplevelsTest() : LayerShellWindowTest(/*toplevels=*/false) {}
};

TEST_F(LayerShellWithoutToplevelsTest, TheWindowsGoUnderFullScreenProgramsAndTheGuardSaysSo) {
  ASSERT_TRUE(windows_);
  auto window = ShownWindow(1500, 200);
  EXPECT_EQ(WaitForSurface(0, Drawn).layer, kTopLayer);
  EXPECT_EQ(windows_->Foreground(), std::nullopt);
  ASSERT_EQ(debug_.lines.size(), 1u);
  EXPECT_NE(debug_.lines[0].find("full-screen"), std::string::npos) << debug_.lines[0];
}

}  // namespace
}  // namespace tavimora::layer_shell
