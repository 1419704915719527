#include "platform/linux/httplib/httplib_client.h"

#include <httplib.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace tavimora::linux_platform {
namespace {

// The client's own form of the server: scheme://host:port.
std::string Origin(const HttpRequest& request) {
  return (request.secure ? "https://" : "http://") + request.host + ":" +
         std::to_string(request.port);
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

  // Whether the request was cut. An answer that ends with its connection then looks complete
  // to the client, though its body was cut short.
  bool Passed() {
    std::lock_guard lock(mutex_);
    return passed_;
  }

 private:
  void Watch(httplib::Client& client, std::chrono::milliseconds total) {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, total, [this] { return done_; })) return;
    passed_ = true;
    do {
      client.stop();
    } while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; }));
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool passed_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace

std::optional<HttpAnswer> HttplibClient::Get(const HttpRequest& request, const HttpLimits& limits) {
  try {
    httplib::Client client(Origin(request));
    if (!client.is_valid()) return std::nullopt;
    client.set_connection_timeout(limits.connect);
    client.set_read_timeout(limits.read);
    client.set_write_timeout(limits.read);
    client.set_follow_location(false);
    client.set_url_encode(false);  // the target is escaped already
    client.set_keep_alive(false);

    const httplib::Headers headers(request.headers.begin(), request.headers.end());
    std::string body;
    const auto receive = [&body, &limits](const char* data, std::size_t length) {
      if (length > limits.max_body - body.size()) return false;
      body.append(data, length);
      return true;
    };

    Deadline deadline(client, limits.total);
    const auto result = client.Get(request.target, headers, receive);
    if (!result || deadline.Passed()) return std::nullopt;
    return HttpAnswer{result->status, std::move(body)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace tavimora::linux_platform
