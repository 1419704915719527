#pragma once

#include <string>

#include "online/guid_text.h"
#include "platform/debug_output.h"
#include "platform/guid_source.h"
#include "platform/http_client.h"
#include "platform/os_version.h"
#include "settings/config_store.h"

namespace tavimora {

// Each report may hold up the start-up: two seconds to connect and two to read at most.
inline constexpr HttpLimits kReportLimits{std::chrono::milliseconds(2000),
                                          std::chrono::milliseconds(2000),
                                          std::chrono::milliseconds(4000), 1 << 20};

// Tells the report server that the program runs, and records the version that ran last.
// The reports run on the user-interface thread; a failed report is dropped silently.
class LaunchReports {
 public:
  // An empty base address sends nothing; everything else happens all the same.
  LaunchReports(ConfigStore& config, DebugOutput& debug, HttpClient& http, GuidSource& guids,
                OsVersion& os_version, std::string base_address, HttpLimits limits = kReportLimits);

  // "active_today", then "first_active" on a first start or "active_update" after an
  // update; then stores the running version.
  void ReportLaunch();
  void ReportEvent(const std::string& event);
  // The stored installation identifier, made and stored when there is none; empty when the
  // settings cannot be opened.
  std::string GetOrCreateUid();
  const char* OsName();
  std::string NewGuidString() { return guid_text_.NewGuidString(); }

 private:
  std::string ReportUrl(const std::string& event, const std::string& uid, const char* os) const;

  ConfigStore& config_;
  DebugOutput& debug_;
  HttpClient& http_;
  OsVersion& os_version_;
  GuidText guid_text_;
  std::string base_address_;
  HttpLimits limits_;
};

}  // namespace tavimora
