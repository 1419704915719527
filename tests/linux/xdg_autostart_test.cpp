/*
 * Tests XdgAutostart, which keeps a desktop entry in an autostart folder: quoting of the program
 * path on the Exec line, refusal of paths desktops cannot start, the keys written, skipping an
 * unchanged entry, removal, a folder that cannot be made, the program's own path and the
 * XDG_CONFIG_HOME location. Each change goes through a key from OpenRunKey, which returns nullptr
 * when the folder cannot be made. The fixture points the folder into a TempFolder, so no test
 * touches the user's real autostart folder.
 */
#include "platform/linux/xdg_autostart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "linux/desktop_entry_text.h"
#include "linux/temp_folder.h"
#include "platform/linux/desktop_entry.h"
#include "platform/sim/sim_debug_output.h"
#include "settings/run_entry.h"

namespace tavimora::linux_platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing_support::ExecArguments;
using testing_support::KeyValue;
using testing_support::ReadText;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteText;

class XdgAutostartTest : public ::testing::Test {
 protected:
  fs::path Folder() const { return temp.Path() / "config" / "autostart"; }

  TempFolder temp;
  sim::SimDebugOutput debug;
  // Members are built in declaration order, so temp exists before Folder() is called here.
  XdgAutostart autostart{Folder(), debug};
};

TEST_F(XdgAutostartTest, AnyProgramPathSurvivesTheExecLine) {
  // Spaces, quotes, dollar signs, backticks, backslashes, tabs, line breaks and non-ASCII text
  // must all parse back through ExecArguments to exactly the path given.
  for (const std::string path : {
           "/opt/tavimora/bin/tavimora",
           "/home/li lei/my apps/tavimora",
           "/home/a\"b/say 'hi'/tavimora",
           "/srv/$HOME/`id`/tavimora",
           "/srv/back\\slash\\\\double/tavimora",
           "/srv/tab\there/new\nline/tavimora",
           "/home/用户/程序/tavimora",
       }) {
    const auto key = autostart.OpenRunKey();
    ASSERT_TRUE(key);
    key->SetEntry(path);
    const std::string entry = ReadText(autostart.EntryPath());
    EXPECT_THAT(ExecArguments(KeyValue(entry, "Exec")), ElementsAre(path)) << entry;
    EXPECT_EQ(entry.find('\t'), std::string::npos) << "a tab or line break would end the value";
    // Ten line breaks for every path: a line break in the path must be escaped, never written raw
    // into the entry.
    EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 10);
  }
}

TEST_F(XdgAutostartTest, NoEntryIsWrittenForAPathDesktopsCannotStart) {
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {"/srv/100% sure/tavimora", "a % sign"},
      {"/srv/%f/tavimora", "a % sign"},
      {"/srv/latin1-\xe9t\xe9/tavimora", "not valid UTF-8"},
      {"/srv/overlong-\xc0\xaf/tavimora", "not valid UTF-8"},
      {"/srv/surrogate-\xed\xa0\x80/tavimora", "not valid UTF-8"},
      {"/srv/cut-\xe7\x94", "not valid UTF-8"},
      {"/srv/bell\a/tavimora", "a control character"},
      {"/srv/escape\x1b[2J/tavimora", "a control character"},
      {"/srv/delete\x7f/tavimora", "a control character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      // SetEntry is expected to throw AutostartError; reaching ADD_FAILURE means it wrote an entry
      // instead.
      autostart.OpenRunKey()->SetEntry(c.path);
      ADD_FAILURE() << "an entry was written for " << c.path;
    } catch (const AutostartError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
      EXPECT_THAT(error.what(), HasSubstr("Move the program to a folder with a plain name"));
      EXPECT_THAT(error.what(), Not(HasSubstr(c.path))) << "the odd bytes stay out of the text";
    }
    // Nothing is left behind on refusal, not even a partly written entry.
    EXPECT_FALSE(std::filesystem::exists(autostart.EntryPath()));
  }
}

TEST_F(XdgAutostartTest, TheEntryStartsAGraphicalProgramAfterThePanel) {
  autostart.OpenRunKey()->SetEntry("/opt/tavimora/bin/tavimora");
  const std::string entry = ReadText(autostart.EntryPath());
  EXPECT_EQ(KeyValue(entry, "Type"), "Application");
  EXPECT_EQ(KeyValue(entry, "Name"), "Tavimora");
  EXPECT_EQ(KeyValue(entry, "Exec"), "\"/opt/tavimora/bin/tavimora\"");
  EXPECT_EQ(KeyValue(entry, "Terminal"), "false");
  EXPECT_EQ(KeyValue(entry, "X-GNOME-Autostart-enabled"), "true");
  EXPECT_EQ(KeyValue(entry, "X-GNOME-Autostart-Delay"), "5");
  EXPECT_THAT(entry, HasSubstr("\n[Desktop Entry]\n"));
  // The first bracket in the entry is the group header's, so no line before it uses one.
  EXPECT_EQ(entry.find("[Desktop Entry]"), entry.find('['));
}

// Each start asks for the entry until the user chooses: the one in place is kept as long as it
// is what would be written, and replaced once it differs.
TEST_F(XdgAutostartTest, AnUnchangedEntryIsNotWrittenAgain) {
  auto inode = [&] {
    struct stat info {};
    // A replaced file gets a new inode, so an unchanged inode means the entry was not written
    // again; a failed stat yields 0.
    return ::stat(autostart.EntryPath().c_str(), &info) == 0 ? info.st_ino : 0;
  };
  autostart.OpenRunKey()->SetEntry("/opt/tavimora/bin/tavimora");
  const auto first = inode();
  autostart.OpenRunKey()->SetEntry("/opt/tavimora/bin/tavimora");
  EXPECT_EQ(inode(), first) << "rewritten although unchanged";

  autostart.OpenRunKey()->SetEntry("/usr/bin/tavimora");
  EXPECT_EQ(KeyValue(ReadText(autostart.EntryPath()), "Exec"), "\"/usr/bin/tavimora\"");
  const std::string written = ReadText(autostart.EntryPath());
  // The added Hidden line makes the entry differ from what would be written, so the next SetEntry
  // restores the written text.
  WriteText(autostart.EntryPath(), written + "Hidden=true\n");  // changed by somebody else
  autostart.OpenRunKey()->SetEntry("/usr/bin/tavimora");
  EXPECT_EQ(ReadText(autostart.EntryPath()), written);
}

TEST_F(XdgAutostartTest, RemovingTheEntryTwiceIsNoError) {
  autostart.OpenRunKey()->SetEntry("/opt/tavimora/bin/tavimora");
  ASSERT_TRUE(fs::exists(autostart.EntryPath()));
  autostart.OpenRunKey()->DeleteEntry();
  EXPECT_FALSE(fs::exists(autostart.EntryPath()));
  autostart.OpenRunKey()->DeleteEntry();
  EXPECT_THAT(debug.lines, IsEmpty());
  // Removal leaves the folder empty, without temporary files from earlier writes.
  EXPECT_THAT(testing_support::FileNamesIn(Folder()), IsEmpty()) << "no temporary files either";
}

TEST_F(XdgAutostartTest, AFolderThatCannotBeMadeClosesTheRunKey) {
  // A plain file named blocker makes the folder blocker/autostart impossible to create.
  WriteText(temp.Path() / "blocker", "");
  XdgAutostart blocked(temp.Path() / "blocker" / "autostart", debug);
  EXPECT_EQ(blocked.OpenRunKey(), nullptr);

  RunEntry run_entry(blocked, debug);
  debug.lines.clear();
  run_entry.AddRunEntry();
  EXPECT_THAT(debug.lines,
              ElementsAre(blocked.ProgramPath(), HasSubstr("Could not open the autostart folder")))
      << "the path is logged, ERROR_SUCCESS is not";
}

TEST_F(XdgAutostartTest, TheProgramPathIsThisVeryProgram) {
  // canonical resolves the link, so both sides name the same file.
  EXPECT_EQ(fs::path(autostart.ProgramPath()), fs::canonical("/proc/self/exe"));
}

TEST(XdgAutostartProgramPath, AReplacedProgramIsStartedFromItsPlace) {
  TempFolder temp;
  WriteText(temp.Path() / "tavimora", "");
  WriteText(temp.Path() / "named (deleted)", "");
  const struct {
    std::string link;
    std::string path;
  } cases[] = {
      {"tavimora", "tavimora"},
      {"tavimora (deleted)", "tavimora"},      // replaced by an upgrade
      {"named (deleted)", "named (deleted)"},  // a file that is really called so
      {"removed (deleted)", "removed"},        // gone for good: its place all the same
  };
  for (const auto& c : cases) {
    // The suffix " (deleted)" is dropped unless a file with the full name exists, whether or not
    // the name without it still exists.
    EXPECT_EQ(ProgramPathFromExeLink(temp.Path() / c.link), (temp.Path() / c.path).string())
        << c.link;
  }
}

TEST(XdgAutostartLocation, FollowsXdgConfigHome) {
  TempFolder temp;
  ScopedEnv config_home("XDG_CONFIG_HOME", temp.Path().string());
  sim::SimDebugOutput debug;
  // Built without a folder, the entry lies under XDG_CONFIG_HOME in autostart, named
  // tavimora.desktop.
  EXPECT_EQ(XdgAutostart(debug).EntryPath(), temp.Path() / "autostart" / "tavimora.desktop");
}

}  // namespace
}  // namespace tavimora::linux_platform
