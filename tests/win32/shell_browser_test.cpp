#include "platform/win32/shell_browser.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "win32/child_process.h"
#include "win32/user_registry.h"

namespace tavimora::win32 {
namespace {

std::optional<std::wstring> ReadText(HKEY root, const std::wstring& key) {
  wchar_t text[1024];
  DWORD size = sizeof text;
  if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(text);
}

bool WriteText(HKEY root, const std::wstring& key, const std::wstring& text) {
  return RegSetKeyValueW(root, key.c_str(), nullptr, REG_SZ, text.c_str(),
                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// Points the shell's handler of one scheme at `command` for the life of the object. The user's
// own registration is the place, and Windows prefers it to the machine's; Wine does not merge
// the user's classes into the ones the shell reads, so there the machine's registration is
// changed, and set back afterwards.
class ScopedSchemeHandler {
 public:
  ScopedSchemeHandler(const std::wstring& scheme, const std::wstring& command)
      : user_key_(L"Software\\Classes\\" + scheme),
        command_key_(scheme + L"\\shell\\open\\command") {
    WriteText(HKEY_CURRENT_USER, user_key_ + L"\\shell\\open\\command", command);
    if (ReadText(HKEY_CLASSES_ROOT, command_key_) != command) {
      machine_command_ = ReadText(HKEY_CLASSES_ROOT, command_key_);
      WriteText(HKEY_CLASSES_ROOT, command_key_, command);
    }
    in_place_ = ReadText(HKEY_CLASSES_ROOT, command_key_) == command;
  }
  ~ScopedSchemeHandler() {
    RegDeleteTreeW(HKEY_CURRENT_USER, user_key_.c_str());
    if (machine_command_) WriteText(HKEY_CLASSES_ROOT, command_key_, *machine_command_);
  }
  // Whether the shell now reads `command` for the scheme.
  bool InPlace() const { return in_place_; }

  ScopedSchemeHandler(const ScopedSchemeHandler&) = delete;
  ScopedSchemeHandler& operator=(const ScopedSchemeHandler&) = delete;

 private:
  std::wstring user_key_;
  std::wstring command_key_;
  std::optional<std::wstring> machine_command_;
  bool in_place_ = false;
};

// The http and https handlers point at a stand-in browser that records the arguments it is
// started with.
class ShellBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    TAVIMORA_SKIP_UNLESS_REGISTRY_MAY_CHANGE();
    http_.emplace(L"http", command_);
    https_.emplace(L"https", command_);
    // Never the user's real browser: without the stand-in nothing is opened.
    ASSERT_TRUE(http_->InPlace() && https_->InPlace());
  }
  void TearDown() override { std::filesystem::remove(record_); }

  // What the stand-in browser was started with, once it has written it. A browser start
  // takes seconds under Wine on a busy machine; the bound only keeps a lost start from
  // hanging the run. The recorder makes its file before it writes the line, so the line is
  // read once it has ended.
  std::string Recorded() {
    const ULONGLONG deadline = GetTickCount64() + 60'000;
    std::string text;
    do {
      std::ifstream input(record_, std::ios::binary);
      std::stringstream read;
      read << input.rdbuf();
      text = read.str();
      if (!text.empty() && text.back() == '\n') break;
      Sleep(10);
    } while (GetTickCount64() < deadline);
    return text;
  }

  std::filesystem::path record_ =
      std::filesystem::temp_directory_path() /
      ("tavimora-browser-" + std::to_string(GetCurrentProcessId()) + ".txt");
  std::wstring command_ = L"\"" + testing_support::HelperProgram(L"record_arguments") + L"\" \"" +
                          record_.wstring() + L"\" \"%1\"";
  std::optional<ScopedSchemeHandler> http_;
  std::optional<ScopedSchemeHandler> https_;
};

TEST_F(ShellBrowserTest, WebAddressReachesTheBrowserAsOneArgument) {
  struct Case {
    const char* address;
    const char* received;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9/download?v=2.1&os=win", "http://127.0.0.1:9/download?v=2.1&os=win"},
      {"HTTPS://example.test/a", "HTTPS://example.test/a"},
      {"http://example.test/a b\" --kiosk \"c", "http://example.test/a%20b%22%20--kiosk%20%22c"},
      {"http://example.test/\xE6\x9B\xB4\xE6\x96\xB0",
       "http://example.test/\xE6\x9B\xB4\xE6\x96\xB0"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(OpenInBrowser(c.address)) << c.address;
    EXPECT_EQ(Recorded(), std::string(c.received) + "\n") << c.address;
    std::filesystem::remove(record_);
  }
}

TEST_F(ShellBrowserTest, AnythingElseIsRefusedAndNothingRuns) {
  const char* refused[] = {
      "",
      "notepad",
      "C:\\windows\\notepad.exe",
      "\\\\server\\share\\setup.exe",
      "file:///C:/windows/notepad.exe",
      "ftp://example.test/x",
      "mailto:someone@example.test",
      "javascript:alert(1)",
      "http:notepad.exe",
  };
  for (const char* address : refused) {
    EXPECT_FALSE(OpenInBrowser(address)) << address;
  }
  Sleep(500);
  EXPECT_FALSE(std::filesystem::exists(record_));
}

}  // namespace
}  // namespace tavimora::win32
