#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace tavimora {

struct HttpLimits {
  std::chrono::milliseconds connect{2000};
  std::chrono::milliseconds read{2000};      // for each wait on the server
  std::chrono::milliseconds total{30000};    // for the whole request
  std::size_t max_body = 1 << 20;
};

// HTTP GET with a new client for every request, following no redirect. The request carries
// Accept "text/html, */*" and User-Agent "Mozilla/3.0 (compatible; Indy Library)".
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // The body of a 2xx answer; nullopt for any failure: no connection, a time limit, an error
  // status, a redirect, a body over the limit.
  virtual std::optional<std::string> Get(const std::string& url, const HttpLimits& limits) = 0;
};

}  // namespace tavimora
