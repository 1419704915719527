// The resources every executable that stands for the program carries: the system reads the
// manifest to decide what version it reports and how it scales the windows, the shell shows
// the icon and the version.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "online/program_version.h"
#include "windows/resource_ids.h"

namespace tavimora {
namespace {

std::string ManifestText() {
  HRSRC found = FindResourceW(nullptr, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const char* text = static_cast<const char*>(LockResource(loaded));
  return std::string(text, SizeofResource(nullptr, found));
}

std::wstring VersionString(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  DWORD ignored = 0;
  std::vector<char> info(GetFileVersionInfoSizeW(path, &ignored));
  if (info.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data()))
    return {};
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
  if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return {};
  return static_cast<const wchar_t*>(value);
}

TEST(ProgramResources, TheManifestAsksForNoElevationAndNamesNoSupportedSystem) {
  const std::string manifest = ManifestText();
  ASSERT_FALSE(manifest.empty()) << "no manifest in the executable";
  EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
  // A supportedOS entry would make Windows 8.1 and later report their own version.
  EXPECT_EQ(manifest.find("supportedOS"), std::string::npos);
}

TEST(ProgramResources, TheVersionIsTheProgramsOwn) {
  const std::string_view version = kProgramVersion;
  const std::wstring expected(version.begin(), version.end());
  EXPECT_EQ(VersionString(L"ProductVersion"), expected);
  EXPECT_EQ(VersionString(L"FileVersion"), expected);
}

TEST(ProgramResources, TheIconComesDrawnForEachSizeTheShellAsksFor) {
  // The icon group's directory: a header of three words, then one 14-byte entry per picture
  // whose first byte is the width (0 standing for 256).
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(TAVIMORA_ICON), RT_GROUP_ICON);
  ASSERT_NE(found, nullptr) << "no icon in the executable";
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  const int count = directory[4] | directory[5] << 8;
  std::vector<int> widths;
  for (int i = 0; i < count; ++i) {
    const int width = directory[6 + 14 * i];
    widths.push_back(width == 0 ? 256 : width);
  }
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 48, 256}));
}

}  // namespace
}  // namespace tavimora
