/*
 * Owns the shared X display, which Open connects once, and hands events read from it to the
 * registered listeners in two steps: Note during any read, Tell later from the event loop. Reads
 * happen inside a Call, a scope object whose end settles late-answered requests, drains Xlib's
 * queue and wakes the loop through an eventfd, or from the socket watch, which tells directly
 * afterwards. noted_ and tell_pending_ keep the eventfd from being written again before the loop
 * has told. Requests marked by ExpectLateAnswer are tracked as a range of serials until the server
 * has processed the last one or a Call's error trap catches a failure.
 */
#include "platform/linux/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/linux/xrandr_handles.h"

namespace tavimora::linux_platform {

X11Connection::Call::Call(X11Connection& connection)
    : connection_(connection),
      late_errors_(connection.display_, X11ErrorTrap::FromRequest{connection.FirstUnsettled()}) {}

// Late answers are settled while late_errors_ still traps, since that member ends only after this
// body; the queue is drained before TellLater so that events it notes are included.
X11Connection::Call::~Call() {
  X11Connection& x = connection_;
  x.SettleLateAnswers(late_errors_);
  // Nothing of Xlib's queue stays where no readable socket would tell of it.
  x.ReadEvents(QueuedAlready);
  if (told_later_) x.TellLater();
}

X11Connection::X11Connection(WatchReadable watch) : watch_(std::move(watch)) {}

X11Connection::~X11Connection() {
  socket_watch_.reset();
  told_later_watch_.reset();
  if (display_) CloseX11Display(display_);
}

Display* X11Connection::Open() {
  // Only one attempt: with no server, every later call returns nullptr without retrying.
  if (open_tried_) return display_;
  open_tried_ = true;
  display_ = XOpenDisplay(nullptr);
  if (!display_) return nullptr;
  OpenWatches();
  {
    Call call(*this);
    // A copy of the list is walked, since an Opened call may add or remove listeners.
    const auto listeners = listeners_;
    for (Listener* listener : listeners) listener->Opened();
    // What the listeners learnt on opening is told as the events are.
    noted_ = true;
    XFlush(display_);  // the events chosen; the flush reads what has come, errors included
  }
  UpdateReading();
  return display_;
}

void X11Connection::TellLater() {
  // Writes only when something was noted, no wake is already waiting and the eventfd exists; a
  // failed write leaves tell_pending_ false, so the next call tries again.
  if (!noted_ || tell_pending_ || !told_later_) return;
  const std::uint64_t one = 1;
  tell_pending_ = write(told_later_.Get(), &one, sizeof one) == sizeof one;
}

void X11Connection::OpenWatches() {
  if (!watch_) return;
  told_later_ = UniqueFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (told_later_) told_later_watch_ = watch_(told_later_.Get(), [this] { OnToldLater(); });
}

int X11Connection::RandrEventBase() {
  // The answer, -1 included, is cached; -2 means not yet asked.
  if (randr_event_base_ == -2) randr_event_base_ = Randr13EventBase(display_);
  return randr_event_base_;
}

void X11Connection::Add(Listener& listener) {
  listeners_.push_back(&listener);
}

void X11Connection::Remove(Listener& listener) {
  std::erase(listeners_, &listener);
  UpdateReading();
}

void X11Connection::UpdateReading() {
  if (!display_ || !watch_) return;
  // The socket watch is created the first time it is wanted and afterwards only enabled or
  // disabled.
  const bool wanted = std::ranges::any_of(listeners_, [](Listener* l) { return l->Listened(); });
  if (socket_watch_) {
    socket_watch_->SetEnabled(wanted);
  } else if (wanted) {
    socket_watch_ = watch_(ConnectionNumber(display_), [this] { OnReadable(); });
  }
}

void X11Connection::ReadEvents(int mode) {
  while (XEventsQueued(display_, mode) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // Keeps Xlib's idea of the screen current, as every event read on a RandR client's
    // connection must pass through it.
    if (randr_event_base_ >= 0) XRRUpdateConfiguration(&event);
    noted_ = true;
    // Each event goes only to listeners still registered at that moment, since a Note may remove
    // one.
    const auto listeners = listeners_;
    for (Listener* listener : listeners) {
      if (std::ranges::find(listeners_, listener) != listeners_.end()) listener->Note(event);
    }
  }
}

void X11Connection::OnReadable() {
  {
    Call call(*this);
    call.told_later_ = false;  // told right below
    ReadEvents(QueuedAfterReading);
  }
  // Runs after the Call's destructor, so events read by its queue drain are told as well.
  TellAll();
}

void X11Connection::OnToldLater() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read_bytes = read(told_later_.Get(), &count, sizeof count);
  // Cleared before telling, so that a Note during a listener's Tell can wake the loop again.
  tell_pending_ = false;
  TellAll();
}

void X11Connection::TellAll() {
  // Nothing noted makes this do nothing; noted_ is cleared before the listeners run, so notes made
  // during a Tell wait for the next round.
  if (!std::exchange(noted_, false)) return;
  const auto listeners = listeners_;  // a listener's listeners may end another one
  for (Listener* listener : listeners) {
    if (std::ranges::find(listeners_, listener) != listeners_.end()) listener->Tell();
  }
}

void X11Connection::ExpectLateAnswer() {
  // first_late_ stays at the oldest unsettled serial, so several late requests in a row widen one
  // range.
  last_late_ = NextRequest(display_);
  if (first_late_ == 0) first_late_ = last_late_;
}

bool X11Connection::Call::TakeLateError() {
  connection_.SettleLateAnswers(late_errors_);
  return std::exchange(connection_.late_error_, false);
}

unsigned long X11Connection::FirstUnsettled() const {
  // With late requests pending, a Call's trap starts at the oldest of them and so also catches
  // their errors.
  return first_late_ != 0 ? first_late_ : NextRequest(display_);
}

void X11Connection::SettleLateAnswers(const X11ErrorTrap& late_errors) {
  if (first_late_ == 0) return;
  // Any error the trap caught is taken as the late requests', clearing the whole range; otherwise
  // the range clears only once the server has processed the last late serial.
  if (late_errors.Failed()) {
    late_error_ = true;
    first_late_ = 0;
  } else if (LastKnownRequestProcessed(display_) >= last_late_) {
    first_late_ = 0;
  }
}

}  // namespace tavimora::linux_platform
