/*
 * Tests RunKeyAutostart and RunEntry against the current user's Run key and the StartupApproved
 * Run value. The Run value holds the program path in quotes. Removing it tolerates a value that is
 * already gone. A path with spaces and characters of several scripts stays one argument when the
 * system splits the command. The user's on or off choice is read from, and written to, the first
 * byte of the approval value. TearDown deletes both values named tavimora.
 */
#include "platform/win32/run_key_autostart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// Needs the types of windows.h before it.
#include <shellapi.h>

#include <optional>
#include <vector>

#include "platform/sim/sim_debug_output.h"
#include "platform/win32/wide_text.h"
#include "settings/run_entry.h"
#include "win32/child_process.h"
#include "win32/user_registry.h"

namespace tavimora::win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace testing_support;

const std::wstring kRunPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kApprovedPath =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

RawValue RunValue() {
  return ReadRaw(kRunPath, L"tavimora");
}

// A folder of the temporary folder, removed with the files it holds.
class TempFolder {
 public:
  explicit TempFolder(const std::wstring& name) {
    // GetTempPathW returns the length it copied without the terminating zero, so the resize trims
    // the buffer to the path, which ends in a backslash. The process id keeps parallel runs apart.
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    path_ = temp + name + L" " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolder() {
    WIN32_FIND_DATAW found{};
    // Every entry found is passed to DeleteFileW, which removes files and leaves the dot entries
    // alone. RemoveDirectoryW then removes the emptied folder.
    const HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
      while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

class RunKeyAutostartTest : public ::testing::Test {
 protected:
  void SetUp() override { TAVIMORA_SKIP_UNLESS_REGISTRY_MAY_CHANGE(); }
  void TearDown() override {
    if (MayChangeUserRegistry()) {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunPath.c_str(), L"tavimora");
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedPath.c_str(), L"tavimora");
    }
  }

  sim::SimDebugOutput debug;
  RunKeyAutostart autostart{debug};
  RunEntry run_entry{autostart, debug};
};

TEST_F(RunKeyAutostartTest, TheRunValueHoldsTheProgramPathInQuotesUntilRemoved) {
  run_entry.AddRunEntry();
  const RawValue value = RunValue();
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(value.data, TextData(L"\"" + ThisProgram() + L"\""));
  // Adding logs the program path, then the name of the registry result.
  EXPECT_THAT(debug.lines, ElementsAre(WideToUtf8(ThisProgram()), "ERROR_SUCCESS"));

  run_entry.RemoveRunEntry();
  EXPECT_FALSE(RunValue().exists);
  // Removing a value that is already gone still logs ERROR_SUCCESS, so four lines are expected.
  run_entry.RemoveRunEntry();
  EXPECT_THAT(debug.lines, ElementsAre(WideToUtf8(ThisProgram()), "ERROR_SUCCESS", "ERROR_SUCCESS",
                                       "ERROR_SUCCESS"))
      << "removing a value that is gone is no failure";
}

// The command line the system runs at logon, split as it splits it.
std::vector<std::wstring> RunCommandArguments() {
  const RawValue value = RunValue();
  // The raw bytes are read as UTF-16 units. The resize cuts at the first zero, so a stored
  // terminator does not become part of the command.
  std::wstring command(reinterpret_cast<const wchar_t*>(value.data.data()),
                       value.data.size() / sizeof(wchar_t));
  command.resize(std::wstring_view(command.c_str()).size());
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(command.c_str(), &count);
  // CommandLineToArgvW returns null on failure; count is then ignored and the result is empty.
  // LocalFree releases the array in one call.
  std::vector<std::wstring> split(arguments, arguments + (arguments != nullptr ? count : 0));
  LocalFree(arguments);
  return split;
}

TEST_F(RunKeyAutostartTest, AProgramInAFolderWithSpacesAndAnyScriptIsOneArgumentOfItsRunValue) {
  // 测试 Ünï: characters of two scripts that no single ANSI code page holds together.
  const TempFolder folder(L"Tavimora \u6d4b\u8bd5 \u00dcn\u00ef");
  const std::wstring program = folder.Path() + L"\\tavimora start.exe";
  // The copy's own path, not the helper's, is what the Run value must hold after the child runs.
  ASSERT_TRUE(CopyFileW(HelperProgram(L"add_run_entry").c_str(), program.c_str(), FALSE));

  EXPECT_EQ(RunChild(program, L""), 0);
  EXPECT_EQ(RunValue().data, TextData(L"\"" + program + L"\""));
  // The quotes keep the spaces from splitting the path into several arguments.
  EXPECT_THAT(RunCommandArguments(), ElementsAre(program));
}

// The user's choice as Task Manager and Settings leave it, written as they write it.
void WriteApproval(DWORD type, const std::vector<BYTE>& data) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kApprovedPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The result is not checked; the reads that follow show whether the write worked.
  RegSetValueExW(key, L"tavimora", 0, type, data.data(), static_cast<DWORD>(data.size()));
  RegCloseKey(key);
}

TEST_F(RunKeyAutostartTest, TheUsersChoiceIsTheFirstByteOfTheStartupApprovedValue) {
  // Deleted first, so UserChoice sees no value at all.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedPath.c_str(), L"tavimora");
  EXPECT_EQ(autostart.UserChoice(), std::nullopt) << "never chosen";
  // Only the first byte decides: 2 and 6 read as on, 3 and 7 as off. An empty value, or one that
  // is not REG_BINARY, reads as no choice. Each case overwrites the previous one.
  const struct {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    std::optional<bool> choice;
  } cases[] = {
      {"on", REG_BINARY, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"off, and when",
       REG_BINARY,
       {3, 0, 0, 0, 0x17, 0x79, 0xBD, 0x01, 0x17, 0xD9, 0xD1, 0x01},
       false},
      {"on, the other form", REG_BINARY, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"off, the other form",
       REG_BINARY,
       {7, 0, 0, 0, 0x71, 0xC9, 0x33, 0xAE, 0x16, 0xD9, 0xD1, 1},
       false},
      {"empty", REG_BINARY, {}, std::nullopt},
      {"not binary", REG_DWORD, {3, 0, 0, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    WriteApproval(c.type, c.data);
    EXPECT_EQ(autostart.UserChoice(), c.choice) << c.what;
  }
}

TEST_F(RunKeyAutostartTest, MarkingOnWritesWhatTaskManagerWritesAndLeavesTheRestAlone) {
  WriteApproval(REG_BINARY, {3, 0, 0, 0, 0x17, 0x79, 0xBD, 0x01, 0x17, 0xD9, 0xD1, 0x01});
  run_entry.AddRunEntry();
  // AddRunEntry writes only the Run value and leaves the stored off choice in place.
  EXPECT_EQ(autostart.UserChoice(), false) << "the entry by default leaves the user's off";
  run_entry.AddRunEntryForUser();
  const RawValue approved = ReadRaw(kApprovedPath, L"tavimora");
  EXPECT_EQ(approved.type, static_cast<DWORD>(REG_BINARY));
  // Marking on writes 2 followed by eleven zero bytes, the twelve-byte form the choices above read
  // back as on.
  EXPECT_EQ(approved.data, (std::vector<BYTE>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(autostart.UserChoice(), true);
  EXPECT_TRUE(RunValue().exists);

  // Where the user has not chosen yet, the key may not even exist.
  RegDeleteKeyW(HKEY_CURRENT_USER, kApprovedPath.c_str());
  // AddRunEntryForUser must create the approval key itself when it is missing.
  run_entry.AddRunEntryForUser();
  EXPECT_EQ(autostart.UserChoice(), true);
}

}  // namespace
}  // namespace tavimora::win32
