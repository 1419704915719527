#include "platform/linux/httplib/httplib_client.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace tavimora::linux_platform {
namespace {

struct RequestTarget {
  std::string origin;  // scheme://host[:port], as the client takes it
  std::string path;    // path and query, sent as they are
};

bool IsHttpScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

// Splits an absolute http(s) URL. Bytes that cannot go into a request line unescaped make it
// unusable, since the client sends the path as given.
std::optional<RequestTarget> SplitUrl(const std::string& url) {
  const bool line_safe = std::all_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte != 0x7F;
  });
  const auto scheme_end = url.find("://");
  if (!line_safe || scheme_end == std::string::npos) return std::nullopt;
  std::string scheme = url.substr(0, scheme_end);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!IsHttpScheme(scheme)) return std::nullopt;
  const auto host_start = scheme_end + 3;
  const auto host_end = std::min(url.find_first_of("/?#", host_start), url.size());
  if (host_end == host_start) return std::nullopt;
  RequestTarget target{scheme + "://" + url.substr(host_start, host_end - host_start),
                       url.substr(host_end)};
  if (target.path.empty() || target.path.front() != '/') target.path.insert(0, "/");
  return target;
}

// Ends a request that runs past its whole time limit by closing its socket. It keeps at it
// until the request returns, in case the socket did not exist yet at the first try.
class Deadline {
 public:
  Deadline(httplib::Client& client, std::chrono::milliseconds total)
      : thread_([this, &client, total] { Watch(client, total); }) {}
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  void Watch(httplib::Client& client, std::chrono::milliseconds total) {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, total, [this] { return done_; })) return;
    do {
      client.stop();
    } while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; }));
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

bool IsSuccess(int status) { return status >= 200 && status < 300; }

}  // namespace

std::optional<std::string> HttplibClient::Get(const std::string& url,
                                              const HttpLimits& limits) {
  const auto target = SplitUrl(url);
  if (!target) return std::nullopt;
  try {
    httplib::Client client(target->origin);
    if (!client.is_valid()) return std::nullopt;
    client.set_connection_timeout(limits.connect);
    client.set_read_timeout(limits.read);
    client.set_write_timeout(limits.read);
    client.set_follow_location(false);
    client.set_url_encode(false);  // query values arrive escaped already
    client.set_keep_alive(false);

    const httplib::Headers headers{{"Accept", "text/html, */*"},
                                   {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    std::string body;
    const auto receive = [&body, &limits](const char* data, std::size_t length) {
      if (length > limits.max_body - body.size()) return false;
      body.append(data, length);
      return true;
    };
    const auto accept = [](const httplib::Response& response) {
      return IsSuccess(response.status);
    };

    const Deadline deadline(client, limits.total);
    const auto result = client.Get(target->path, headers, accept, receive);
    if (!result || !IsSuccess(result->status)) return std::nullopt;
    return body;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace tavimora::linux_platform
