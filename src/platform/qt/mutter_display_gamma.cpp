#include "platform/qt/mutter_display_gamma.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QList>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/linux/gamma_resampling.h"

namespace tavimora::qt {
namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.DisplayConfig");
const QString kPath = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
const QString kInterface = QStringLiteral("org.gnome.Mutter.DisplayConfig");
// A call the service has not answered within this counts as failed. Nothing waits for it: a
// slow service's answers are still taken up to then.
constexpr int kAnswerTimeoutMs = 10000;
// The longest curves taken from the service; real hardware keeps up to 4096 entries.
constexpr int kMaxCurveLength = 65536;
// The most CRTCs taken from the service; a graphics card drives a handful.
constexpr std::size_t kMaxCrtcs = 64;

// The CRTCs that show a mode, in the service's order, the CRTC of the primary monitor, and the
// name of the first output ("DP-1") on each CRTC that shows one.
struct Resources {
  std::uint32_t serial = 0;
  std::vector<std::uint32_t> active;
  std::optional<std::uint32_t> primary;
  std::map<std::uint32_t, std::string> names;
};
// A longer output name is no connector's: it is cut there.
constexpr qsizetype kLongestOutputName = 64;

// GetResources answers (u serial, a(uxiiiiiuaua{sv}) crtcs, a(uxiausauaua{sv}) outputs, ...).
std::optional<Resources> ReadResources(const QDBusMessage& reply) {
  const QList<QVariant> values = reply.arguments();
  if (reply.type() != QDBusMessage::ReplyMessage || values.size() < 3 ||
      !reply.signature().startsWith(QStringLiteral("ua(uxiiiiiuaua{sv})a(uxiausauaua{sv})"))) {
    return std::nullopt;
  }
  Resources resources;
  resources.serial = values[0].toUInt();
  const QDBusArgument crtcs = values[1].value<QDBusArgument>();
  crtcs.beginArray();
  while (!crtcs.atEnd()) {
    uint id = 0;
    qlonglong winsys = 0;
    int x = 0, y = 0, width = 0, height = 0, mode = -1;
    uint transform = 0;
    QList<uint> transforms;
    QVariantMap properties;
    crtcs.beginStructure();
    crtcs >> id >> winsys >> x >> y >> width >> height >> mode >> transform >> transforms >>
        properties;
    crtcs.endStructure();
    if (mode >= 0 && resources.active.size() < kMaxCrtcs) resources.active.push_back(id);
  }
  crtcs.endArray();
  const QDBusArgument outputs = values[2].value<QDBusArgument>();
  outputs.beginArray();
  while (!outputs.atEnd()) {
    uint id = 0;
    qlonglong winsys = 0;
    int crtc = -1;
    QList<uint> possible, modes, clones;
    QString name;
    QVariantMap properties;
    outputs.beginStructure();
    outputs >> id >> winsys >> crtc >> possible >> name >> modes >> clones >> properties;
    outputs.endStructure();
    if (crtc >= 0 && !resources.primary && properties.value(QStringLiteral("primary")).toBool()) {
      resources.primary = static_cast<std::uint32_t>(crtc);
    }
    if (crtc >= 0 && resources.names.size() < kMaxCrtcs) {
      resources.names.try_emplace(static_cast<std::uint32_t>(crtc),
                                  name.left(kLongestOutputName).toStdString());
    }
  }
  outputs.endArray();
  return resources;
}

// Reads one curve of an answer; empty when it is not a list of at most kMaxCurveLength values.
std::vector<std::uint16_t> Curve(const QVariant& value) {
  const QDBusArgument argument = value.value<QDBusArgument>();
  std::vector<std::uint16_t> curve;
  if (argument.currentSignature() != QStringLiteral("aq")) return curve;
  argument.beginArray();
  while (!argument.atEnd()) {
    ushort entry = 0;
    argument >> entry;
    if (curve.size() == kMaxCurveLength) return {};
    curve.push_back(entry);
  }
  argument.endArray();
  return curve;
}

QVariant CurveArgument(const std::vector<std::uint16_t>& curve) {
  QDBusArgument argument;
  argument.beginArray(qMetaTypeId<ushort>());
  for (const std::uint16_t entry : curve) argument << static_cast<ushort>(entry);
  argument.endArray();
  return QVariant::fromValue(argument);
}

}  // namespace

MutterDisplayGamma::MutterDisplayGamma(DebugOutput& debug) : debug_(debug) {
  LookUp();
}

template <typename Answered>
QDBusPendingCallWatcher* MutterDisplayGamma::Ask(const QString& method,
                                                 const QList<QVariant>& arguments,
                                                 Answered answered) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call.setArguments(arguments);
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(call, kAnswerTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [answered](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            answered(finished->reply());
          });
  return watcher;
}

void MutterDisplayGamma::LookUp() {
  if (looking_up_) {
    look_again_ = true;
    return;
  }
  looking_up_ = true;
  Ask(QStringLiteral("GetResources"), {},
      [this](const QDBusMessage& reply) { TakeResources(reply); });
}

void MutterDisplayGamma::TakeResources(const QDBusMessage& reply) {
  looking_up_ = false;
  if (const std::optional<Resources> resources = ReadResources(reply)) {
    failure_told_.Rearm();
    std::vector<std::uint32_t> order;
    const bool has_primary =
        resources->primary &&
        std::count(resources->active.begin(), resources->active.end(), *resources->primary) > 0;
    if (has_primary) order.push_back(*resources->primary);
    for (const std::uint32_t id : resources->active) {
      if (!has_primary || id != *resources->primary) order.push_back(id);
    }
    std::vector<Crtc> crtcs;
    for (const std::uint32_t id : order) {
      if (Crtc* known = Find(id)) {
        crtcs.push_back(std::move(*known));
      } else {
        crtcs.emplace_back().id = id;
      }
    }
    bool same = serial_ == resources->serial && crtcs.size() == crtcs_.size();
    for (std::size_t i = 0; same && i < crtcs.size(); ++i) same = crtcs[i].id == crtcs_[i].id;
    // The curves are read again where the configuration changed; a look-up after a failed
    // call that finds it as it was reads nothing, or a call that always fails would loop.
    if (!same) tell_once_read_ = true;
    serial_ = resources->serial;
    crtcs_ = std::move(crtcs);
    names_ = resources->names;
    stale_ = false;
    for (Crtc& crtc : crtcs_) {
      if (tell_once_read_) {
        crtc.current = false;
        SendRead(crtc);
      }
    }
    TellChangeOnceRead();  // at once where no CRTC is left to read
  } else {
    TellFailure(reply);
    // Without any CRTC the filter has nothing to ask again with: ask at the pace of the limit.
    if (crtcs_.empty()) QTimer::singleShot(kAnswerTimeoutMs, this, [this] { LookUp(); });
  }
  if (std::exchange(look_again_, false)) LookUp();
}

void MutterDisplayGamma::SendRead(Crtc& crtc) {
  if (crtc.in_flight != nullptr) {
    crtc.read_wanted = true;
    return;
  }
  const std::uint32_t id = crtc.id, serial = serial_.value_or(0);
  crtc.setting = false;
  crtc.in_flight =
      Ask(QStringLiteral("GetCrtcGamma"), {QVariant::fromValue(serial), QVariant::fromValue(id)},
          [this, id, serial](const QDBusMessage& reply) { CurvesRead(id, serial, reply); });
}

void MutterDisplayGamma::SendSet(Crtc& crtc, Curves curves) {
  if (crtc.in_flight != nullptr) {
    crtc.queued = std::move(curves);
    return;
  }
  const std::uint32_t id = crtc.id, serial = serial_.value_or(0);
  crtc.setting = true;
  crtc.in_flight =
      Ask(QStringLiteral("SetCrtcGamma"),
          {QVariant::fromValue(serial), QVariant::fromValue(id), CurveArgument(curves.red),
           CurveArgument(curves.green), CurveArgument(curves.blue)},
          [this, id, serial](const QDBusMessage& reply) { CurvesSet(id, serial, reply); });
}

void MutterDisplayGamma::SendNext(Crtc& crtc) {
  crtc.in_flight = nullptr;
  if (crtc.queued) {
    SendSet(crtc, *std::exchange(crtc.queued, std::nullopt));
  } else if (std::exchange(crtc.read_wanted, false)) {
    SendRead(crtc);
  }
}

void MutterDisplayGamma::CurvesRead(std::uint32_t id, std::uint32_t serial,
                                    const QDBusMessage& reply) {
  Crtc* crtc = Find(id);
  if (crtc == nullptr) return;  // gone meanwhile
  const QList<QVariant> values = reply.arguments();
  std::optional<Curves> curves;
  if (reply.type() == QDBusMessage::ReplyMessage && values.size() == 3) {
    curves = Curves{Curve(values[0]), Curve(values[1]), Curve(values[2])};
    const std::size_t size = curves->red.size();
    if (size < 2 || curves->green.size() != size || curves->blue.size() != size) curves.reset();
  }
  bool news = false;
  if (curves) {
    failure_told_.Rearm();
    if (serial == serial_) crtc->current = true;
    news = TakeShown(*crtc, std::move(*curves));
  } else if (reply.type() == QDBusMessage::ErrorMessage) {
    CallFailed(serial, reply);
  }
  SendNext(*crtc);
  TellChangeOnceRead();
  if (news && changed_) changed_();
}

bool MutterDisplayGamma::TakeShown(Crtc& crtc, Curves curves) {
  if (!crtc.own || crtc.own->red.size() != curves.red.size()) {
    crtc.own = curves;  // the CRTC's own curves, or at a length it has taken since
    crtc.shown = std::move(curves);
    return false;
  }
  if (crtc.queued) return false;  // newer curves are on their way
  if (curves == crtc.shown) {
    crtc.difference_told.Rearm();
    return false;
  }
  crtc.shown = std::move(curves);
  return crtc.difference_told.Now();
}

void MutterDisplayGamma::CurvesSet(std::uint32_t id, std::uint32_t serial,
                                   const QDBusMessage& reply) {
  Crtc* crtc = Find(id);
  if (crtc == nullptr) return;
  if (reply.type() == QDBusMessage::ReplyMessage) {
    failure_told_.Rearm();
  } else {
    CallFailed(serial, reply);
    crtc->read_wanted = true;  // what it shows instead
  }
  SendNext(*crtc);
}

void MutterDisplayGamma::CallFailed(std::uint32_t serial, const QDBusMessage& reply) {
  // A call made before the CRTCs were last looked up may fail for that alone.
  if (serial_ && serial != *serial_) return;
  TellFailure(reply);
  // Most likely the monitors changed meanwhile.
  stale_ = true;
  LookUp();
}

void MutterDisplayGamma::TellFailure(const QDBusMessage& reply) {
  if (!failure_told_.Now()) return;
  debug_.Write("A call to GNOME's display configuration failed (" +
               reply.errorMessage().toStdString() +
               "): the screens keep their colours until it answers again.");
}

void MutterDisplayGamma::TellChangeOnceRead() {
  if (!tell_once_read_ || looking_up_ || stale_) return;
  for (const Crtc& crtc : crtcs_) {
    if (!crtc.current) return;
  }
  tell_once_read_ = false;
  if (changed_) changed_();
}

MutterDisplayGamma::Crtc* MutterDisplayGamma::Find(DisplayId display) {
  const auto found = std::find_if(crtcs_.begin(), crtcs_.end(),
                                  [display](const Crtc& crtc) { return crtc.id == display; });
  return found != crtcs_.end() ? &*found : nullptr;
}

// As last looked up: a name costs no call of its own.
std::string MutterDisplayGamma::NameOf(DisplayId display) {
  const auto named = names_.find(static_cast<std::uint32_t>(display));
  return Find(display) != nullptr && named != names_.end() ? named->second : std::string();
}

std::vector<DisplayId> MutterDisplayGamma::Displays() {
  if (stale_ && !looking_up_) LookUp();
  std::vector<DisplayId> ids;
  for (const Crtc& crtc : crtcs_) {
    if (crtc.own) ids.push_back(crtc.id);
  }
  return ids;
}

bool MutterDisplayGamma::ReadRamp(DisplayId display, GammaRamp& ramp) {
  Crtc* crtc = Find(display);
  if (crtc == nullptr || !crtc->own) return false;
  linux_platform::CurveToRamp(crtc->shown.red, ramp.red);
  linux_platform::CurveToRamp(crtc->shown.green, ramp.green);
  linux_platform::CurveToRamp(crtc->shown.blue, ramp.blue);
  SendRead(*crtc);  // for the next read: something else may set the curves
  return true;
}

bool MutterDisplayGamma::SetRamp(DisplayId display, const GammaRamp& ramp) {
  Crtc* crtc = Find(display);
  if (crtc == nullptr || !crtc->own) return false;
  const Curves& own = *crtc->own;
  Curves curves{own.red, own.green, own.blue};
  linux_platform::RampAlongCurve(ramp.red, own.red, curves.red);
  linux_platform::RampAlongCurve(ramp.green, own.green, curves.green);
  linux_platform::RampAlongCurve(ramp.blue, own.blue, curves.blue);
  crtc->shown = curves;
  SendSet(*crtc, std::move(curves));
  return true;
}

void MutterDisplayGamma::FinishUploads() {
  // Each wait delivers its answer, which sends the curves queued behind it: at most two
  // waits per CRTC.
  for (std::size_t waits = 0; waits <= 2 * crtcs_.size(); ++waits) {
    const auto setting = std::find_if(crtcs_.begin(), crtcs_.end(), [](const Crtc& crtc) {
      return crtc.in_flight != nullptr && (crtc.setting || crtc.queued);
    });
    if (setting == crtcs_.end()) return;
    setting->in_flight->waitForFinished();
  }
}

void MutterDisplayGamma::SetChangeHandler(std::function<void()> changed) {
  changed_ = std::move(changed);
  if (!changed_ || listening_) return;
  // Only the service's own name may tell of changed monitors: the bus checks the sender.
  listening_ = QDBusConnection::sessionBus().connect(kService, kPath, kInterface,
                                                     QStringLiteral("MonitorsChanged"), this,
                                                     SLOT(MonitorsChanged()));
}

void MutterDisplayGamma::MonitorsChanged() {
  stale_ = true;
  tell_once_read_ = true;
  LookUp();
}

}  // namespace tavimora::qt
