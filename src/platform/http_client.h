#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavimora {

struct HttpLimits {
  std::chrono::milliseconds connect{2000};
  std::chrono::milliseconds read{2000};    // for each wait on the server
  std::chrono::milliseconds total{30000};  // for the whole request
  std::size_t max_body = 1 << 20;
};

// One GET as it goes on the wire. The program makes it (online/http_request.h): every byte
// here is checked and escaped already, so a client sends it exactly as it stands.
struct HttpRequest {
  bool secure = false;  // https
  std::string host;     // as the address writes it: a name, an IPv4 or a bracketed IPv6 address
  std::uint16_t port = 0;
  std::string target;  // path and query for the request line, beginning with "/"
  std::vector<std::pair<std::string, std::string>> headers;  // beside the ones HTTP requires

  bool operator==(const HttpRequest&) const = default;
};

// What the server answered, whatever its status.
struct HttpAnswer {
  int status = 0;
  std::string body;

  bool operator==(const HttpAnswer&) const = default;
};

// HTTP GET with a new client for every request, following no redirect.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // The server's answer; nullopt when there is none: no connection, a time limit, a body over
  // the limit.
  virtual std::optional<HttpAnswer> Get(const HttpRequest& request, const HttpLimits& limits) = 0;
};

}  // namespace tavimora
