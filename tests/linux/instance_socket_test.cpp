/*
 * Tests the local-socket channel one instance uses to reach another: ListenOnLocalSocket makes the
 * listening socket file, SendRequestLine connects, sends one line and waits for the reply, and
 * AcceptFromCurrentUser takes only connections from this user. Each test gets its own temporary
 * folder with a socket path inside it. The fixture's Listen helper opens the listener and fails
 * the test with the error's message if it cannot. The cases cover the file's mode and size limit,
 * each fate a sender can report, the bounds on request and answer size, and the peer check.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "linux/temp_folder.h"
#include "platform/linux/instance_request_sender.h"
#include "platform/linux/local_socket.h"

namespace tavimora::linux_platform {
namespace {

using namespace std::chrono_literals;
using testing_support::TempFolder;
using testing_support::WriteText;

// Long enough for a loaded machine, short enough for a test that must see a sender give up.
constexpr auto kShortWait = 200ms;
// Bounds the waits that should succeed, so reaching it means the test fails rather than hangs.
constexpr auto kGenerousWait = 10s;
using Fate = RequestReply::Fate;

Deadline In(std::chrono::milliseconds wait) {
  return std::chrono::steady_clock::now() + wait;
}

// True only if poll reports the descriptor readable within kGenerousWait; a timeout or error gives
// false, so the listener thread ends instead of blocking forever.
bool WaitReadable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, MillisecondsUntil(In(kGenerousWait))) == 1;
}

class InstanceSocketTest : public ::testing::Test {
 protected:
  UniqueFd Listen() {
    std::error_code error;
    UniqueFd fd = ListenOnLocalSocket(socket_, error);
    EXPECT_TRUE(fd) << error.message();
    return fd;
  }

  TempFolder folder_;
  // Declared after folder_ because members are initialised in declaration order, and this one
  // reads folder_.
  std::filesystem::path socket_ = folder_.Path() / "name.socket";
};

// A regular file sits at the socket path before listening, and the listener must replace it with a
// socket of mode 0600.
TEST_F(InstanceSocketTest, ListeningSocketIsOwnerOnlyAndReplacesALeftOverFile) {
  WriteText(socket_, "left over by a crash");
  const UniqueFd listening = Listen();

  struct stat info {};
  ASSERT_EQ(::lstat(socket_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(InstanceSocketTest, PathTooLongForASocketAddressIsRefused) {
  std::error_code error;
  // The folder path plus 120 characters cannot fit the 108-byte sun_path of a Linux socket
  // address.
  EXPECT_FALSE(ListenOnLocalSocket(folder_.Path() / std::string(120, 'x'), error));
  EXPECT_EQ(error, std::errc::filename_too_long);
}

TEST_F(InstanceSocketTest, SenderReturnsAtOnceWhenNobodyListens) {
  EXPECT_EQ(SendRequestLine(socket_, "show", kGenerousWait).fate, Fate::kNobodyListening);

  // A socket file whose listener is gone, as after a crash.
  Listen().Reset();
  // Reset closes the listener but leaves its file, so the connect is refused and the sender still
  // reports kNobodyListening.
  ASSERT_TRUE(std::filesystem::exists(socket_));
  EXPECT_EQ(SendRequestLine(socket_, "show", kGenerousWait).fate, Fate::kNobodyListening);
}

TEST_F(InstanceSocketTest, SenderGivesUpOnAListenerThatNeverAnswers) {
  const UniqueFd listening = Listen();  // never accepts, like a first instance that hangs
  EXPECT_EQ(SendRequestLine(socket_, "show", kShortWait).fate, Fate::kNoAnswer);
}

// The line goes out with its end; whatever comes back until the hang-up is the answer, within
// the channel's bound.
TEST_F(InstanceSocketTest, SenderReturnsWhatTheListenerAnswered) {
  struct Case {
    const char* listener;
    std::string answer;
    RequestReply reply;
  };
  const Case cases[] = {
      {"answers ok", "ok\n", {Fate::kAnswered, "ok\n"}},
      {"answers at the bound",
       std::string(kMaxAnswerBytes, 'a'),
       {Fate::kAnswered, std::string(kMaxAnswerBytes, 'a')}},
      {"answers a byte past the bound",
       std::string(kMaxAnswerBytes + 1, 'a'),
       {Fate::kNoAnswer, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listener);
    const UniqueFd listening = Listen();
    std::string request;
    // Reads until the request ends with a newline, sends the case's answer, then closes the peer
    // at scope exit; that hang-up is what ends the sender's reading.
    std::thread listener([&] {
      if (!WaitReadable(listening.Get())) return;
      const UniqueFd peer = AcceptFromCurrentUser(listening.Get());
      char bytes[64];
      while (!request.ends_with('\n') && WaitReadable(peer.Get())) {
        const ssize_t got = ::recv(peer.Get(), bytes, sizeof bytes, 0);
        if (got <= 0) break;
        request.append(bytes, static_cast<std::size_t>(got));
      }
      ::send(peer.Get(), c.answer.data(), c.answer.size(), MSG_NOSIGNAL);
    });
    EXPECT_EQ(SendRequestLine(socket_, "show", kGenerousWait), c.reply);
    listener.join();
    EXPECT_EQ(request, "show\n");
  }
}

// A line the first would not read is not sent at all.
TEST_F(InstanceSocketTest, SenderSendsOnlyALineWithinTheBound) {
  const UniqueFd listening = Listen();  // would take the connection, if one came
  // A line past kMaxRequestBytes and a line with a newline inside are both refused before any
  // connection is made.
  for (const std::string line : {std::string(kMaxRequestBytes + 1, 'a'), std::string("on\noff")}) {
    EXPECT_EQ(SendRequestLine(socket_, line, kGenerousWait).fate, Fate::kNobodyListening) << line;
  }
  EXPECT_FALSE(AcceptFromCurrentUser(listening.Get())) << "a connection came";
}

TEST_F(InstanceSocketTest, ConnectionsOfOtherUsersAreDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "connecting as another user needs root";
  const UniqueFd listening = Listen();
  // Open the way for the other user, so that only the peer check stands in it.
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(socket_.c_str(), 0666), 0);

  const pid_t stranger = ::fork();
  if (stranger == 0) {
    // Exit code 2 means the child could not change user, 1 that it could not connect.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(ConnectToLocalSocket(socket_, In(kGenerousWait)) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(stranger, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the stranger could not connect";
  const UniqueFd own = ConnectToLocalSocket(socket_, In(kGenerousWait));
  ASSERT_TRUE(own);

  // The stranger's connection was queued first, yet the one accepted here is the test's own, as
  // the peer's pid shows.
  const UniqueFd accepted = AcceptFromCurrentUser(listening.Get());
  ASSERT_TRUE(accepted);
  ucred peer{};
  socklen_t size = sizeof peer;
  ASSERT_EQ(::getsockopt(accepted.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size), 0);
  EXPECT_EQ(peer.pid, ::getpid());
  EXPECT_FALSE(AcceptFromCurrentUser(listening.Get())) << "the stranger's connection is left";
}

}  // namespace
}  // namespace tavimora::linux_platform
