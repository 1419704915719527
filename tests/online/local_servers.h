#pragma once

// Servers on 127.0.0.1 for tests and benchmarks of the HTTP code: one that answers, one
// that accepts connections and never answers, and a port where nobody listens.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavimora::testing_servers {

inline std::string LocalBase(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// What one request to the test server looked like.
struct SeenRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::string version;
  httplib::Headers headers;
};

// An httplib server on a free port, with the routes the test gives it.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    // Recorded before the answer goes out, so that the client never returns first.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      std::lock_guard lock(mutex_);
      seen_.push_back({request.method, request.target, request.version, request.headers});
      return httplib::Server::HandlerResponse::Unhandled;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server found no free port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalHttpServer() {
    server_.stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Base() const { return LocalBase(port_); }
  std::vector<SeenRequest> Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<SeenRequest> seen_;
};

// A bound socket on 127.0.0.1 with a free port; listening or not.
class LocalSocket {
 public:
  explicit LocalSocket(bool listening) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        (listening && listen(fd_, 64) != 0)) {
      throw std::runtime_error("the test socket could not be set up");
    }
    port_ = ntohs(address.sin_port);
  }
  ~LocalSocket() { close(fd_); }
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;

  int Port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// The kernel completes the connections into the backlog, but nobody ever reads or writes.
class SilentServer {
 public:
  std::string Base() const { return LocalBase(socket_.Port()); }

 private:
  LocalSocket socket_{true};
};

// A port that was free a moment ago and has nobody listening: connections are refused.
inline std::string ClosedPortBase() { return LocalBase(LocalSocket(false).Port()); }

}  // namespace tavimora::testing_servers
