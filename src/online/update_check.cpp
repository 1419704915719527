#include "online/update_check.h"

#include <exception>
#include <utility>

#include "online/box_text.h"
#include "online/http_request.h"
#include "online/log_text.h"
#include "online/percent_coding.h"
#include "online/program_version.h"
#include "online/update_record.h"
#include "online/version_order.h"
#include "online/web_address.h"

namespace tavimora {

UpdateCheck::UpdateCheck(HttpClient& http, GuidSource& guids, UserPrompt& prompt,
                         DebugOutput& debug, Worker& worker, std::string base_address,
                         HttpLimits limits)
    : http_(http),
      prompt_(prompt),
      debug_(debug),
      worker_(worker),
      guid_text_(guids),
      base_address_(std::move(base_address)),
      limits_(limits) {}

void UpdateCheck::StartOnce() {
  if (started_) return;
  started_ = true;
  worker_.Start([check = *this]() mutable { check.CheckForUpdate(); });
}

void UpdateCheck::CheckForUpdate() {
  if (base_address_.empty()) return;
  try {
    // A fresh value each time keeps caches between us and the server out of the answer.
    const std::string url =
        base_address_ + "/pc/lastVersion?rd=" + PercentEncode(guid_text_.NewGuidString());
    const auto body = FetchBody(http_, url, limits_);
    if (!body) return;
    const auto record = ParseUpdateRecord(*body);
    if (!record) return;
    debug_.Write(LoggableText(record->newVersion));
    if (IsNewerVersion(record->newVersion, kProgramVersion)) {
      OfferDownload(PercentDecode(record->newVersionDesc), record->newVersionUrl);
    }
  } catch (const std::exception&) {
    // Nobody waits for the check: whatever goes wrong ends it quietly.
  }
}

void UpdateCheck::OfferDownload(const std::string& description, const std::string& address) {
  if (!prompt_.AskYesNo(kUpdateBoxTitle, TextForBox(description))) return;
  // Only a web page goes to the browser; anything else could start a program.
  if (IsWebAddress(address)) prompt_.OpenUrl(address);
}

}  // namespace tavimora
