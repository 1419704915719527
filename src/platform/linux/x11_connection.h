#pragma once

#include <memory>
#include <vector>

#include "platform/linux/read_watch.h"
#include "platform/linux/unique_fd.h"
#include "platform/linux/x11_error_trap.h"

// Xlib's own names; its header stays out of this one, as its macros clash with ordinary names.
typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

namespace tavimora::linux_platform {

// The program's one X connection besides the toolkit's, shared by the display gamma, the
// desktop's watches and the global hotkeys. It is opened by the first call that needs it, so
// a program that shows its window first has touched the server only through the toolkit until
// then. Its users read one queue of events: whatever a user reads, in its own calls or from the
// event loop, is handed to every listener, and each one takes what concerns it.
//
// A listener only takes note during a read, since the read may happen while another user waits
// for a reply in the middle of its work; it tells its own listeners later, from the event loop
// and outside every call. One thread uses the connection.
class X11Connection {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // The connection has just opened: the events the listener needs are chosen now.
    virtual void Opened() {}
    // Takes note of an event read from the connection; tells nobody yet.
    virtual void Note(XEvent& event) = 0;
    // Tells what the events noted since the last call mean, from the event loop.
    virtual void Tell() = 0;
    // Whether the listener has somebody to tell: the event loop reads the connection only
    // while one has. A change is announced with UpdateReading().
    virtual bool Listened() const = 0;
  };

  // A user's call: claims the errors that requests sent earlier without a wait for their
  // answer bring now (see ExpectLateAnswer), and at its end hands on the events its replies
  // brought along, to be told from the event loop soon after.
  class Call {
   public:
    explicit Call(X11Connection& connection);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // Whether a request answered late has failed, as far as the server has answered so far;
    // each failure is told once.
    bool TakeLateError();

   private:
    friend class X11Connection;
    X11Connection& connection_;
    X11ErrorTrap late_errors_;
    bool told_later_ = true;
  };

  // With `watch`, the event loop reads the connection as soon as the server sends something
  // while a listener is listened to; without it, events are read only by the users' calls, and
  // nobody is told.
  explicit X11Connection(WatchReadable watch = {});
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  // The display, connected to $DISPLAY at the first call; nullptr when there is no server.
  // Every listener's Opened() runs inside the first call.
  Display* Open();
  bool IsOpen() const { return display_ != nullptr; }
  // Whether listeners can be told of events as they come: the event loop reads the connection.
  bool CanTell() const { return static_cast<bool>(watch_); }
  // The event base of RandR 1.3, the version that names the primary output, or -1 without
  // it; asked once. Needs an open connection.
  int RandrEventBase();

  // A listener is added before it is used and removed before it goes.
  void Add(Listener& listener);
  void Remove(Listener& listener);
  // Starts or stops the event loop's reading as the listeners' Listened() now say.
  void UpdateReading();

  // Hands every event queued (the socket read as the XEventsQueued `mode` says) to every
  // listener's Note. Inside a Call, or in an error trap of the caller's.
  void ReadEvents(int mode);

  // Marks the request about to be sent as one whose error is read later: by a later call or
  // by the event loop, whichever reads the socket first. A Call tells of it.
  void ExpectLateAnswer();

 private:
  void OpenWatches();
  void OnReadable();
  // Wakes the event loop to tell what was noted, unless it will already.
  void TellLater();
  void OnToldLater();
  void TellAll();
  // Settles the requests answered late once the server is known to have handled them, and
  // takes an error that `late_errors` caught as theirs.
  void SettleLateAnswers(const X11ErrorTrap& late_errors);
  unsigned long FirstUnsettled() const;

  WatchReadable watch_;
  bool open_tried_ = false;
  Display* display_ = nullptr;
  int randr_event_base_ = -2;  // -2 until asked
  std::vector<Listener*> listeners_;
  std::unique_ptr<ReadWatch> socket_watch_;
  // Events read by a call are told from the loop, which this wakes.
  UniqueFd told_later_;
  std::unique_ptr<ReadWatch> told_later_watch_;
  bool noted_ = false;         // events noted since the listeners were last told
  bool tell_pending_ = false;  // the loop has been woken to tell them
  // The serials of the first and the last request answered late whose answers are not known.
  unsigned long first_late_ = 0;
  unsigned long last_late_ = 0;
  bool late_error_ = false;
};

}  // namespace tavimora::linux_platform
