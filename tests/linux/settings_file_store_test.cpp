/*
 * Tests SettingsFileStore with the real ConfigStore and RunEntry over it, all inside a temporary
 * folder. It covers values written and read back, the file's text and permissions, atomic
 * replacement through hard and symbolic links, and failed saves. It also covers unreadable lines
 * and files that are moved aside, odd file types at the settings path, unreachable folders, and
 * the location from XDG_CONFIG_HOME. Tests read through ConfigStore or OpenKey, and several use
 * FileNamesIn to check that the folder holds nothing but the settings file and any kept copy.
 */
#include "platform/linux/settings_file_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <utility>
#include <vector>

#include "linux/pipe_wait_breaker.h"
#include "linux/temp_folder.h"
#include "platform/linux/local_socket.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/sim/sim_debug_output.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"

namespace tavimora::linux_platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing_support::FileNamesIn;
using testing_support::PipeWaitBreaker;
using testing_support::ReadText;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteText;

// The header line of the config key as it appears in the file, used to write files by hand.
constexpr const char* kSection = "[Software\\应用程序向导生成的本地应用程序\\Tavimora\\Config]";

mode_t PermissionsOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

class SettingsFileStoreTest : public ::testing::Test {
 protected:
  fs::path Folder() const { return temp.Path() / "config" / "tavimora"; }
  fs::path File() const { return Folder() / "settings"; }

  TempFolder temp;
  sim::SimDebugOutput debug;
  // Members are built in order, so temp exists before the store, the autostart folder, the run
  // entry and the config that uses them.
  SettingsFileStore store{Folder(), debug};
  XdgAutostart autostart{temp.Path() / "autostart", debug};
  RunEntry run_entry{autostart, debug};
  ConfigStore config{store, debug, run_entry};
};

TEST_F(SettingsFileStoreTest, ValuesSurviveTheStoreAndAreReadableInTheFile) {
  // 20 is what ConfigStore returns for pos when nothing is stored yet.
  EXPECT_EQ(config.ReadPos(), 20);
  config.WritePos(35);
  config.WriteCurrentVersion("2.0");
  config.WriteUid("4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");

  sim::SimDebugOutput later_debug;
  // A second store over the same folder shares no state with the first, so these values must come
  // from the file.
  SettingsFileStore later{Folder(), later_debug};
  ConfigStore later_config{later, later_debug, run_entry};
  EXPECT_EQ(later_config.ReadPos(), 35);
  EXPECT_EQ(later_config.ReadCurrentVersion(), "2.0");
  EXPECT_EQ(later_config.ReadUid(), "4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");

  const std::string text = ReadText(File());
  EXPECT_THAT(text, HasSubstr(std::string(kSection) + "\n\"currentversion\"=\"2.0\"\n"));
  EXPECT_THAT(text, HasSubstr("\"pos\"=dword:00000023\n"));
  // Writing the config key also writes a header for its parent key.
  EXPECT_THAT(text, HasSubstr("[Software\\应用程序向导生成的本地应用程序]\n"))
      << "parents are created with the key";
  EXPECT_EQ(PermissionsOf(File()), 0600u);
  EXPECT_EQ(PermissionsOf(Folder()), 0700u);
}

TEST_F(SettingsFileStoreTest, APosStoredAsTextFailsTheReaderWithTheFileNamed) {
  fs::create_directories(Folder());
  // pos stored as quoted text instead of a dword, which ReadPos must refuse by throwing.
  WriteText(File(), std::string(kSection) + "\n\"pos\"=\"35\"\n");
  try {
    config.ReadPos();
    FAIL() << "a text pos was read as a number";
  } catch (const RegistryError& error) {
    EXPECT_THAT(error.what(), HasSubstr(File().string()));
  }
}

TEST_F(SettingsFileStoreTest, LookingCreatesNothingAndBrokenKeyPathsAreRefused) {
  // false asks only to open; with no file the result is null and no folder is made.
  EXPECT_EQ(store.OpenKey(kConfigKey, false), nullptr);
  EXPECT_FALSE(fs::exists(Folder())) << "looking must not create anything";
  // The double backslash makes an empty part, which is refused even when creating.
  EXPECT_THROW(store.OpenKey("Software\\\\Broken", true), RegistryError);
}

TEST_F(SettingsFileStoreTest, NothingIsCachedBetweenOpens) {
  config.WritePos(35);
  // Another process (or a person) changes the file between two accesses.
  WriteText(File(), std::string(kSection) + "\n\"pos\"=dword:77\n");
  EXPECT_EQ(config.ReadPos(), 77);
}

TEST_F(SettingsFileStoreTest, WritesReplaceTheFileAndLeaveNoTemporaryFiles) {
  config.WritePos(35);
  // A second name for the file as it is now: writing into it in place would change both.
  fs::create_hard_link(File(), temp.Path() / "before");
  config.WritePos(40);
  config.WriteUid("X");
  EXPECT_THAT(ReadText(temp.Path() / "before"), HasSubstr("\"pos\"=dword:00000023\n"));
  // 40 is 0x28.
  EXPECT_THAT(ReadText(File()), HasSubstr("\"pos\"=dword:00000028\n"));
  EXPECT_THAT(FileNamesIn(Folder()), ElementsAre("settings"));
}

// Dotfile managers keep the settings file elsewhere and leave a link in its place: a save
// replaces the file at the end of the links, atomically, and every link stays a link.
TEST_F(SettingsFileStoreTest, SavesThroughLinksReplaceTheFileTheyLeadTo) {
  const fs::path dotfiles = temp.Path() / "dotfiles";
  const fs::path target = dotfiles / "tavimora-settings";
  const struct {
    const char* situation;
    std::vector<std::pair<fs::path, fs::path>> links;  // each link and what it names
    bool target_exists;
  } cases[] = {
      {"a relative link", {{File(), "../../dotfiles/tavimora-settings"}}, true},
      {"an absolute link", {{File(), target}}, true},
      {"a chain of links",
       {{File(), dotfiles / "first"},
        {dotfiles / "first", "second"},
        {dotfiles / "second", target}},
       true},
      {"a link to a file not yet made", {{File(), target}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    fs::remove_all(Folder());
    fs::remove_all(dotfiles);
    fs::create_directories(Folder());
    fs::create_directories(dotfiles);
    if (c.target_exists) WriteText(target, std::string(kSection) + "\n\"pos\"=dword:0000000a\n");
    for (const auto& [link, leads_to] : c.links) fs::create_symlink(leads_to, link);
    // 0000000a is 10; without a target the default 20 is read.
    EXPECT_EQ(config.ReadPos(), c.target_exists ? 10 : 20);
    // A second name for the file as it was: a save into it in place would change both.
    if (c.target_exists) fs::create_hard_link(target, temp.Path() / "before");

    EXPECT_TRUE(config.WritePos(35));

    for (const auto& [link, leads_to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_EQ(fs::read_symlink(link), leads_to);
    }
    // symlink_status looks at the target itself, which must now be a regular file and not a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_THAT(ReadText(target), HasSubstr("\"pos\"=dword:00000023\n"));
    EXPECT_EQ(PermissionsOf(target), 0600u);
    EXPECT_EQ(config.ReadPos(), 35);
    // The temporary file for the save is made and renamed without leaving anything beside the
    // link.
    EXPECT_THAT(FileNamesIn(Folder()), ElementsAre("settings")) << "no temporary file left";
    if (c.target_exists) {
      EXPECT_THAT(ReadText(temp.Path() / "before"), HasSubstr("\"pos\"=dword:0000000a\n"));
      fs::remove(temp.Path() / "before");
    }
  }
}

// Links that lead nowhere a file can be made fail the save with the reason; nothing is
// written at either end.
TEST_F(SettingsFileStoreTest, LinksThatLeadNowhereFailTheSaveAndStay) {
  const struct {
    const char* situation;
    fs::path leads_to;
    std::string reason;
  } cases[] = {
      {"a link into a missing folder", "../missing/settings", ": No such file or directory."},
      {"a link to itself", "settings", ": Too many levels of symbolic links."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    fs::create_symlink(c.leads_to, File());
    try {
      // true creates the key if needed, so a save is attempted and must throw.
      store.OpenKey(kConfigKey, true)->WriteInteger("pos", 35);
      ADD_FAILURE() << "the save went through";
    } catch (const RegistryError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(fs::read_symlink(File()), c.leads_to);
    EXPECT_THAT(FileNamesIn(Folder()), ElementsAre("settings"));
    // The folder the link points into must not be created by the save.
    EXPECT_FALSE(fs::exists(temp.Path() / "config" / "missing"));
  }
}

// A disk that fills up in the middle of a save: the file size limit makes write() fail the
// same way, also for root.
class FileSizeLimit {
 public:
  // A write past RLIMIT_FSIZE raises SIGXFSZ, which would end the process; with the signal
  // ignored, write fails with EFBIG instead, which reads as "File too large".
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit changes, so the destructor can restore it without privilege.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST_F(SettingsFileStoreTest, AFailedSaveKeepsTheOldFileAndSaysWhatToDo) {
  config.WritePos(35);
  const std::string before = ReadText(File());
  {
    // Room for the current file and 16 bytes more, far less than the 4096-byte uid needs.
    FileSizeLimit limit(before.size() + 16);
    try {
      config.WriteUid(std::string(4096, 'u'));
      FAIL() << "the failed save went unnoticed";
    } catch (const RegistryError& error) {
      EXPECT_EQ(std::string(error.what()), "Could not save the settings to " + File().string() +
                                               ": File too large. Free some space and try again.");
    }
  }
  // The old file stays as it was, and no half-written temporary file remains.
  EXPECT_EQ(ReadText(File()), before);
  EXPECT_THAT(FileNamesIn(Folder()), ElementsAre("settings"));
  const auto key = store.OpenKey(kConfigKey, false);
  ASSERT_TRUE(key);
  // The failed save left no trace in what a later open reads.
  EXPECT_FALSE(key->ValueExists("uid"));
}

// A line the user mistyped costs only itself: the level, the start at login, the hotkeys and
// the installation's identifier around it are read, the line is named once, and the file as
// it was is kept beside it before the first save writes it without the line.
TEST_F(SettingsFileStoreTest, AnUnreadableLineCostsOnlyItselfAndTheFileIsKeptBeforeASave) {
  fs::create_directories(Folder());
  const std::string text = std::string(kSection) +
                           "\n"
                           "\"pos\"=dword:00000050\n"
                           "\"autorun\"=dword:00000000\n"
                           "\"smart\"=1\n"
                           "\"hotkey_up\"=\"Ctrl+Alt+U\"\n"
                           "\"uid\"=\"4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB\"\n";
  WriteText(File(), text);

  EXPECT_EQ(config.ReadPos(), 80);
  EXPECT_EQ(config.ReadAutorun(), 0);
  EXPECT_EQ(config.ReadHotkey("hotkey_up", "Ctrl+Alt+PageUp"), "Ctrl+Alt+U");
  EXPECT_EQ(config.ReadUid(), "4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");
  // With its line unreadable smart is not set, and ConfigStore reads it as 0.
  EXPECT_EQ(config.ReadSmart(), 0);
  EXPECT_EQ(config.ReadPos(), 80);
  EXPECT_THAT(debug.lines, testing::Contains("The settings file " + File().string() +
                                             " line 4 cannot be read (a quoted text was "
                                             "expected) and is skipped; the other lines are "
                                             "read."));
  EXPECT_EQ(std::count_if(debug.lines.begin(), debug.lines.end(),
                          [](const std::string& line) { return line.find("line 4") != line.npos; }),
            1)
      << "said once, however often the file is read";
  EXPECT_EQ(ReadText(File()), text) << "untouched until a save";
  EXPECT_THAT(FileNamesIn(Folder()), ElementsAre("settings"));

  debug.lines.clear();
  // The first save keeps the file as it was under a settings.broken- name, then writes it without
  // the bad line.
  config.WritePos(35);
  const auto names = FileNamesIn(Folder());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "settings");
  EXPECT_THAT(names[1], StartsWith("settings.broken-"));
  EXPECT_EQ(ReadText(Folder() / names[1]), text) << "the file as it was";
  EXPECT_EQ(PermissionsOf(Folder() / names[1]), 0600u);
  EXPECT_THAT(debug.lines,
              ElementsAre("The settings file " + File().string() +
                          " has lines that cannot be read: it was kept as " +
                          (Folder() / names[1]).string() + " before saving without them."));

  sim::SimDebugOutput later_debug;
  SettingsFileStore later{Folder(), later_debug};
  ConfigStore later_config{later, later_debug, run_entry};
  EXPECT_EQ(later_config.ReadPos(), 35);
  EXPECT_EQ(later_config.ReadAutorun(), 0);
  EXPECT_EQ(later_config.ReadHotkey("hotkey_up", "Ctrl+Alt+PageUp"), "Ctrl+Alt+U");
  EXPECT_EQ(later_config.ReadUid(), "4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");
  EXPECT_THAT(later_debug.lines, testing::Each(testing::Not(HasSubstr("cannot be read"))));
  // The file is readable now, so this save keeps no further copy.
  config.WritePos(40);
  EXPECT_EQ(FileNamesIn(Folder()).size(), 2u) << "kept once";
}

// A file of which nothing can be read names a few of its lines, not thousands.
TEST_F(SettingsFileStoreTest, AFileOfNoSettingsAtAllIsKeptAndSaidInAFewLines) {
  fs::create_directories(Folder());
  std::string garbage;
  // 500 lines, none under a key header, so every line is unreadable.
  for (int i = 0; i < 500; ++i) garbage += "garbage " + std::to_string(i) + "\n";
  WriteText(File(), garbage);

  // With nothing readable, pos falls back to 20.
  EXPECT_EQ(config.ReadPos(), 20) << "the store goes on as on a new installation";
  // Reports are capped: the first lines are named and the rest are summed up in one "more lines"
  // message.
  EXPECT_LE(debug.lines.size(), 20u);
  EXPECT_THAT(debug.lines, testing::Contains(HasSubstr("line 1 cannot be read")));
  EXPECT_THAT(debug.lines, testing::Contains(HasSubstr("more lines cannot be read")));
  const auto names = FileNamesIn(Folder());
  // Reading alone moved this file aside, whereas the single bad line above waited for a save.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(ReadText(Folder() / names[1]), garbage);
}

TEST_F(SettingsFileStoreTest, TwoBrokenFilesInOneSecondAreBothKept) {
  fs::create_directories(Folder());
  WriteText(File(), "first broken");
  EXPECT_EQ(config.ReadPos(), 20);
  WriteText(File(), "second broken");
  EXPECT_EQ(config.ReadPos(), 20);
  // Each broken file is kept under its own name, even when both are moved aside within the same
  // second.
  EXPECT_EQ(FileNamesIn(Folder()).size(), 3u) << "unless the clock turned a second in between";
}

TEST_F(SettingsFileStoreTest, AnOversizedFileIsMovedAside) {
  fs::create_directories(Folder());
  // More than 2 MiB of ';' comment lines: every line is valid, so only the size gets the file
  // moved aside.
  WriteText(File(), std::string(kSection) + "\n" + std::string(2 * 1024 * 1024, ';') + "\n");
  EXPECT_EQ(config.ReadPos(), 20);
  EXPECT_EQ(FileNamesIn(Folder()).size(), 2u);
}

// What can stand at a file's path besides a file, each made at `path`.
struct OddFile {
  const char* kind;
  void (*make)(const fs::path& path);
};
// Each maker puts something other than a regular file at the path; the device case is a symlink to
// /dev/null.
const OddFile kOddFiles[] = {
    {"a pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    {"a socket",
     [](const fs::path& path) {
       std::error_code error;
       // A listening Unix socket leaves a socket file at the path.
       ASSERT_TRUE(ListenOnLocalSocket(path, error)) << error.message();
     }},
    {"a device", [](const fs::path& path) { fs::create_symlink("/dev/null", path); }},
};

TEST_F(SettingsFileStoreTest, WhatIsNoRegularFileIsMovedAsideWithoutWaitingForAWriter) {
  for (const OddFile& odd : kOddFiles) {
    SCOPED_TRACE(odd.kind);
    const fs::path folder = temp.Path() / odd.kind;
    fs::create_directories(folder);
    odd.make(folder / "settings");
    sim::SimDebugOutput odd_debug;
    SettingsFileStore odd_store{folder, odd_debug};
    ConfigStore odd_config{odd_store, odd_debug, run_entry};
    // An open of the pipe for reading would wait for a writer; the breaker releases such a wait
    // and records that it had to.
    const PipeWaitBreaker breaker(folder / "settings");

    EXPECT_EQ(odd_config.ReadPos(), 20);
    // The odd file is moved aside and the save writes a regular file in its place.
    odd_config.WritePos(35);
    EXPECT_EQ(odd_config.ReadPos(), 35);
    EXPECT_FALSE(breaker.Fired()) << "the start waited for somebody to write into the pipe";
    const auto names = FileNamesIn(folder);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_THAT(names[1], StartsWith("settings.broken-"));
    EXPECT_THAT(odd_debug.lines, testing::Contains(HasSubstr("it is not a regular file")));
  }
}

// A store that cannot be read or created says why, and what to do, each time it is opened:
// the program decides how often the user hears of it.
TEST_F(SettingsFileStoreTest, AStoreThatCannotBeReachedFailsWithItsReasonAndTouchesNothing) {
  // Root passes permission checks, so the cases that rely on them are skipped for root.
  const bool root = ::getuid() == 0;  // permissions do not stop root
  const struct {
    const char* situation;
    bool needs_permissions;
    void (*make)(const fs::path& folder);
    std::string reason;
  } cases[] = {
      {"a folder in place of the file", false,
       [](const fs::path& folder) { fs::create_directories(folder / "settings"); },
       " cannot be read: Is a directory. Tavimora keeps no settings until it can: make sure it "
       "is a file that you may read and write."},
      {"a file in place of the folder", false,
       [](const fs::path& folder) { WriteText(folder, ""); },
       "Could not create the settings folder"},
      {"an unreadable file", true,
       [](const fs::path& folder) {
         fs::create_directories(folder);
         WriteText(folder / "settings", "[A]\n");
         // perms::none takes away even the owner's right to read.
         fs::permissions(folder / "settings", fs::perms::none);
       },
       " cannot be read: Permission denied."},
      {"a read-only folder without the file", true,
       [](const fs::path& folder) {
         fs::create_directories(folder);
         // Readable and enterable but not writable, so no settings file can be created in it.
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       },
       ": Permission denied. Make sure the folder can be written to and try again."},
  };
  for (const auto& c : cases) {
    if (c.needs_permissions && root) continue;
    SCOPED_TRACE(c.situation);
    const fs::path parent = temp.Path() / c.situation;
    fs::create_directories(parent);
    const fs::path folder = parent / "tavimora";
    c.make(folder);
    // The parent's names before opening, to check that the failed opens made or moved nothing.
    const auto before = FileNamesIn(parent);
    sim::SimDebugOutput quiet;
    SettingsFileStore unreachable{folder, quiet};
    // Two attempts: the reason is given on every open, not only on the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        unreachable.OpenKey(kConfigKey, true);
        ADD_FAILURE() << "opened";
      } catch (const RegistryError& error) {
        EXPECT_THAT(error.what(), HasSubstr(c.reason));
      }
    }
    // The store writes nothing to the debug output here; the error carries the whole message.
    EXPECT_THAT(quiet.lines, IsEmpty()) << "the program logs it, once";
    EXPECT_EQ(FileNamesIn(parent), before);
    if (fs::is_directory(folder)) {
      EXPECT_THAT(FileNamesIn(folder), testing::AnyOf(IsEmpty(), ElementsAre("settings")));
    }
    // Gives the owner full access again so the temporary folder can be removed afterwards.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST(SettingsFileStoreLocation, FollowsXdgConfigHome) {
  TempFolder temp;
  ScopedEnv config_home("XDG_CONFIG_HOME", temp.Path().string());
  sim::SimDebugOutput debug;
  SettingsFileStore store(debug);
  EXPECT_EQ(store.FilePath(), temp.Path() / "tavimora" / "settings");

  // A relative value is not used, so the store falls back to $HOME/.config.
  ScopedEnv relative("XDG_CONFIG_HOME", std::string("relative/path"));
  ScopedEnv home("HOME", temp.Path().string());
  EXPECT_EQ(SettingsFileStore(debug).FilePath(), temp.Path() / ".config" / "tavimora" / "settings")
      << "a relative XDG_CONFIG_HOME is ignored";
}

}  // namespace
}  // namespace tavimora::linux_platform
