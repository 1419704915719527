/*
 * Wraps a QSocketNotifier on a file descriptor, calling the given function each time Qt's event
 * loop finds it readable while the watch is enabled.
 */
#include "platform/qt/qt_read_watch.h"

#include <QSocketNotifier>

namespace tavimora::qt {
namespace {

class SocketNotifierWatch : public linux_platform::ReadWatch {
 public:
  SocketNotifierWatch(int fd, std::function<void()> on_readable)
      : notifier_(fd, QSocketNotifier::Read), on_readable_(std::move(on_readable)) {
    // The notifier is a member, so this connection ends when the watch is destroyed.
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { on_readable_(); });
  }
  void SetEnabled(bool enabled) override { notifier_.setEnabled(enabled); }

 private:
  QSocketNotifier notifier_;
  std::function<void()> on_readable_;
};

}  // namespace

std::unique_ptr<linux_platform::ReadWatch> WatchReadable(int fd,
                                                         std::function<void()> on_readable) {
  return std::make_unique<SocketNotifierWatch>(fd, std::move(on_readable));
}

}  // namespace tavimora::qt
