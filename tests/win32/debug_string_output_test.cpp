#include "platform/win32/debug_string_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "win32/child_process.h"

namespace tavimora::win32 {
namespace {

using ::testing::ElementsAreArray;
using testing_support::HelperProgram;
using testing_support::RunChild;

// Lines as the program writes them: printf conversions already filled in, a literal percent
// sign, an empty line, a path in two scripts and one longer than any buffer of a viewer.
std::vector<std::string> Lines() {
  return {"formcreate..degree:35",
          "created key pos!!!",
          "100% and %d stay as they are",
          "",
          "C:\\Users\\\xc3\x9c\\\xe6\xb5\x8b\xe8\xaf\x95\\tavimora.exe",  // C:\Users\Ü\测试\...
          std::string(5000, 'x')};
}

// What a debugger receives: the text of each OUTPUT_DEBUG_STRING_EVENT, without its zero.
std::vector<std::string> DebugStringsOfChild(long& exit_code) {
  std::vector<std::string> received;
  // Quoted as they stand: no line holds a quote or ends in a backslash.
  std::wstring arguments;
  for (const std::string& line : Lines()) arguments += L" \"" + Utf8ToWide(line) + L"\"";
  exit_code = RunChild(
      HelperProgram(L"write_debug_lines"), arguments, [&](const DEBUG_EVENT& event) -> DWORD {
        if (event.dwDebugEventCode == OUTPUT_DEBUG_STRING_EVENT) {
          const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
          std::string text(info.nDebugStringLength, '\0');
          const HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, event.dwProcessId);
          SIZE_T read = 0;
          ReadProcessMemory(process, info.lpDebugStringData, text.data(), text.size(), &read);
          CloseHandle(process);
          text.resize(read);
          if (!text.empty() && text.back() == '\0') text.pop_back();
          received.push_back(info.fUnicode ? "(wide text)" : text);
          return DBG_CONTINUE;
        }
        // The child's own exceptions are its to handle; only the breakpoint that starts every
        // debugged process is the debugger's.
        if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
            event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
          return DBG_EXCEPTION_NOT_HANDLED;
        }
        return DBG_CONTINUE;
      });
  return received;
}

TEST(DebugStringOutput, ADebuggerReceivesEachLineAsItWasWrittenInTheAnsiCodePage) {
  long exit_code = -1;
  const std::vector<std::string> received = DebugStringsOfChild(exit_code);
  EXPECT_EQ(exit_code, 0);
  std::vector<std::string> expected;
  for (const std::string& line : Lines()) expected.push_back(Utf8ToAnsi(line));
  EXPECT_THAT(received, ElementsAreArray(expected));
  EXPECT_EQ(received.at(0), "formcreate..degree:35") << "no prefix and no line end";
}

}  // namespace
}  // namespace tavimora::win32
