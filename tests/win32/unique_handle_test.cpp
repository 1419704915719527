#include "platform/win32/unique_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tavimora::win32 {
namespace {

// A named mutex lives exactly as long as a handle to it is open: whether it can still be
// opened tells whether the owner gave its handle back.
class NamedMutex {
 public:
  NamedMutex() : name_(L"tavimora-handle-test-" + std::to_wstring(GetCurrentProcessId())) {}
  KernelHandle Create() const { return KernelHandle(CreateMutexW(nullptr, FALSE, name_.c_str())); }
  bool Exists() const { return bool(KernelHandle(OpenMutexW(SYNCHRONIZE, FALSE, name_.c_str()))); }

 private:
  std::wstring name_;
};

TEST(UniqueHandleTest, TheHandleGoesBackOnceWhenItsLastOwnerGoes) {
  const NamedMutex mutex;
  {
    KernelHandle first = mutex.Create();
    ASSERT_TRUE(first);
    KernelHandle moved = std::move(first);
    EXPECT_FALSE(first);
    KernelHandle assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(mutex.Exists()) << "a move hands the handle on, it does not close it";
  }
  EXPECT_FALSE(mutex.Exists());
}

TEST(UniqueHandleTest, ResetAndReceiveGiveBackWhatWasHeldAndReleaseKeepsItOpen) {
  const NamedMutex mutex;
  KernelHandle handle = mutex.Create();
  handle.reset();
  EXPECT_FALSE(mutex.Exists());

  handle = mutex.Create();
  *handle.Receive() = nullptr;  // as a call that hands out nothing
  EXPECT_FALSE(mutex.Exists());

  handle = mutex.Create();
  const HANDLE kept = handle.release();
  EXPECT_FALSE(handle);
  EXPECT_TRUE(mutex.Exists());
  CloseHandle(kept);
}

}  // namespace
}  // namespace tavimora::win32
