/*
 * Checks SessionBusAddress over a table of environments. Each case builds a fresh temporary
 * runtime folder and puts a socket, a plain file or nothing at its "bus" path. It then sets or
 * clears DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR, and compares the result with the expected
 * text, where "<tmp>" is replaced by the folder's path. BusSocket holds a bound Unix socket for
 * the length of one case.
 */
#include "platform/linux/session_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "linux/temp_folder.h"

namespace tavimora::linux_platform {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteText;

// A listening socket at `path`, as the user's bus keeps one, for as long as it lives.
class BusSocket {
 public:
  explicit BusSocket(const std::filesystem::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size; copying one byte less than it keeps the last byte zero from the
    // value-initialised address, so a long path is cut rather than overrun.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    // bind creates the socket file at the path, which is what SessionBusAddress looks for; listen
    // is never called.
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  }
  ~BusSocket() { ::close(fd_); }
  BusSocket(const BusSocket&) = delete;
  BusSocket& operator=(const BusSocket&) = delete;

 private:
  int fd_;
};

enum class AtBus { kNothing, kOwnSocket, kOtherUsersSocket, kPlainFile };

struct BusCase {
  const char* situation;
  std::optional<std::string> named;  // $DBUS_SESSION_BUS_ADDRESS
  bool runtime_dir_set;
  const char* runtime_subfolder;  // within the temporary folder
  AtBus at_bus;
  const char* expected;  // "<tmp>" stands for the temporary folder, whose name is plain
};

TEST(SessionBusAddress, NamedBusElseTheUsersOwnSocketElseNone) {
  // In the escaped case the space becomes %20 and the comma %2c, while the letters, digits and
  // slashes stay as they are.
  const BusCase cases[] = {
      {"a named bus is used as named", "unix:path=/elsewhere", true, "run", AtBus::kOwnSocket,
       "unix:path=/elsewhere"},
      {"unnamed, the user's socket is used", std::nullopt, true, "run", AtBus::kOwnSocket,
       "unix:path=<tmp>/run/bus"},
      {"an empty name counts as none", "", true, "run", AtBus::kOwnSocket,
       "unix:path=<tmp>/run/bus"},
      {"a folder name outside the plain bytes is escaped", std::nullopt, true, "my run,1",
       AtBus::kOwnSocket, "unix:path=<tmp>/my%20run%2c1/bus"},
      {"unnamed and no socket: no bus", std::nullopt, true, "run", AtBus::kNothing, "disabled:"},
      {"a plain file is no bus", std::nullopt, true, "run", AtBus::kPlainFile, "disabled:"},
      {"another user's socket is not ours", std::nullopt, true, "run", AtBus::kOtherUsersSocket,
       "disabled:"},
      {"no runtime folder: no bus", std::nullopt, false, "run", AtBus::kOwnSocket, "disabled:"},
  };
  for (const BusCase& c : cases) {
    SCOPED_TRACE(c.situation);
    // Handing the socket to another uid needs chown, which only root may do, so that case is
    // skipped otherwise.
    if (c.at_bus == AtBus::kOtherUsersSocket && ::geteuid() != 0) continue;  // needs chown
    TempFolder folder;
    const std::filesystem::path runtime = folder.Path() / c.runtime_subfolder;
    std::filesystem::create_directory(runtime);
    const std::filesystem::path bus = runtime / "bus";
    std::optional<BusSocket> socket;
    // Held in an optional so the socket exists only in the cases that need one, and is closed at
    // the end of the iteration after SessionBusAddress ran.
    if (c.at_bus == AtBus::kOwnSocket || c.at_bus == AtBus::kOtherUsersSocket) socket.emplace(bus);
    if (c.at_bus == AtBus::kOtherUsersSocket) {
      // Gives the socket file to a uid other than the test's, so it is present but not the user's
      // own.
      ASSERT_EQ(::chown(bus.c_str(), 65534, 65534), 0);
    }
    if (c.at_bus == AtBus::kPlainFile) WriteText(bus, "");
    ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", c.named);
    // With runtime_dir_set false the variable is removed, even though the folder and socket exist.
    ScopedEnv runtime_dir("XDG_RUNTIME_DIR",
                          c.runtime_dir_set ? std::optional(runtime.string()) : std::nullopt);

    std::string expected = c.expected;
    if (const auto at = expected.find("<tmp>"); at != std::string::npos) {
      // 5 is the length of "<tmp>", so exactly the placeholder is replaced.
      expected.replace(at, 5, folder.Path().string());
    }
    EXPECT_EQ(SessionBusAddress(), expected);
  }
}

}  // namespace
}  // namespace tavimora::linux_platform
