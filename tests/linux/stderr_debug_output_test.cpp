/*
 * Points stderr at a temporary file and writes 2000 lines of 300 characters from each of two
 * threads at once. It then counts whole lines in the file. Any interleaving would split or join
 * lines and show up as extra keys or wrong counts. The short line and the empty one check that
 * each Write ends up as exactly one line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <thread>

#include "linux/temp_folder.h"
#include "platform/linux/stderr_debug_output.h"

namespace tavimora::linux_platform {
namespace {

// Points stderr at a file while it lives.
class CapturedStderr {
 public:
  explicit CapturedStderr(const std::filesystem::path& file) {
    // The original stderr is kept in saved_ so the destructor can put it back with dup2.
    saved_ = ::dup(STDERR_FILENO);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~CapturedStderr() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

 private:
  int saved_;
};

TEST(StderrDebugOutput, LinesFromTwoThreadsNeverMix) {
  testing_support::TempFolder temp;
  const auto file = temp.Path() / "stderr";
  constexpr int kLinesPerThread = 2000;
  const std::string long_a(300, 'a');
  const std::string long_b(300, 'b');
  {
    CapturedStderr capture(file);
    StderrDebugOutput output;
    std::thread other([&] {
      for (int i = 0; i < kLinesPerThread; ++i) output.Write(long_a);
    });
    for (int i = 0; i < kLinesPerThread; ++i) output.Write(long_b);
    other.join();
    output.Write("FilterOnTimer has been killed!!!");
    output.Write("");
  }
  std::map<std::string, int> counts;
  std::istringstream lines(testing_support::ReadText(file));
  for (std::string line; std::getline(lines, line);) ++counts[line];
  EXPECT_EQ(counts, (std::map<std::string, int>{{long_a, kLinesPerThread},
                                                {long_b, kLinesPerThread},
                                                {"FilterOnTimer has been killed!!!", 1},
                                                {"", 1}}));
}

}  // namespace
}  // namespace tavimora::linux_platform
