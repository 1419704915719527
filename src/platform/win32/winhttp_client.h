#pragma once

#include "platform/http_client.h"

namespace tavimora::win32 {

// HTTP and HTTPS GET with WinHTTP: a session of its own for every request, no redirect
// followed, the request sent as given.
class WinHttpClient : public HttpClient {
 public:
  std::optional<HttpAnswer> Get(const HttpRequest& request, const HttpLimits& limits) override;
};

}  // namespace tavimora::win32
