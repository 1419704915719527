#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/say_once.h"

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace tavimora::qt {

// The gamma curves of every active CRTC through GNOME's display configuration service on the
// session bus, the primary monitor's first; a display's id is its CRTC. Unlike a wlroots
// compositor, GNOME keeps a ramp set this way after the program ends, and its own colour
// manager (night light, colour profiles) writes the ramps again on its updates: the filter's
// kept capture and its read-back check answer both, as on X11.
//
// The service is another process, which may be slow or stuck; the interface thread never
// waits for it. Every call is asynchronous with a time limit, and the calls read and set a
// copy of each CRTC's curves: a read answers from the copy and asks the service again, a set
// changes the copy and goes to the service, at most one call per CRTC at a time (the newest
// curves wait for it). The CRTCs come once the service has told them and their curves; a
// change of monitors is told once their curves are read again. Curves that the service
// shows other than those set last are told as a change, once per run of them; a call that
// fails or finds no answer is written once per run of failures, and the CRTCs and the
// configuration's serial are looked up again. Each CRTC keeps its curves as first read at
// their own length, and every ramp is laid along them, so that its own ramp gives its own
// curves back exactly.
class MutterDisplayGamma : public QObject, public DisplayGamma {
  Q_OBJECT

 public:
  // Starts looking up the CRTCs.
  explicit MutterDisplayGamma(DebugOutput& debug);

  std::vector<DisplayId> Displays() override;
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  // Waits for the curves set so far, each call no longer than its time limit.
  void FinishUploads() override;
  void SetChangeHandler(std::function<void()> changed) override;
  // The name of the first output on the CRTC ("DP-1").
  std::string NameOf(DisplayId display) override;

 private slots:
  void MonitorsChanged();

 private:
  struct Curves {
    std::vector<std::uint16_t> red, green, blue;
    bool operator==(const Curves&) const = default;
  };
  struct Crtc {
    std::uint32_t id = 0;
    std::optional<Curves> own;  // as first read, at their own length
    Curves shown;               // as read last, or as set since
    bool current = false;       // read since the CRTCs were last looked up
    QDBusPendingCallWatcher* in_flight = nullptr;
    bool setting = false;          // the call in flight sets curves
    std::optional<Curves> queued;  // to set once the call in flight is answered
    bool read_wanted = false;      // to read once the call in flight is answered
    SayOnce difference_told;       // since the service last showed the curves set
  };

  template <typename Answered>
  QDBusPendingCallWatcher* Ask(const QString& method, const QList<QVariant>& arguments,
                               Answered answered);
  void LookUp();
  void TakeResources(const QDBusMessage& reply);
  void SendRead(Crtc& crtc);
  void SendSet(Crtc& crtc, Curves curves);
  void SendNext(Crtc& crtc);
  void CurvesRead(std::uint32_t id, std::uint32_t serial, const QDBusMessage& reply);
  void CurvesSet(std::uint32_t id, std::uint32_t serial, const QDBusMessage& reply);
  // Whether `curves` are news to tell: other than those set last, the first of a run.
  bool TakeShown(Crtc& crtc, Curves curves);
  void CallFailed(std::uint32_t serial, const QDBusMessage& reply);
  // Writes the failure, once per run of them.
  void TellFailure(const QDBusMessage& reply);
  void TellChangeOnceRead();
  Crtc* Find(DisplayId display);

  DebugOutput& debug_;
  bool stale_ = true;
  bool looking_up_ = false;
  bool look_again_ = false;
  bool tell_once_read_ = false;
  SayOnce failure_told_;
  std::optional<std::uint32_t> serial_;
  std::vector<Crtc> crtcs_;
  std::map<std::uint32_t, std::string> names_;  // of the first output on each CRTC
  std::function<void()> changed_;
  bool listening_ = false;
};

}  // namespace tavimora::qt
