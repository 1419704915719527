/*
 * Tests the quit-signal bridge. SIGTERM, SIGINT and SIGHUP must each reach the callback later,
 * from the event loop on the test's thread, and never inside the handler. Ending a bridge must put
 * back whatever handling the signal had before it. Only one bridge may exist at a time.
 */
#include "platform/qt/signal_bridge.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "qt/instance_test_loop.h"

namespace tavimora::qt {
namespace {

using testing_support::QtAppForTest;
using testing_support::RunEventsUntil;

TEST(QuitSignalBridgeTest, EachQuitSignalRunsTheCallbackFromTheLoop) {
  QtAppForTest app;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    int quits = 0;
    std::thread::id quit_thread;
    QuitSignalBridge bridge([&] {
      ++quits;
      quit_thread = std::this_thread::get_id();
    });

    ASSERT_EQ(std::raise(signal), 0);
    // Counting zero right after the raise shows that the handler only queued the quit for the
    // loop.
    EXPECT_EQ(quits, 0) << "the quit path ran inside the signal handler";
    ASSERT_TRUE(RunEventsUntil([&] { return quits > 0; }));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(quit_thread, std::this_thread::get_id());
  }
}

volatile std::sig_atomic_t earlier_handler_ran = 0;
extern "C" void EarlierHandler(int) { earlier_handler_ran = 1; }

TEST(QuitSignalBridgeTest, EndingTheBridgePutsBackTheEarlierHandling) {
  QtAppForTest app;
  const auto before = std::signal(SIGHUP, EarlierHandler);
  int quits = 0;
  { QuitSignalBridge bridge([&] { ++quits; }); }

  earlier_handler_ran = 0;
  std::raise(SIGHUP);
  // One pass of the loop is enough here, because the earlier handler runs synchronously inside the
  // raise; zero quits shows the ended bridge no longer forwards the signal.
  QCoreApplication::processEvents();
  EXPECT_EQ(earlier_handler_ran, 1);
  EXPECT_EQ(quits, 0);
  std::signal(SIGHUP, before);
}

TEST(QuitSignalBridgeTest, OneBridgeAtATime) {
  QtAppForTest app;
  int quits = 0;
  QuitSignalBridge bridge([&] { ++quits; });
  // The temporary is built while the first bridge is still alive, so construction must throw.
  EXPECT_THROW(QuitSignalBridge([] {}), std::logic_error);

  // The refused second one left the first in place.
  std::raise(SIGTERM);
  ASSERT_TRUE(RunEventsUntil([&] { return quits > 0; }));
}

}  // namespace
}  // namespace tavimora::qt
