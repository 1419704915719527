#pragma once

#include "platform/http_client.h"

namespace tavimora::linux_platform {

// HTTP and HTTPS GET with cpp-httplib: a new client for every request, no redirect followed,
// the URL sent as given.
class HttplibClient : public HttpClient {
 public:
  std::optional<std::string> Get(const std::string& url, const HttpLimits& limits) override;
};

}  // namespace tavimora::linux_platform
