/*
 * Tests RuntimeRampKeeper against a real temporary folder. It checks the bytes and permissions of
 * the saved file and the refusal of folders that are links or belong to another user. It also
 * covers tightening an open folder, falling back along a list of folders and back again, and a
 * single message when no folder is usable. The location comes from XDG_RUNTIME_DIR. Most tests use
 * the fixture's keeper on temp/tavimora; the fallback tests build their own keepers over an
 * explicit list of folders.
 */
#include "platform/linux/runtime_ramp_keeper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filter/gamma_table.h"
#include "linux/pipe_wait_breaker.h"
#include "linux/temp_folder.h"
#include "platform/linux/instance_folder.h"
#include "platform/sim/sim_debug_output.h"

namespace tavimora::linux_platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing_support::ReadText;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteText;

class RuntimeRampKeeperTest : public ::testing::Test {
 protected:
  fs::path Folder() const { return temp.Path() / "tavimora"; }

  TempFolder temp;
  sim::SimDebugOutput debug;
  RuntimeRampKeeper keeper{Folder(), debug};
  GammaRamp ramp = FilterRamp(IdentityRamp(), 37);
  // The second key fills all 64 bits, so a round trip that dropped high bits would fail the
  // comparison.
  std::vector<KeptCapture> captured = {{0x3e, ramp}, {0x1234'5678'9abc'def0, IdentityRamp()}};
};

TEST_F(RuntimeRampKeeperTest, TheFileIsTheCapturesBytesInAPrivateFolder) {
  keeper.Save(captured);
  EXPECT_EQ(ReadText(keeper.FilePath()), EncodeKeptCaptureFile(captured));
  struct stat info {};
  ASSERT_EQ(::stat(Folder().c_str(), &info), 0);
  // Masking with 0777 keeps only the permission bits; 0700 lets only the owner read, write or
  // enter the folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_THAT(testing_support::FileNamesIn(Folder()), ElementsAre("captured-ramp"));
  EXPECT_TRUE(debug.lines.empty());
}

TEST_F(RuntimeRampKeeperTest, APipeInPlaceOfTheFileIsIgnoredWithoutWaitingAndReplaced) {
  fs::create_directories(Folder());
  // A FIFO at the file's path: an open for reading without O_NONBLOCK would block until some
  // writer appears.
  ASSERT_EQ(::mkfifo(keeper.FilePath().c_str(), 0600), 0);
  // Every two seconds the breaker opens the pipe's writing end if a reader holds it, which
  // releases a blocked Load and sets Fired().
  const testing_support::PipeWaitBreaker breaker(keeper.FilePath());
  EXPECT_THAT(keeper.Load(), IsEmpty());
  EXPECT_FALSE(breaker.Fired()) << "the start waited for somebody to write into the pipe";
  keeper.Save(captured);
  EXPECT_TRUE(fs::is_regular_file(keeper.FilePath()));
  EXPECT_EQ(keeper.Load(), captured);
}

TEST_F(RuntimeRampKeeperTest, AFolderPlantedBySomebodyElseIsRefused) {
  // In /tmp another user could create our folder first, or a symlink to a folder of theirs.
  const fs::path elsewhere = temp.Path() / "elsewhere";
  fs::create_directories(elsewhere);
  // The folder path is a symlink to a folder the keeper did not make, standing for one planted by
  // another user.
  fs::create_directory_symlink(elsewhere, Folder());
  keeper.Save(captured);
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing is written through the link";
  // A valid capture file placed through the link must still not be read back.
  WriteText(elsewhere / "captured-ramp", EncodeKeptCaptureFile(captured));
  EXPECT_THAT(keeper.Load(), IsEmpty());
  EXPECT_THAT(debug.lines, ElementsAre(HasSubstr("Could not keep the captured gamma ramps")));

  // Giving the folder to another uid needs chown, which only root may do, so this part runs only
  // as root.
  if (::getuid() == 0) {
    fs::remove(Folder());
    fs::create_directory(Folder());
    ASSERT_EQ(::chown(Folder().c_str(), 4242, 4242), 0);
    WriteText(keeper.FilePath(), EncodeKeptCaptureFile(captured));
    EXPECT_THAT(keeper.Load(), IsEmpty()) << "a folder of another user";
  }
}

TEST_F(RuntimeRampKeeperTest, AnOpenFolderOfOurOwnIsClosedToOthers) {
  fs::create_directory(Folder());
  ::chmod(Folder().c_str(), 0755);
  keeper.Save(captured);
  struct stat info {};
  ASSERT_EQ(::stat(Folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(keeper.Load(), captured);
}

// Fault 3: where the runtime folder cannot be used the instance lock goes to the cache folder,
// and the kept capture must go with it, or every start after a crash dims the screen further.
TEST_F(RuntimeRampKeeperTest, ACaptureGoesWhereTheFirstUsableFolderIsAndIsFoundThere) {
  const fs::path fallback = temp.Path() / "cache" / "tavimora";
  const std::vector<fs::path> folders = {Folder(), fallback};
  // Somebody else's folder, or a link to one, in place of the preferred one.
  const fs::path elsewhere = temp.Path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, Folder());
  // The list is the order of preference; its first entry is a link here, so the keeper has to
  // settle on the second.
  RuntimeRampKeeper falling_back(folders, debug);
  EXPECT_TRUE(falling_back.CanKeep());
  falling_back.Save(captured);
  EXPECT_EQ(falling_back.FilePath(), fallback / "captured-ramp");
  EXPECT_TRUE(fs::is_regular_file(fallback / "captured-ramp"));
  // A fresh keeper over the same list stands for the next start after a crash.
  EXPECT_EQ(RuntimeRampKeeper(folders, debug).Load(), captured) << "the next start finds it";
  EXPECT_THAT(debug.lines, IsEmpty());

  // The preferred folder usable again: the capture of the crashed run is still found, and the
  // next one replaces it there, leaving no older file behind to be read instead.
  fs::remove(Folder());
  // With the link removed the preferred folder can be made again, yet Load still finds the capture
  // in the fallback.
  RuntimeRampKeeper recovered(folders, debug);
  EXPECT_EQ(recovered.Load(), captured);
  recovered.Save({{7, IdentityRamp()}});
  EXPECT_TRUE(fs::is_regular_file(keeper.FilePath()));
  // The save into the preferred folder also removes the fallback's copy, so no later start reads
  // the older capture.
  EXPECT_FALSE(fs::exists(fallback / "captured-ramp"));
  EXPECT_THAT(recovered.Load(), ElementsAre(KeptCapture{7, IdentityRamp()}));
}

TEST_F(RuntimeRampKeeperTest, WhenNoFolderCanKeepTheCaptureItSaysSoOnce) {
  const fs::path elsewhere = temp.Path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, Folder());
  const fs::path not_a_folder = temp.Path() / "file";
  WriteText(not_a_folder, "");
  // Neither entry is usable: the first is a link, and the second lies under a regular file, where
  // no directory can be made.
  RuntimeRampKeeper nowhere({Folder(), not_a_folder / "tavimora"}, debug);
  EXPECT_FALSE(nowhere.CanKeep());
  // A second call must not add another line; the next check counts exactly one.
  EXPECT_FALSE(nowhere.CanKeep());
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_THAT(debug.lines[0], HasSubstr("Could not keep the captured gamma ramps in any folder"));
  EXPECT_THAT(debug.lines[0], HasSubstr(Folder().string()));
  EXPECT_THAT(debug.lines[0], HasSubstr("chmod 700"));
}

TEST(RuntimeRampKeeperLocation, UsesTheSessionsRuntimeFolder) {
  TempFolder temp;
  sim::SimDebugOutput debug;
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", temp.Path().string());
    EXPECT_EQ(RuntimeRampKeeper(debug).FilePath(), temp.Path() / "tavimora" / "captured-ramp");
  }
  // With the variable unset, the keeper uses a folder in /tmp named with the user id.
  ScopedEnv no_runtime("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(RuntimeRampKeeper(debug).FilePath(),
            fs::path("/tmp/tavimora-" + std::to_string(::getuid())) / "captured-ramp");
}

TEST(RuntimeRampKeeperLocation, FallsBackWhereTheInstanceLockDoes) {
  TempFolder temp;
  sim::SimDebugOutput debug;
  const fs::path run = temp.Path() / "run";
  fs::create_directories(run);
  ScopedEnv runtime("XDG_RUNTIME_DIR", run.string());
  ScopedEnv cache("XDG_CACHE_HOME", (temp.Path() / "cache").string());
  EXPECT_EQ(InstanceFolders(),
            (std::vector<fs::path>{run / "tavimora", temp.Path() / "cache" / "tavimora"}));
  // 0500 leaves the folder readable and enterable but not writable by its owner.
  ASSERT_EQ(::chmod(run.c_str(), 0500), 0);  // the runtime folder cannot be written to
  // access() tests what this process may really do, so a run as root, which can still write, skips
  // the checks.
  if (::access(run.c_str(), W_OK) != 0) {    // not for root, who writes anywhere
    RuntimeRampKeeper keeper(debug);
    EXPECT_EQ(keeper.FilePath(), temp.Path() / "cache" / "tavimora" / "captured-ramp");
    keeper.Save({{7, IdentityRamp()}});
    EXPECT_THAT(RuntimeRampKeeper(debug).Load(), ElementsAre(KeptCapture{7, IdentityRamp()}));
    EXPECT_THAT(debug.lines, IsEmpty());
  }
  ::chmod(run.c_str(), 0700);
}

}  // namespace
}  // namespace tavimora::linux_platform
