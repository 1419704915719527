#include "platform/linux/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "linux/temp_folder.h"
#include "platform/linux/instance_folder.h"

namespace tavimora::linux_platform {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;
using Outcome = InstanceLock::Outcome;

TEST(InstanceLockTest, OnlyOneHolderUntilItLetsGo) {
  TempFolder folder;
  const auto file = folder.Path() / "name.lock";
  auto first = std::make_unique<InstanceLock>();
  InstanceLock second;

  EXPECT_EQ(first->TryAcquire(file), Outcome::kAcquired);
  // Each object opens the file itself, so even in one process the second one is refused.
  EXPECT_EQ(second.TryAcquire(file), Outcome::kHeldElsewhere);

  first.reset();
  EXPECT_EQ(second.TryAcquire(file), Outcome::kAcquired);
}

// A child process that takes the lock and holds it until it is killed like a crash would.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& file) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      InstanceLock lock;
      const char held = lock.TryAcquire(file) == Outcome::kAcquired ? 1 : 0;
      (void)!::write(ready[1], &held, 1);
      if (held == 0) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    holds_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Kill(); }

  bool Holds() const { return holds_; }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

TEST(InstanceLockTest, AnotherProcessHoldsItUntilItCrashes) {
  TempFolder folder;
  const auto file = folder.Path() / "name.lock";
  LockHolder holder(file);
  ASSERT_TRUE(holder.Holds());

  InstanceLock lock;
  EXPECT_EQ(lock.TryAcquire(file), Outcome::kHeldElsewhere);

  // A killed process runs no cleanup; the system drops its lock all the same.
  holder.Kill();
  EXPECT_EQ(lock.TryAcquire(file), Outcome::kAcquired);
}

TEST(InstanceLockTest, MissingFolderIsAFailureWithItsReason) {
  TempFolder folder;
  InstanceLock lock;
  EXPECT_EQ(lock.TryAcquire(folder.Path() / "missing" / "name.lock"), Outcome::kFailed);
  EXPECT_EQ(lock.Error(), std::errc::no_such_file_or_directory);
}

TEST(InstanceFolderTest, RuntimeFolderOrPrivateTemporaryFolder) {
  const std::string own_tmp = "/tmp/tavimora-" + std::to_string(::getuid());
  struct Case {
    std::optional<std::string> runtime_dir;
    std::string folder;
  };
  const Case cases[] = {
      {"/run/user/1234", "/run/user/1234/tavimora"},
      {std::nullopt, own_tmp},
      {"relative/dir", own_tmp},  // not absolute, so not a runtime folder
  };
  for (const auto& c : cases) {
    ScopedEnv env("XDG_RUNTIME_DIR", c.runtime_dir);
    EXPECT_EQ(InstanceFolder(), c.folder) << c.runtime_dir.value_or("(unset)");
  }
}

}  // namespace
}  // namespace tavimora::linux_platform
