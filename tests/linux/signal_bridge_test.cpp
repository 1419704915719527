/*
 * Checks QuitSignalBridge in three ways. A quit signal runs the callback later, from the poll loop
 * on the test's thread. Ending a bridge puts back the handler that was there before. A second
 * bridge is refused while the first keeps working.
 */
#include "platform/linux/signal_bridge.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "linux/poll_loop.h"

namespace tavimora::linux_platform {
namespace {

using testing_support::PollLoop;

TEST(QuitSignalBridgeTest, EachQuitSignalRunsTheCallbackFromTheLoop) {
  PollLoop loop;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    int quits = 0;
    std::thread::id quit_thread;
    // A fresh bridge each round, ended at the close of the loop body, so the one-at-a-time rule is
    // never hit here.
    QuitSignalBridge bridge(loop.Watcher(), [&] {
      ++quits;
      quit_thread = std::this_thread::get_id();
    });

    ASSERT_EQ(std::raise(signal), 0);
    // raise runs the handler before it returns, so a count already above zero would mean the
    // callback ran inside the handler.
    EXPECT_EQ(quits, 0) << "the quit path ran inside the signal handler";
    ASSERT_TRUE(loop.RunUntil([&] { return quits > 0; }));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(quit_thread, std::this_thread::get_id());
  }
}

volatile std::sig_atomic_t earlier_handler_ran = 0;
extern "C" void EarlierHandler(int) {
  earlier_handler_ran = 1;
}

TEST(QuitSignalBridgeTest, EndingTheBridgePutsBackTheEarlierHandling) {
  PollLoop loop;
  const auto before = std::signal(SIGHUP, EarlierHandler);
  int quits = 0;
  {
    QuitSignalBridge bridge(loop.Watcher(), [&] { ++quits; });
  }

  earlier_handler_ran = 0;
  std::raise(SIGHUP);
  // Gives the loop a chance to dispatch anything the ended bridge might have left, so a zero count
  // shows it no longer reacts.
  loop.RunOnce();
  EXPECT_EQ(earlier_handler_ran, 1);
  EXPECT_EQ(quits, 0);
  std::signal(SIGHUP, before);
}

TEST(QuitSignalBridgeTest, OneBridgeAtATime) {
  PollLoop loop;
  int quits = 0;
  QuitSignalBridge bridge(loop.Watcher(), [&] { ++quits; });
  EXPECT_THROW(QuitSignalBridge(loop.Watcher(), [] {}), std::logic_error);

  // The refused second one left the first in place.
  std::raise(SIGTERM);
  ASSERT_TRUE(loop.RunUntil([&] { return quits > 0; }));
}

}  // namespace
}  // namespace tavimora::linux_platform
