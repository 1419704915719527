#pragma once

#include <atomic>

namespace tavimora {

// Something to say once rather than on every try that meets it again: a failure that comes
// back on every call, a notice for the user. Said once per run, or, where the matter can go
// away, once again after Rearm() when it comes back. Any thread may ask: exactly one of them is
// told to say it.
class SayOnce {
 public:
  SayOnce() = default;
  // A copy has said what the original has (a screen's record copied with its flags).
  SayOnce(const SayOnce& other) : said_(other.Said()) {}
  SayOnce& operator=(const SayOnce& other) {
    said_.store(other.Said(), std::memory_order_relaxed);
    return *this;
  }

  // True the first time it is asked, and the first time after Rearm(): say it now.
  bool Now() { return !said_.exchange(true, std::memory_order_relaxed); }
  // The matter went away (the call worked again, the ramp was taken): its next time is said.
  void Rearm() { said_.store(false, std::memory_order_relaxed); }
  // Whether it has been said since it was last rearmed.
  bool Said() const { return said_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> said_ = false;
};

}  // namespace tavimora
