#pragma once

#include <string>

#include "platform/debug_output.h"
#include "platform/guid_source.h"
#include "platform/http_client.h"
#include "platform/user_prompt.h"
#include "platform/worker.h"
#include "online/guid_text.h"

namespace tavimora {

// The check runs off the user-interface thread, so it may wait longer than a report.
inline constexpr HttpLimits kUpdateLimits{std::chrono::milliseconds(10000),
                                          std::chrono::milliseconds(30000),
                                          std::chrono::milliseconds(30000), 1 << 20};

inline constexpr const char* kUpdateBoxTitle = "版本更新";

// Asks the update server for the latest release and, when it is newer than the running
// program, offers to open its download page. Every failure is silent.
class UpdateCheck {
 public:
  // An empty base address makes no request.
  UpdateCheck(HttpClient& http, GuidSource& guids, UserPrompt& prompt, DebugOutput& debug,
              Worker& worker, std::string base_address, HttpLimits limits = kUpdateLimits);

  // Runs CheckForUpdate on the worker the first time; later calls start nothing. The job
  // works on its own copy of this object, so it may outlive it.
  void StartOnce();

  // One whole check, on the calling thread.
  void CheckForUpdate();

 private:
  void OfferDownload(const std::string& description, const std::string& address);

  HttpClient& http_;
  UserPrompt& prompt_;
  DebugOutput& debug_;
  Worker& worker_;
  GuidText guid_text_;  // the worker's own, never shared with the reports
  std::string base_address_;
  HttpLimits limits_;
  bool started_ = false;
};

}  // namespace tavimora
