#pragma once

#include <string>

#include "online/guid_text.h"
#include "online/serial_worker.h"
#include "platform/debug_output.h"
#include "platform/guid_source.h"
#include "platform/http_client.h"
#include "platform/os_version.h"
#include "platform/worker.h"
#include "settings/config_store.h"

namespace tavimora {

// A report waits two seconds at most to connect and two to read, so that a silent server
// holds back the reports behind it only for so long.
inline constexpr HttpLimits kReportLimits{std::chrono::milliseconds(2000),
                                          std::chrono::milliseconds(2000),
                                          std::chrono::milliseconds(4000), 1 << 20};

// Tells the report server that the program runs, and records the version that ran last.
// The settings, the identifier and the system's name are read on the caller's thread; only
// the requests leave it: they go out one after another, in order, on the worker, so that a
// slow server never holds up the user interface. A failed report is dropped silently.
class LaunchReports {
 public:
  // An empty base address sends nothing; everything else happens all the same.
  LaunchReports(ConfigStore& config, DebugOutput& debug, HttpClient& http, GuidSource& guids,
                OsVersion& os_version, Worker& worker, std::string base_address,
                HttpLimits limits = kReportLimits);

  // "active_today", then "first_active" on a first start or "active_update" after an
  // update; then stores the running version.
  void ReportLaunch();
  // Reads what the report carries now and sends it after the reports before it.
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
  SerialWorker sender_;
  std::string base_address_;
  HttpLimits limits_;
};

}  // namespace tavimora
