#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/error_display.h"
#include "platform/guid_source.h"
#include "platform/http_client.h"
#include "platform/os_version.h"
#include "platform/process.h"
#include "platform/user_prompt.h"
#include "platform/worker.h"

namespace tavimora::sim {

class SimErrorDisplay : public ErrorDisplay {
 public:
  void ShowError(const std::string& text) override {
    shown.push_back(text);
    if (while_shown) while_shown();
  }
  void WaitUntilClosed() override { ++waits; }
  std::vector<std::string> shown;
  // What happens from within ShowError: whatever other events a box's showing lets run.
  std::function<void()> while_shown;
  int waits = 0;  // times a process waited for its boxes before it went on or ended
};

class SimProcess : public Process {
 public:
  void Exit(int status) override { exit_status = status; }
  std::optional<int> exit_status;
};

// Answers each GET from a queue of canned bodies (nullopt: the request fails), with
// `status`.
class SimHttpClient : public HttpClient {
 public:
  std::optional<HttpAnswer> Get(const HttpRequest& request, const HttpLimits&) override {
    requests.push_back(AddressOf(request));
    if (answers.empty()) return std::nullopt;
    auto body = answers.front();
    answers.pop_front();
    if (!body) return std::nullopt;
    return HttpAnswer{status, *body};
  }
  // The request as an address, the port written only where it is not the scheme's own.
  static std::string AddressOf(const HttpRequest& request) {
    const bool own_port = request.port == (request.secure ? 443 : 80);
    return (request.secure ? "https://" : "http://") + request.host +
           (own_port ? "" : ":" + std::to_string(request.port)) + request.target;
  }
  std::vector<std::string> requests;
  std::deque<std::optional<std::string>> answers;
  int status = 200;
};

// Hands out GUIDs that count up, so that tests can predict them.
class SimGuidSource : public GuidSource {
 public:
  std::optional<Guid> NewGuid() override {
    if (fails) return std::nullopt;
    Guid guid;
    guid.data1 = ++count;
    return guid;
  }
  std::uint32_t count = 0;
  bool fails = false;
};

class SimOsVersion : public OsVersion {
 public:
  OsVersionNumbers Query() override { return numbers; }
  OsVersionNumbers numbers{10, 0};
};

class SimUserPrompt : public UserPrompt {
 public:
  bool AskYesNo(const std::string& title, const std::string& text) override {
    asked.push_back(title + "|" + text);
    return answer_yes;
  }
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  bool answer_yes = false;
  std::vector<std::string> asked;
  std::vector<std::string> opened;
};

// Runs each job at once on the calling thread, so that tests see its whole effect. With
// `hold` set it keeps the jobs until RunHeld, as a thread that starts late would.
class SimWorker : public Worker {
 public:
  void Start(std::function<void()> job) override {
    ++started;
    if (hold) {
      held.push_back(std::move(job));
    } else {
      job();
    }
  }
  // Runs the held jobs in the order they were started, and the jobs that they start.
  void RunHeld() {
    while (!held.empty()) {
      auto job = std::move(held.front());
      held.pop_front();
      job();
    }
  }
  int started = 0;
  bool hold = false;
  std::deque<std::function<void()>> held;
};

}  // namespace tavimora::sim
