// The event loop's side of the POSIX services' waits.

#include "platform/qt/qt_read_watch.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>

#include "gui_test_app.h"

namespace tavimora::qt {
namespace {

TEST(QtReadWatchTest, CallsFromTheLoopWhileEnabledAndNotAfter) {
  qt_testing::EnsureGuiApp();
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
  int calls = 0;
  std::unique_ptr<linux_platform::ReadWatch> watch;
  watch = WatchReadable(ends[0], [&] {
    ++calls;
    watch->SetEnabled(false);  // as a finished connection does, from within its own call
  });
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 0) << "called with nothing to read";

  ASSERT_EQ(::write(ends[1], "x", 1), 1);
  qt_testing::WaitFor([&] { return calls != 0; });
  EXPECT_EQ(calls, 1);
  // Still readable, but disabled.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(calls, 1);
  watch.reset();
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
}  // namespace tavimora::qt
