#include "platform/wayland/wlr_display_gamma.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "linux/poll_loop.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/wayland/gamma_table_file.h"
#include "wayland/compositor/test_compositor.h"

namespace tavimora::wayland_platform {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using testing_support::TestCompositor;

// The table an output was given last; empty when none.
std::vector<std::uint16_t> LastTable(const TestCompositor::Records& records, int output) {
  const auto found = records.find(output);
  if (found == records.end() || found->second.tables.empty()) return {};
  return found->second.tables.back();
}

// The table an output of `size` entries gets for `ramp`, from the published nearest-entry rule
// worked out by hand for the entries below.
struct CurveEntry {
  std::size_t entry;  // in the output's curve
  std::size_t from;   // the ramp's entry it shows
};

// Values of the gamma table from the identity ramp, as worked out for the table's own tests.
struct WorkedValue {
  int level;
  int channel;  // 0 red, 1 green, 2 blue
  std::size_t index;
  std::uint16_t expected;
};
constexpr WorkedValue kWorkedValues[] = {
    {10, 0, 100, 25442},  {100, 0, 100, 23129}, {1, 2, 200, 51142},  {100, 0, 255, 58981},
    {100, 1, 255, 49151}, {100, 2, 255, 32767}, {50, 0, 255, 62258}, {50, 1, 255, 57343},
    {50, 2, 255, 49151},  {20, 0, 255, 64224},  {20, 1, 255, 62258}, {20, 2, 255, 58981},
    {100, 0, 0, 0},       {100, 2, 0, 0},
};

class WlrDisplayGammaTest : public ::testing::Test {
 protected:
  std::unique_ptr<WlrDisplayGamma> Connect() {
    return std::make_unique<WlrDisplayGamma>(
        CompositorConnection(wl_display_connect_to_fd(compositor.ConnectClient())), debug,
        loop.Watcher());
  }
  // A filter on the compositor's outputs that follows their changes, as the program's does.
  std::unique_ptr<ScreenFilter> Filter(WlrDisplayGamma& gamma) {
    auto filter = std::make_unique<ScreenFilter>(gamma, keeper, debug);
    gamma.SetChangeHandler([f = filter.get()] { f->DisplaysChanged(); });
    filter->BuildGammaTable();
    return filter;
  }
  // Runs the program's side until the compositor's records satisfy `done`.
  bool ServeUntil(const std::function<bool(const TestCompositor::Records&)>& done) {
    return loop.RunUntil([&] { return done(compositor.Snapshot()); });
  }
  int Lines(const char* part) const {
    int count = 0;
    for (const auto& line : debug.lines) count += line.find(part) != std::string::npos;
    return count;
  }

  TestCompositor compositor;
  linux_platform::testing_support::PollLoop loop;
  sim::SimDebugOutput debug;
  sim::SimCapturedRampKeeper keeper;
};

TEST_F(WlrDisplayGammaTest, EveryOutputGetsEachLevelsTableExactly) {
  const int first = compositor.AddOutput(256);
  const int second = compositor.AddOutput(256);
  auto gamma = Connect();
  auto filter = Filter(*gamma);
  ASSERT_THAT(gamma->Displays(), SizeIs(2));

  for (const int level : {1, 10, 20, 50, 100}) {
    filter->ApplyFilterLevel(level);
    gamma->FinishUploads();
    const auto records = compositor.Snapshot();
    const GammaRamp ramp = filter->Table()[static_cast<std::size_t>(level) + 1];
    std::vector<std::uint16_t> expected(ramp.red.begin(), ramp.red.end());
    expected.insert(expected.end(), ramp.green.begin(), ramp.green.end());
    expected.insert(expected.end(), ramp.blue.begin(), ramp.blue.end());
    EXPECT_EQ(LastTable(records, first), expected) << "level " << level;
    EXPECT_EQ(LastTable(records, second), expected) << "level " << level;
    for (const WorkedValue& v : kWorkedValues) {
      if (v.level != level) continue;
      const auto table = LastTable(records, first);
      ASSERT_EQ(table.size(), 768u);
      EXPECT_EQ(table[static_cast<std::size_t>(v.channel) * 256 + v.index], v.expected)
          << "level " << level << " channel " << v.channel << " index " << v.index;
    }
  }
  // Level 0 is the display's own ramp: the identity, what the output shows without a control.
  EXPECT_EQ(filter->Table()[1], IdentityRamp());
}

TEST_F(WlrDisplayGammaTest, TablesAreResampledToTheOutputsLength) {
  const int output = compositor.AddOutput(1024);
  auto gamma = Connect();
  auto filter = Filter(*gamma);
  filter->ApplyFilterLevel(50);
  gamma->FinishUploads();
  const auto table = LastTable(compositor.Snapshot(), output);
  ASSERT_EQ(table.size(), 3 * 1024u);
  const GammaRamp ramp = filter->Table()[51];
  // round(k * 255 / 1023), worked out by hand.
  const CurveEntry entries[] = {{0, 0},     {1, 0},     {2, 0},      {3, 1},      {4, 1},
                                {511, 127}, {512, 128}, {1019, 254}, {1021, 255}, {1023, 255}};
  for (const CurveEntry& e : entries) {
    EXPECT_EQ(table[e.entry], ramp.red[e.from]) << "red " << e.entry;
    EXPECT_EQ(table[1024 + e.entry], ramp.green[e.from]) << "green " << e.entry;
    EXPECT_EQ(table[2048 + e.entry], ramp.blue[e.from]) << "blue " << e.entry;
  }
  EXPECT_EQ(table[1023], 62258);  // the level's worked values at the top
  EXPECT_EQ(table[2047], 57343);
  EXPECT_EQ(table[3071], 49151);
  // What reads back is the ramp, not the resampled curve.
  GammaRamp read{};
  ASSERT_TRUE(gamma->ReadRamp(gamma->Displays().front(), read));
  EXPECT_EQ(read, ramp);
}

TEST_F(WlrDisplayGammaTest, OutputsThatComeAndGoAreFollowed) {
  const int first = compositor.AddOutput(256);
  auto gamma = Connect();
  auto filter = Filter(*gamma);
  filter->ApplyFilterLevel(40);
  const GammaRamp level = filter->Table()[41];
  const std::vector<std::uint16_t> expected = [&] {
    std::vector<std::uint16_t> t(level.red.begin(), level.red.end());
    t.insert(t.end(), level.green.begin(), level.green.end());
    t.insert(t.end(), level.blue.begin(), level.blue.end());
    return t;
  }();

  const int added = compositor.AddOutput(1024);
  ASSERT_TRUE(ServeUntil([&](const auto& records) {
    const auto table = LastTable(records, added);
    return table.size() == 3 * 1024u && table[1023] == level.red[255] &&
           table[3071] == level.blue[255];
  })) << "the added output never got the level";
  EXPECT_THAT(gamma->Displays(), SizeIs(2));

  compositor.RemoveOutput(first);
  ASSERT_TRUE(loop.RunUntil([&] { return gamma->Displays().size() == 1; }));
  EXPECT_EQ(LastTable(compositor.Snapshot(), first), expected);
  EXPECT_THAT(debug.lines, Not(Contains(HasSubstr("refused"))));
}

// A control the compositor refuses or takes away leaves the output listed as refused, under
// its own name; a control asked for again is given once the other client lets go, and the
// output then shows the level again.
TEST_F(WlrDisplayGammaTest, AFailedOutputIsListedAsRefusedAndGivenBackWhenAskedAgain) {
  const int held = compositor.AddOutput(256);
  const int without_curves = compositor.AddOutput(0);
  auto gamma = Connect();
  auto filter = Filter(*gamma);
  const std::vector<DisplayId> displays = gamma->Displays();
  ASSERT_THAT(displays, SizeIs(1));
  EXPECT_EQ(gamma->NameOf(displays.front()), "WL-" + std::to_string(held));
  ASSERT_THAT(gamma->Refused(), SizeIs(1));
  const DisplayId no_curves = gamma->Refused().front();
  EXPECT_EQ(gamma->NameOf(no_curves), "WL-" + std::to_string(without_curves));

  filter->ApplyFilterLevel(30);
  compositor.HoldElsewhere(held, true);  // another program took it
  ASSERT_TRUE(loop.RunUntil([&] { return filter->TableOf(displays.front()) == nullptr; }))
      << "the filter never heard that the output went";
  EXPECT_THAT(gamma->Displays(), IsEmpty());
  EXPECT_THAT(gamma->Refused(), ::testing::UnorderedElementsAre(displays.front(), no_curves));
  GammaRamp ramp{};
  EXPECT_FALSE(gamma->SetRamp(displays.front(), IdentityRamp()));
  EXPECT_FALSE(gamma->ReadRamp(displays.front(), ramp));
  EXPECT_THAT(filter->ReportDisplays().refused, ::testing::UnorderedElementsAre("WL-1", "WL-2"));

  // Asked again while the other program holds it: still refused, and no change is told.
  gamma->AskAgain(displays.front());
  gamma->FinishUploads();
  loop.RunOnce();
  EXPECT_THAT(gamma->Refused(), Contains(displays.front()));
  EXPECT_EQ(compositor.Snapshot().at(held).controls_given, 1);

  // Once it lets go, the next question gets the control, and the level is set on it.
  compositor.HoldElsewhere(held, false);
  const std::size_t tables = compositor.Snapshot().at(held).tables.size();
  gamma->AskAgain(displays.front());
  const std::uint16_t level_30_red = FilterRamp(IdentityRamp(), 30).red[255];
  ASSERT_TRUE(ServeUntil([&](const TestCompositor::Records& records) {
    return records.at(held).tables.size() > tables && LastTable(records, held)[255] == level_30_red;
  })) << "the output given back never got the level";
  EXPECT_THAT(gamma->Displays(), ::testing::ElementsAre(displays.front()));
  EXPECT_THAT(gamma->Refused(), ::testing::ElementsAre(no_curves));
  EXPECT_EQ(Lines("shows the filter's gamma ramps again"), 1);
}

TEST_F(WlrDisplayGammaTest, CurveLengthsNoScreenHasAreRefused) {
  compositor.AddOutput(1);
  compositor.AddOutput(kMaxGammaSize + 1);
  const int usable = compositor.AddOutput(kMaxGammaSize);
  auto gamma = Connect();
  auto filter = Filter(*gamma);
  EXPECT_THAT(gamma->Displays(), SizeIs(1));
  EXPECT_EQ(Lines("which no screen has"), 2);
  filter->ApplyFilterLevel(50);
  gamma->FinishUploads();
  const auto table = LastTable(compositor.Snapshot(), usable);
  ASSERT_EQ(table.size(), 3u * kMaxGammaSize);
  EXPECT_EQ(table[kMaxGammaSize - 1], 62258);
}

TEST_F(WlrDisplayGammaTest, TheControlsEndWithTheProgramsGamma) {
  const int first = compositor.AddOutput(256);
  const int second = compositor.AddOutput(1024);
  {
    auto gamma = Connect();
    auto filter = Filter(*gamma);
    filter->ApplyFilterLevel(70);
    filter->RestoreGamma();
  }
  ASSERT_TRUE(compositor.WaitFor([&](const auto& records) {
    return records.at(first).controls_ended == 1 && records.at(second).controls_ended == 1;
  }));
  const auto records = compositor.Snapshot();
  EXPECT_EQ(records.at(first).controls_given, 1);
  EXPECT_EQ(records.at(second).controls_given, 1);
}

TEST_F(WlrDisplayGammaTest, ACompositorThatEndsLeavesNoDisplays) {
  auto compositor_ending = std::make_unique<TestCompositor>();
  compositor_ending->AddOutput(256);
  WlrDisplayGamma gamma(
      CompositorConnection(wl_display_connect_to_fd(compositor_ending->ConnectClient())), debug,
      loop.Watcher());
  int changes = 0;
  gamma.SetChangeHandler([&changes] { ++changes; });
  ASSERT_THAT(gamma.Displays(), SizeIs(1));
  compositor_ending.reset();
  ASSERT_TRUE(loop.RunUntil([&] { return changes > 0; }));
  EXPECT_THAT(gamma.Displays(), IsEmpty());
  EXPECT_EQ(Lines("connection to the Wayland compositor broke"), 1);
  EXPECT_FALSE(gamma.SetRamp(1, IdentityRamp()));
}

}  // namespace
}  // namespace tavimora::wayland_platform
