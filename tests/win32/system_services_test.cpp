/*
 * Checks three Win32 services against the system itself. CoGuidSource's GUIDs are compared with
 * StringFromGUID2's text, and VersionExOsVersion with the kernel's true version and, under Wine,
 * with played Windows versions. ThreadWorker's jobs are checked against the calling thread. The
 * version tests expect 6.2 on any later system for a program whose manifest names none.
 */
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <atomic>
#include <regex>
#include <set>
#include <string>

#include "online/guid_text.h"
#include "online/os_name.h"
#include "platform/win32/co_guid_source.h"
#include "platform/win32/thread_worker.h"
#include "platform/win32/version_ex_os_version.h"
#include "platform/win32/wide_text.h"
#include "win32/child_process.h"
#include "win32/under_wine.h"
#include "win32/user_registry.h"

namespace tavimora::win32 {
namespace {

// 36 upper-case hexadecimal digits with dashes, 8-4-4-4-12, no braces.
const std::regex kGuidForm("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}");

TEST(CoGuidSourceTest, TextFormIsTheSystemsOwnWithoutBraces) {
  CoGuidSource source;
  GuidText text(source);
  std::set<std::string> texts;
  for (int i = 0; i < 100; ++i) {
    const auto guid = source.NewGuid();
    ASSERT_TRUE(guid);
    // Rebuilds the system GUID field by field so StringFromGUID2 formats exactly what FormatGuid
    // saw.
    GUID system{guid->data1, guid->data2, guid->data3, {}};
    std::copy(guid->data4.begin(), guid->data4.end(), system.Data4);
    wchar_t braced[40];
    // 38 characters of braced text plus the terminating zero give 39.
    ASSERT_EQ(StringFromGUID2(system, braced, 40), 39);
    const std::string formatted = FormatGuid(*guid);
    EXPECT_EQ("{" + formatted + "}", WideToUtf8(braced)) << "fields in the wrong order";
    EXPECT_TRUE(std::regex_match(formatted, kGuidForm)) << formatted;
    texts.insert(formatted);
    texts.insert(text.NewGuidString());
  }
  // 100 GUIDs from the source plus 100 from GuidText; any repeat, within or across them, leaves
  // the set below 200.
  EXPECT_EQ(texts.size(), 200u) << "GUIDs repeat";
}

// The true version, which the system reports to the kernel's own callers whatever the
// manifest says.
OSVERSIONINFOW TrueVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto query = reinterpret_cast<RtlGetVersion>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  // On failure the info stays zeroed, so the version test then takes its else branch with major 0.
  if (query == nullptr || query(&info) != 0) ADD_FAILURE() << "RtlGetVersion is missing";
  return info;
}

TEST(VersionExOsVersionTest, NewerSystemsReportWindows8ToAProgramThatNamesNone) {
  const OSVERSIONINFOW real = TrueVersion();
  const OsVersionNumbers reported = VersionExOsVersion().Query();
  EXPECT_TRUE(reported.windows);
  // For example, Windows 10 (true 10.0) must be reported as 6.2, while Windows 7 (6.1) is reported
  // as it is.
  const bool eight_or_later =
      real.dwMajorVersion > 6 || (real.dwMajorVersion == 6 && real.dwMinorVersion >= 2);
  if (eight_or_later) {
    EXPECT_EQ(reported.major, 6) << "true version " << real.dwMajorVersion;
    EXPECT_EQ(reported.minor, 2) << "true version " << real.dwMinorVersion;
    EXPECT_STREQ(OsNameFor(reported), "Windows8");
  } else {
    EXPECT_EQ(reported.major, static_cast<int>(real.dwMajorVersion));
    EXPECT_EQ(reported.minor, static_cast<int>(real.dwMinorVersion));
  }
}

// Wine plays any Windows version for one program when told so, which lets the program's own
// manifest meet the systems that lie to it.
TEST(VersionExOsVersionTest, ProgramSeesWindows8OnEverySystemSinceAndTheTrueVersionBefore) {
  if (!testing_support::UnderWine()) GTEST_SKIP() << "needs Wine to play other Windows versions";
  const std::wstring key = L"Software\\Wine\\AppDefaults\\report_version.exe";
  struct Case {
    const wchar_t* played;
    long reported;  // major * 100 + minor
  };
  const Case cases[] = {{L"win10", 602}, {L"win81", 602}, {L"win8", 602},
                        {L"win7", 601},  {L"vista", 600}, {L"win2003", 502}};
  for (const Case& c : cases) {
    // Wine reads this per-program key when the helper starts, so it plays c.played for that
    // program alone.
    ASSERT_TRUE(testing_support::WriteRaw(key, L"Version", REG_SZ,
                                          testing_support::TextData(c.played).data(),
                                          testing_support::TextData(c.played).size()));
    EXPECT_EQ(testing_support::RunChild(testing_support::HelperProgram(L"report_version"), L""),
              c.reported)
        << WideToUtf8(c.played);
  }
  testing_support::DeleteKeyTree(key);
}

TEST(ThreadWorkerTest, RunsEachJobOnAnotherThread) {
  const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> job_thread{0};
  // The worker is a temporary; the job sets the event, and the test waits up to 30 seconds for it.
  ThreadWorker().Start([&] {
    job_thread = GetCurrentThreadId();
    SetEvent(done);
  });
  ASSERT_EQ(WaitForSingleObject(done, 30000), WAIT_OBJECT_0);
  // The atomic carries the id written on the worker thread back to this one.
  EXPECT_NE(job_thread.load(), GetCurrentThreadId());
  CloseHandle(done);
}

}  // namespace
}  // namespace tavimora::win32
