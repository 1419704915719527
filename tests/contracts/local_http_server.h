#pragma once

// A small HTTP server on 127.0.0.1 for the tests of every HTTP client, on the system's plain
// sockets: it records the head of each request as it came and answers with the bytes the test
// gives, or not at all.

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavimora::contracts {

using std::chrono::milliseconds;

#ifdef _WIN32
using SocketHandle = SOCKET;
using AddressSize = int;
inline constexpr SocketHandle kNoSocket = INVALID_SOCKET;
inline constexpr int kNoSignal = 0;
inline constexpr int kStopSending = SD_SEND;
inline void CloseSocket(SocketHandle socket) {
  closesocket(socket);
}

class SocketSession {
 public:
  SocketSession() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("no Winsock");
  }
  ~SocketSession() { WSACleanup(); }
  SocketSession(const SocketSession&) = delete;
  SocketSession& operator=(const SocketSession&) = delete;
};
#else
using SocketHandle = int;
using AddressSize = socklen_t;
inline constexpr SocketHandle kNoSocket = -1;
inline constexpr int kNoSignal = MSG_NOSIGNAL;  // a client that left is no reason to end
inline constexpr int kStopSending = SHUT_WR;
inline void CloseSocket(SocketHandle socket) {
  close(socket);
}

struct SocketSession {};
#endif

// A socket bound to a free port on 127.0.0.1, listening or not.
class LocalSocket {
 public:
  explicit LocalSocket(bool listening) : socket_(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    AddressSize size = sizeof address;
    if (socket_ == kNoSocket || bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        (listening && listen(socket_, 16) != 0)) {
      throw std::runtime_error("the test socket could not be set up");
    }
    port_ = ntohs(address.sin_port);
  }
  ~LocalSocket() { CloseSocket(socket_); }
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;

  SocketHandle Get() const { return socket_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  SocketSession session_;
  SocketHandle socket_;
  int port_ = 0;
};

// A port that was free a moment ago and has nobody listening: connections are refused.
inline std::string ClosedPortBase() {
  return LocalSocket(false).Base();
}

// One connection as the answer sees it.
class Connection {
 public:
  Connection(SocketHandle socket, const std::atomic<bool>& stopping)
      : socket_(socket), stopping_(stopping) {}

  bool Send(const std::string& bytes) {
    return send(socket_, bytes.data(), static_cast<int>(bytes.size()), kNoSignal) ==
           static_cast<int>(bytes.size());
  }
  // Waits as long as the server runs, at most `limit`; false when the server stops first.
  bool Idle(milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (stopping_) return false;
      std::this_thread::sleep_for(milliseconds(10));
    }
    return !stopping_;
  }

 private:
  SocketHandle socket_;
  const std::atomic<bool>& stopping_;
};

using Answer = std::function<void(Connection&)>;

inline std::string Response(const std::string& status_line, const std::string& body,
                            const std::string& headers = "") {
  return "HTTP/1.1 " + status_line + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

inline Answer Reply(std::string bytes) {
  return [bytes = std::move(bytes)](Connection& connection) { connection.Send(bytes); };
}

// Serves the connections one after another with the same answer.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(Answer answer)
      : answer_(std::move(answer)), thread_([this] { Serve(); }) {}
  ~LocalHttpServer() {
    stopping_ = true;
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Base() const { return listening_.Base(); }
  // The head of each request (request line and header lines), in the order they came.
  std::vector<std::string> Heads() {
    std::lock_guard lock(mutex_);
    return heads_;
  }

 private:
  bool Readable(SocketHandle socket) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval wait{0, 20000};
    return select(static_cast<int>(socket) + 1, &set, nullptr, nullptr, &wait) == 1;
  }

  void Serve() {
    while (!stopping_) {
      if (!Readable(listening_.Get())) continue;
      const SocketHandle client = accept(listening_.Get(), nullptr, nullptr);
      if (client == kNoSocket) continue;
      std::string head;
      char buffer[4096];
      while (!stopping_ && head.find("\r\n\r\n") == std::string::npos) {
        if (!Readable(client)) continue;
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
      }
      if (head.find("\r\n\r\n") != std::string::npos) {
        {
          std::lock_guard lock(mutex_);
          heads_.push_back(head.substr(0, head.find("\r\n\r\n") + 2));
        }
        Connection connection(client, stopping_);
        answer_(connection);
      }
      shutdown(client, kStopSending);
      CloseSocket(client);
    }
  }

  LocalSocket listening_{true};
  Answer answer_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::string> heads_;
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace tavimora::contracts
