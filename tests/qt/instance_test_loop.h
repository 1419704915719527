#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>
#include <memory>

namespace tavimora::qt::testing_support {

// A Qt application for the length of a test, unless the test program already made one.
class QtAppForTest {
 public:
  QtAppForTest() {
    if (QCoreApplication::instance() == nullptr) {
      app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
  }

 private:
  int argc_ = 1;
  char name_[16] = "tavimora_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> app_;
};

// Runs the event loop until `done` says so; false if it did not within a generous bound,
// which only keeps a broken test from hanging.
inline bool RunEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer bound(10'000);
  while (!done()) {
    if (bound.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

}  // namespace tavimora::qt::testing_support
