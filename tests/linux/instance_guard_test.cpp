#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/instance_names.h"
#include "linux/poll_loop.h"
#include "linux/temp_folder.h"
#include "platform/linux/instance_guard_local.h"
#include "platform/linux/local_socket.h"

namespace tavimora::linux_platform {
namespace {

using namespace std::chrono_literals;
using testing_support::PollLoop;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

struct RecordedDebugOutput : DebugOutput {
  void Write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// Each test has a runtime folder of its own, as one logged-on user would.
// Sends bytes as they are, without the request's own framing; an empty handle when the
// connection or the send failed.
UniqueFd ConnectAndSend(const std::filesystem::path& socket, std::string_view bytes) {
  UniqueFd fd = ConnectToLocalSocket(socket, std::chrono::steady_clock::now() + 10s);
  if (fd && ::send(fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(bytes.size())) {
    fd.Reset();
  }
  return fd;
}

class InstanceGuardTest : public ::testing::Test {
 protected:
  std::unique_ptr<LocalInstanceGuard> MakeGuard(
      std::chrono::milliseconds answer_wait = LocalInstanceGuard::kDefaultAnswerWait,
      const InstanceIdentity& identity = kInstanceIdentity) {
    return std::make_unique<LocalInstanceGuard>(
        std::vector{InstanceFolder(), Fallback()}, identity, answer_wait,
        [this](const std::string& message) { warnings_.push_back(message); }, loop_.Watcher());
  }
  std::filesystem::path Primary() const { return runtime_.Path() / "tavimora"; }
  std::filesystem::path Fallback() const { return cache_.Path() / "tavimora"; }

  // Sends `line` from a thread of its own while this thread runs the event loop.
  RequestReply SendFrom(LocalInstanceGuard& guard, std::string_view line = "show") {
    RequestReply reply;
    std::atomic<bool> returned = false;
    std::thread sender([&] {
      reply = guard.SendRequest(line);
      returned = true;
    });
    loop_.RunUntil([&] { return returned.load(); });
    sender.join();
    return reply;
  }

  TempFolder runtime_;
  TempFolder cache_;
  ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
  ScopedEnv cache_env_{"XDG_CACHE_HOME", cache_.Path().string()};
  PollLoop loop_;
  std::vector<std::string> warnings_;
  int requests_ = 0;
  std::function<std::string(std::string_view)> count_request_ = [this](std::string_view) {
    ++requests_;
    return std::string("ok\n");
  };
};

TEST_F(InstanceGuardTest, TheFirstTakesItsSocketAlongWhenItEnds) {
  auto first = MakeGuard();
  auto second = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  first->Listen(count_request_);
  EXPECT_FALSE(second->TryBecomeFirst());

  const auto socket = first->Paths().socket;
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(socket)) << "the ended instance left its socket";
  EXPECT_TRUE(MakeGuard()->TryBecomeFirst());
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(InstanceGuardTest, FolderAndSocketAreOwnerOnly) {
  const auto folder = runtime_.Path() / "tavimora";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  std::filesystem::permissions(folder, std::filesystem::perms(0755));  // left open earlier

  RecordedDebugOutput debug;
  LocalInstanceGuard guard(kInstanceIdentity, debug, loop_.Watcher());  // the program's own folder
  ASSERT_TRUE(guard.TryBecomeFirst());
  guard.Listen(count_request_);
  EXPECT_TRUE(debug.lines.empty());

  EXPECT_EQ(guard.Paths().socket.parent_path(), folder);
  EXPECT_TRUE(S_ISDIR(ModeOf(folder)));
  EXPECT_EQ(ModeOf(folder) & 0777, 0700u);
  EXPECT_TRUE(S_ISSOCK(ModeOf(guard.Paths().socket)));
  EXPECT_EQ(ModeOf(guard.Paths().socket) & 0777, 0600u);
}

// The program's guard says what went wrong with its folders on the program's diagnostic
// output, as one line.
TEST_F(InstanceGuardTest, TheProgramsGuardWarnsThroughItsDebugOutput) {
  testing_support::WriteText(Primary(), "");
  RecordedDebugOutput debug;
  LocalInstanceGuard guard(kInstanceIdentity, debug, loop_.Watcher());
  ASSERT_TRUE(guard.TryBecomeFirst());
  EXPECT_EQ(guard.Paths().socket.parent_path(), Fallback());
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_TRUE(debug.lines[0].starts_with("tavimora: the single-instance lock is kept in " +
                                         Fallback().string()))
      << debug.lines[0];
}

TEST_F(InstanceGuardTest, EachRequestIsHandledOnTheUiThreadBeforeItsSenderReturns) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  std::atomic<int> returned_sends = 0;
  std::vector<int> returned_sends_seen_by_handler;
  std::vector<std::thread::id> handler_threads;
  first->Listen([&](std::string_view) {
    // A sender released too early would have returned by the end of this pause.
    std::this_thread::sleep_for(50ms);
    returned_sends_seen_by_handler.push_back(returned_sends);
    handler_threads.push_back(std::this_thread::get_id());
    return std::string("ok\n");
  });

  auto second = MakeGuard();
  ASSERT_FALSE(second->TryBecomeFirst());
  std::thread sender([&] {
    for (const char* line : {"show", "status"}) {
      second->SendRequest(line);
      ++returned_sends;
    }
  });
  const bool both_returned = loop_.RunUntil([&] { return returned_sends == 2; });
  sender.join();
  ASSERT_TRUE(both_returned);

  EXPECT_EQ(returned_sends_seen_by_handler, (std::vector<int>{0, 1}));
  for (const auto& id : handler_threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// Every request travels as one line of text, the show request too; the first answers each
// with what the program returns.
TEST_F(InstanceGuardTest, RequestLinesAreAnsweredInTheOrderTheyCame) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  std::vector<std::string> lines;
  first->Listen([&](std::string_view line) {
    lines.emplace_back(line);
    return "ok\nheard " + std::string(line) + "\n";
  });

  auto second = MakeGuard();
  ASSERT_FALSE(second->TryBecomeFirst());
  std::vector<RequestReply> answers;
  std::atomic<bool> done = false;
  std::thread sender([&] {
    for (const char* line : {"status", "show", "level 60"}) {
      answers.push_back(second->SendRequest(line));
    }
    done = true;
  });
  const bool returned = loop_.RunUntil([&] { return done.load(); });
  sender.join();
  ASSERT_TRUE(returned);
  EXPECT_EQ(lines, (std::vector<std::string>{"status", "show", "level 60"}));
  using Fate = RequestReply::Fate;
  EXPECT_EQ(answers, (std::vector<RequestReply>{{Fate::kAnswered, "ok\nheard status\n"},
                                                {Fate::kAnswered, "ok\nheard show\n"},
                                                {Fate::kAnswered, "ok\nheard level 60\n"}}));
}

// Bytes from another process of this user are framed strictly: a line too long, or bytes that
// never end a line, reach nobody; the connection is closed without an answer.
TEST_F(InstanceGuardTest, RequestsOutOfBoundsReachNobody) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  int calls = 0;
  first->Listen([&](std::string_view) {
    ++calls;
    return std::string("ok\n");
  });
  const std::string sent[] = {
      std::string(kMaxRequestBytes + 1, 'a') + "\n",  // a byte too long before its end
      std::string(kMaxRequestBytes + 1, 'a'),         // no end within the bound
      "show",                                         // cut short before its end
      std::string("\xED\x07\x00\x00", 4),             // the bytes of a window message
  };
  for (const std::string& bytes : sent) {
    std::atomic<bool> closed = false;
    std::string answer;
    std::thread sender([&] {
      UniqueFd fd = ConnectAndSend(first->Paths().socket, bytes);
      ASSERT_TRUE(fd);
      ::shutdown(fd.Get(), SHUT_WR);  // the sender is done: a cut request is all there is
      char buffer[64];
      ssize_t got;
      while ((got = ::recv(fd.Get(), buffer, sizeof buffer, 0)) > 0) answer.append(buffer, got);
      closed = true;
    });
    const bool ended = loop_.RunUntil([&] { return closed.load(); });
    sender.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(answer, "");
  }
  EXPECT_EQ(calls, 0);
}

// A handler may run the event loop itself, as a box that waits for the user does, while its
// sender hangs up. The connection is finished with before the handler runs: it is not read
// again, the handler runs once, and the next start is answered as ever.
TEST_F(InstanceGuardTest, AHandlerThatRunsTheEventLoopIsNotReadIntoAgain) {
  for (const std::string bytes : {"level 45\n", "show\n"}) {
    SCOPED_TRACE(bytes);
    auto first = MakeGuard();
    ASSERT_TRUE(first->TryBecomeFirst());
    std::atomic<bool> hung_up = false;
    int calls = 0;
    const auto run_loop_until_hung_up = [&] {
      if (++calls > 1) return;
      loop_.RunUntil([&] { return hung_up.load(); });
      loop_.RunOnce(50ms);  // the hang-up is there to be read now
    };
    first->Listen([&](std::string_view) {
      run_loop_until_hung_up();
      return std::string("ok\n");
    });

    std::thread sender([&] {
      UniqueFd fd = ConnectAndSend(first->Paths().socket, bytes);
      ASSERT_TRUE(fd);
      fd.Reset();  // gone before the answer, as a sender that gave up
      hung_up = true;
    });
    const bool handled = loop_.RunUntil([&] { return calls == 1 && hung_up.load(); });
    sender.join();
    ASSERT_TRUE(handled);
    loop_.RunOnce(50ms);
    EXPECT_EQ(calls, 1);

    RequestReply reply;
    std::atomic<bool> answered = false;
    std::thread next([&] {
      reply = MakeGuard()->SendRequest("status");
      answered = true;
    });
    EXPECT_TRUE(loop_.RunUntil([&] { return answered.load(); }));
    next.join();
    EXPECT_EQ(reply, (RequestReply{RequestReply::Fate::kAnswered, "ok\n"}));
  }
}

TEST_F(InstanceGuardTest, AFirstInstanceThatNeverAnswersReleasesTheSender) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  first->Listen(count_request_);

  // No event loop runs here, as in a first instance that hangs; the send still returns.
  EXPECT_EQ(MakeGuard(200ms)->SendRequest("show").fate, RequestReply::Fate::kNoAnswer);
  EXPECT_EQ(requests_, 0);
}

// Only a first instance that takes no connection is one that nobody listens for; one that took
// the request and is too busy to answer within the wait is alive, and said to be.
TEST_F(InstanceGuardTest, ARequestTellsNobodyListeningFromNoAnswer) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  auto second = MakeGuard(200ms);
  ASSERT_FALSE(second->TryBecomeFirst());
  EXPECT_EQ(second->SendRequest("status").fate, RequestReply::Fate::kNobodyListening);

  first->Listen(count_request_);
  // No event loop runs here, as in a first instance that is busy elsewhere.
  EXPECT_EQ(second->SendRequest("status").fate, RequestReply::Fate::kNoAnswer);
  // Busy for long, it takes no connection at all once its backlog is full.
  std::vector<UniqueFd> waiting;
  for (int i = 0; i < 100; ++i) {
    UniqueFd fd = ConnectToLocalSocket(first->Paths().socket, std::chrono::steady_clock::now());
    if (!fd) break;
    waiting.push_back(std::move(fd));
  }
  ASSERT_LT(waiting.size(), 100u) << "the backlog never filled";
  EXPECT_EQ(second->SendRequest("status").fate, RequestReply::Fate::kNoAnswer);
  waiting.clear();
  first.reset();
  EXPECT_EQ(second->SendRequest("status").fate, RequestReply::Fate::kNobodyListening);
}

TEST_F(InstanceGuardTest, AStartBeforeTheFirstListensGoesNowhere) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  EXPECT_EQ(MakeGuard()->SendRequest("show").fate, RequestReply::Fate::kNobodyListening);

  first->Listen(count_request_);
  loop_.RunOnce();
  EXPECT_EQ(requests_, 0);
}

TEST_F(InstanceGuardTest, ASecondInstanceNeverTakesOverTheSocket) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  first->Listen(count_request_);
  auto second = MakeGuard();
  ASSERT_FALSE(second->TryBecomeFirst());
  int second_requests = 0;
  second->Listen([&](std::string_view) {
    ++second_requests;
    return std::string("ok\n");
  });

  EXPECT_EQ(SendFrom(*MakeGuard()).fate, RequestReply::Fate::kAnswered);
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(second_requests, 0);
}

TEST_F(InstanceGuardTest, AnotherNameIsAnotherProgram) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  first->Listen(count_request_);

  const InstanceIdentity other_name{"another-program", kInstanceIdentity.show_panel_message,
                                    kInstanceIdentity.show_panel_request};
  EXPECT_TRUE(MakeGuard(200ms, other_name)->TryBecomeFirst());
  EXPECT_EQ(requests_, 0);
}

TEST_F(InstanceGuardTest, SocketLeftByACrashIsRemovedByTheNextFirst) {
  const auto folder = runtime_.Path() / "tavimora";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  auto guard = MakeGuard();
  std::error_code error;
  ListenOnLocalSocket(guard->Paths().socket, error).Reset();
  ASSERT_TRUE(std::filesystem::exists(guard->Paths().socket)) << error.message();

  ASSERT_TRUE(guard->TryBecomeFirst());
  EXPECT_FALSE(std::filesystem::exists(guard->Paths().socket));
}

TEST_F(InstanceGuardTest, AnUnusableFolderGivesWayToTheFallbackAndStillOnlyOneRuns) {
  const auto elsewhere = runtime_.Path() / "elsewhere";
  struct Case {
    const char* name;
    bool needs_permissions;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"a file", false, [&] { testing_support::WriteText(Primary(), ""); }},
      {"a symlink", false,
       [&] {
         std::filesystem::create_directory(elsewhere);
         std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_all);
         std::filesystem::create_directory_symlink(elsewhere, Primary());
       }},
      {"a read-only runtime folder", true,
       [&] { std::filesystem::permissions(runtime_.Path(), std::filesystem::perms(0500)); }},
  };
  for (const auto& c : cases) {
    if (c.needs_permissions && ::getuid() == 0) continue;  // permissions do not stop root
    SCOPED_TRACE(c.name);
    std::filesystem::permissions(runtime_.Path(), std::filesystem::perms::owner_all);
    std::filesystem::remove_all(Primary());
    std::filesystem::remove_all(elsewhere);
    warnings_.clear();
    requests_ = 0;
    c.spoil();

    auto first = MakeGuard();
    ASSERT_TRUE(first->TryBecomeFirst());
    first->Listen(count_request_);
    EXPECT_EQ(first->Paths().socket.parent_path(), Fallback());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(Primary().string()), std::string::npos) << warnings_[0];
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "{3221377921-9F67-42e7-BE3F-73F10788a5}.lock"))
        << "the lock went through the symlink";

    auto second = MakeGuard();
    EXPECT_FALSE(second->TryBecomeFirst()) << "two copies would dim the screen twice";
    SendFrom(*second);
    EXPECT_EQ(requests_, 1);
  }
  std::filesystem::permissions(runtime_.Path(), std::filesystem::perms::owner_all);
}

TEST_F(InstanceGuardTest, AFolderMendedAfterTheFirstFellBackStillLeadsToTheFirst) {
  testing_support::WriteText(Primary(), "");
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  first->Listen(count_request_);

  std::filesystem::remove(Primary());
  auto second = MakeGuard();
  EXPECT_FALSE(second->TryBecomeFirst());
  SendFrom(*second);
  EXPECT_EQ(requests_, 1);

  first.reset();
  EXPECT_TRUE(MakeGuard()->TryBecomeFirst()) << "the mended folder serves once the first ends";
}

TEST_F(InstanceGuardTest, WithoutAnyUsableFolderTheStartEndsAndSaysWhy) {
  testing_support::WriteText(Primary(), "");
  testing_support::WriteText(Fallback(), "");
  auto guard = MakeGuard();
  EXPECT_FALSE(guard->TryBecomeFirst());
  // Nobody listens: returns at once.
  EXPECT_EQ(guard->SendRequest("show").fate, RequestReply::Fate::kNobodyListening);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("this copy ends"), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find(Fallback().string()), std::string::npos) << warnings_[0];
}

}  // namespace
}  // namespace tavimora::linux_platform
