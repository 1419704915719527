#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/linux/read_watch.h"
#include "platform/linux/x11_connection.h"

namespace tavimora::linux_platform {

// Starts notices of something that may have put other ramps on the displays, such as the
// machine waking from sleep, calling `changed` at each; they last as long as the handle.
using StartChangeNotices = std::function<std::shared_ptr<void>(std::function<void()> changed)>;

// The gamma curves of every active CRTC through X11 RandR, the primary output's first; a
// display's id is its CRTC. The connection to the X server is opened at the first call that
// needs it, not before: a program shows its window first and touches the screens' ramps
// right after. The CRTCs are looked up once and again after RandR tells of a changed monitor
// setup, so that an upload costs no round trip. The server's refusal of an upload therefore
// comes known at a later call, which then looks the CRTCs up afresh; the filter tells of it,
// since it reads every ramp back.
class X11DisplayGamma : public DisplayGamma, private X11Connection::Listener {
 public:
  // On the program's shared connection, which must outlive it. Without a usable server every
  // read and set fails. Where the connection is read by the event loop, changed monitor setups
  // are told as they happen; otherwise they are only found at the next call.
  // `other_changes` are started together with that listening, once a change handler is set
  // and the connection is open.
  X11DisplayGamma(X11Connection& connection, DebugOutput& debug,
                  StartChangeNotices other_changes = {});
  // On a connection of its own to $DISPLAY, read by `watch` if given: for tools and tests.
  explicit X11DisplayGamma(DebugOutput& debug, WatchReadable watch = {},
                           StartChangeNotices other_changes = {});
  ~X11DisplayGamma() override;
  X11DisplayGamma(const X11DisplayGamma&) = delete;
  X11DisplayGamma& operator=(const X11DisplayGamma&) = delete;

  std::vector<DisplayId> Displays() override;
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  // The X server drops the requests of a client that has gone before it read them.
  void FinishUploads() override;
  void SetChangeHandler(std::function<void()> changed) override;
  // The name of the first output the CRTC drives ("DP-1").
  std::string NameOf(DisplayId display) override;

  // Opens the connection if that has not been tried yet; whether there is one.
  bool Connected() { return Open() != nullptr; }
  // How many requests went to the X server so far: what a benchmark counts round trips by.
  unsigned long RequestsSent() const;

 private:
  struct Crtcs;
  class CrtcCall;
  X11DisplayGamma(std::unique_ptr<X11Connection> own, X11Connection* shared, DebugOutput& debug,
                  StartChangeNotices other_changes);
  Crtcs* Open();
  void StartListening();
  // Tells the change handler that the displays may show other ramps now: the monitor setup
  // changed, or the machine woke from sleep and drivers put their own ramps back.
  void TellChange();
  // Reads what has already arrived, without asking the server.
  void ReadArrivedEvents();

  void Note(XEvent& event) override;
  void Tell() override;
  bool Listened() const override;

  std::unique_ptr<X11Connection> own_connection_;
  X11Connection& x_;
  bool open_tried_ = false;
  std::unique_ptr<Crtcs> crtcs_;
  bool change_noted_ = false;
  DebugOutput& debug_;
  StartChangeNotices other_changes_;
  std::function<void()> changed_;
  std::shared_ptr<void> other_notices_;
};

}  // namespace tavimora::linux_platform
