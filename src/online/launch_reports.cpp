#include "online/launch_reports.h"

#include <exception>
#include <utility>

#include "online/http_request.h"
#include "online/log_text.h"
#include "online/os_name.h"
#include "online/percent_coding.h"
#include "online/program_version.h"

namespace tavimora {
namespace {

constexpr const char* kMissingText = "null";  // what the settings store reads for no value

}  // namespace

LaunchReports::LaunchReports(ConfigStore& config, DebugOutput& debug, HttpClient& http,
                             GuidSource& guids, OsVersion& os_version, Worker& worker,
                             std::string base_address, HttpLimits limits)
    : config_(config),
      debug_(debug),
      http_(http),
      os_version_(os_version),
      guid_text_(guids),
      sender_(worker),
      base_address_(std::move(base_address)),
      limits_(limits) {}

void LaunchReports::ReportLaunch() {
  ReportEvent("active_today");
  const auto stored = config_.ReadCurrentVersion();
  // Without a settings store there is no telling a first start or an update from any other.
  if (!stored) return;
  if (*stored == kMissingText) {
    debug_.Write("install for the first time");
    ReportEvent("first_active");
  } else if (*stored != kProgramVersion) {
    debug_.Write("just updated");
    ReportEvent("active_update");
  } else {
    return;
  }
  // Stored whether or not the report arrived: a lost report is not sent again.
  config_.WriteCurrentVersion(kProgramVersion);
}

void LaunchReports::ReportEvent(const std::string& event) {
  // A settings error leaves from here on purpose: it is the caller's to show.
  const std::string uid = GetOrCreateUid();
  const char* os = OsName();
  if (base_address_.empty()) return;
  // The job holds only what lives as long as the process, never this object.
  sender_.Start(
      [&http = http_, &debug = debug_, url = ReportUrl(event, uid, os), limits = limits_] {
        debug.Write("url:" + url);
        try {
          if (const auto body = FetchBody(http, url, limits))
            debug.Write("response:" + LoggableText(*body));
        } catch (const std::exception&) {
          // A report that fails is lost; the reports behind it go on.
        }
      });
}

std::string LaunchReports::ReportUrl(const std::string& event, const std::string& uid,
                                     const char* os) const {
  const std::string os_text = PercentEncode(os);
  return base_address_ + "/data/collect/submit?an=zelpc&av=" + PercentEncode(kProgramVersion) +
         "&mc=" + PercentEncode(event) + "&c=tavimapp&ic=" + PercentEncode(uid) +
         "&cln=&clp=windows&clv=" + os_text + "&clm=" + os_text;
}

std::string LaunchReports::GetOrCreateUid() {
  const auto stored = config_.ReadUid();
  // Without a settings store a new identifier could not be kept: each start would count as
  // another installation. The report goes out without one.
  if (!stored) return {};
  if (*stored != kMissingText) return *stored;
  std::string uid = NewGuidString();
  // Without a GUID this report goes out without an identifier, but none is stored: an
  // empty one would stay for good and make this installation look like every other.
  if (!uid.empty()) config_.WriteUid(uid);
  return uid;
}

const char* LaunchReports::OsName() {
  return OsNameFor(os_version_.Query());
}

}  // namespace tavimora
