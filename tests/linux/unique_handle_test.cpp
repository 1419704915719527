#include "platform/linux/unique_handle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/linux/unique_fd.h"

namespace tavimora::linux_platform {
namespace {

// Handles are small numbers here, and 0 holds nothing; each one given back is noted.
std::vector<int> freed;
struct Counted {
  using Handle = int;
  static constexpr Handle kNone = 0;
  static void Free(Handle handle) { freed.push_back(handle); }
};
using CountedHandle = UniqueHandle<Counted>;

// Each handle goes back exactly once, by whoever holds it last.
TEST(UniqueHandle, EachHandleIsGivenBackOnceByItsLastOwner) {
  freed.clear();
  {
    CountedHandle first(1);
    CountedHandle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), 1);
    CountedHandle third(3);
    third = std::move(second);  // 3 goes back now
    EXPECT_EQ(freed, std::vector<int>{3});
    third.Reset(4);        // 1 goes back now
    *third.Receive() = 5;  // 4 goes back before the call fills it
    EXPECT_EQ(freed, (std::vector<int>{3, 1, 4}));
    CountedHandle kept(6);
    EXPECT_EQ(kept.Release(), 6);  // the caller's now
    CountedHandle nothing;
    nothing.Reset();  // nothing to give back
  }
  EXPECT_EQ(freed, (std::vector<int>{3, 1, 4, 5}));
}

TEST(UniqueHandle, AFileDescriptorIsClosedWhenItGoes) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  { const UniqueFd read_end(ends[0]); }
  UniqueFd write_end(ends[1]);
  EXPECT_EQ(::fcntl(ends[0], F_GETFD), -1) << "still open";
  EXPECT_NE(::fcntl(ends[1], F_GETFD), -1);
  EXPECT_FALSE(UniqueFd());
}

}  // namespace
}  // namespace tavimora::linux_platform
