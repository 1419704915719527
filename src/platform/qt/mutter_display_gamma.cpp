#include "platform/qt/mutter_display_gamma.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>
#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <span>

#include "platform/linux/gamma_resampling.h"

namespace tavimora::qt {
namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.DisplayConfig");
const QString kPath = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
const QString kInterface = QStringLiteral("org.gnome.Mutter.DisplayConfig");
// A call the service does not answer within this does not hold the interface thread longer.
constexpr int kCallTimeoutMs = 2000;
// The longest curves taken from the service; real hardware keeps up to 4096 entries.
constexpr int kMaxCurveLength = 65536;
// The most CRTCs taken from the service; a graphics card drives a handful.
constexpr std::size_t kMaxCrtcs = 64;

QDBusMessage Call(const QString& method, const QList<QVariant>& arguments = {}) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call.setArguments(arguments);
  return QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
}

// The CRTCs that show a mode, in the service's order, and the CRTC of the primary monitor.
struct Resources {
  std::uint32_t serial = 0;
  std::vector<std::uint32_t> active;
  std::optional<std::uint32_t> primary;
};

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

QVariant CurveArgument(const std::array<std::uint16_t, 256>& ramp, std::size_t size) {
  std::vector<std::uint16_t> curve(size);
  linux_platform::RampToCurve(ramp, curve);
  QDBusArgument argument;
  argument.beginArray(qMetaTypeId<ushort>());
  for (const std::uint16_t entry : curve) argument << static_cast<ushort>(entry);
  argument.endArray();
  return QVariant::fromValue(argument);
}

}  // namespace

MutterDisplayGamma::MutterDisplayGamma(DebugOutput& debug) : debug_(debug) {}

bool MutterDisplayGamma::Resolve() {
  if (!stale_) return true;
  const QDBusMessage reply = Call(QStringLiteral("GetResources"));
  const std::optional<Resources> resources = ReadResources(reply);
  if (!resources) {
    if (!unreachable_told_) {
      unreachable_told_ = true;
      debug_.Write("GNOME's display configuration did not answer (" +
                   reply.errorMessage().toStdString() +
                   "): the filter cannot change the colours of the screen.");
    }
    crtcs_.clear();
    return false;
  }
  std::vector<Crtc> crtcs;
  if (resources->primary &&
      std::count(resources->active.begin(), resources->active.end(), *resources->primary) > 0) {
    crtcs.push_back({*resources->primary});
  }
  for (const std::uint32_t id : resources->active) {
    if (!resources->primary || id != *resources->primary) crtcs.push_back({id});
  }
  serial_ = resources->serial;
  crtcs_ = std::move(crtcs);
  stale_ = false;
  return true;
}

MutterDisplayGamma::Crtc* MutterDisplayGamma::Find(DisplayId display) {
  const auto found = std::find_if(crtcs_.begin(), crtcs_.end(),
                                  [display](const Crtc& crtc) { return crtc.id == display; });
  return found != crtcs_.end() ? &*found : nullptr;
}

std::vector<DisplayId> MutterDisplayGamma::Displays() {
  std::vector<DisplayId> ids;
  if (!Resolve()) return ids;
  for (const Crtc& crtc : crtcs_) ids.push_back(crtc.id);
  return ids;
}

bool MutterDisplayGamma::ReadRamp(DisplayId display, GammaRamp& ramp) {
  if (!Resolve()) return false;
  Crtc* crtc = Find(display);
  if (crtc == nullptr) return false;
  const QDBusMessage reply = Call(QStringLiteral("GetCrtcGamma"),
                                  {QVariant::fromValue(serial_), QVariant::fromValue(crtc->id)});
  const QList<QVariant> values = reply.arguments();
  if (reply.type() != QDBusMessage::ReplyMessage || values.size() != 3) {
    stale_ = true;  // most likely the monitors changed meanwhile
    return false;
  }
  const std::vector<std::uint16_t> red = Curve(values[0]);
  const std::vector<std::uint16_t> green = Curve(values[1]);
  const std::vector<std::uint16_t> blue = Curve(values[2]);
  if (red.size() < 2 || green.size() != red.size() || blue.size() != red.size()) return false;
  crtc->size = red.size();
  linux_platform::CurveToRamp(red, ramp.red);
  linux_platform::CurveToRamp(green, ramp.green);
  linux_platform::CurveToRamp(blue, ramp.blue);
  return true;
}

bool MutterDisplayGamma::SetRamp(DisplayId display, const GammaRamp& ramp) {
  if (!Resolve()) return false;
  Crtc* crtc = Find(display);
  if (crtc == nullptr) return false;
  if (crtc->size == 0) {
    GammaRamp shown;
    if (!ReadRamp(display, shown) || (crtc = Find(display)) == nullptr) return false;
  }
  const QDBusMessage reply =
      Call(QStringLiteral("SetCrtcGamma"),
           {QVariant::fromValue(serial_), QVariant::fromValue(crtc->id),
            CurveArgument(ramp.red, crtc->size), CurveArgument(ramp.green, crtc->size),
            CurveArgument(ramp.blue, crtc->size)});
  if (reply.type() != QDBusMessage::ReplyMessage) {
    stale_ = true;
    return false;
  }
  return true;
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
  if (changed_) changed_();
}

}  // namespace tavimora::qt
