#pragma once

#include "platform/http_client.h"

namespace tavimora::linux_platform {

// HTTP and HTTPS GET with cpp-httplib: a new client for every request, no redirect followed,
// the request sent as given.
class HttplibClient : public HttpClient {
 public:
  std::optional<HttpAnswer> Get(const HttpRequest& request, const HttpLimits& limits) override;
};

}  // namespace tavimora::linux_platform
