#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavimora {

// The longest request line a later start hands to the first instance: "level 100" and its
// line end, with room to spare.
inline constexpr std::size_t kMaxRequestBytes = 32;
// The longest answer: "ok", the status lines and what may join them later.
inline constexpr std::size_t kMaxAnswerBytes = 512;

// What came of a request that a later start handed to the first instance.
struct RequestReply {
  enum class Fate {
    kAnswered,         // the first instance took the request and answered it: `answer`
    kNobodyListening,  // no first instance took it: none runs, or none listens yet
    kNoAnswer,         // the first instance took it, but no whole answer came within the wait
  };
  Fate fate = Fate::kNobodyListening;
  std::string answer;

  bool operator==(const RequestReply&) const = default;
};

// What tells the instances of this program apart from every other program's; the program
// chooses both and hands them to its guard, which reads them while it is made.
struct InstanceIdentity {
  std::string_view name;             // of the lock that marks the first instance
  std::uint32_t show_panel_message;  // by which a later start asks for the full panel
};

// Keeps one running instance per user: the first start holds a lock for the life of its
// process, and any later start only asks that one to open its full panel, then ends.
class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;

  // True when no other instance of this user holds the lock; this one holds it from now on.
  // Never two instances: a second one would capture the dimmed display as its own and dim it
  // further. So when the lock cannot be taken at all, the answer is false too, and the guard
  // says why. Once true, asking again is true and changes nothing.
  virtual bool TryBecomeFirst() = 0;

  // Second instance: asks the first to open its full panel and returns once the first has
  // handled the request, when nobody is listening yet, or after a bounded wait for a first
  // instance that does not answer.
  virtual void SendShowPanel() = 0;

  // First instance: from now on calls `on_show_panel` on the user-interface thread for each
  // request, and releases the sender only after it has returned.
  virtual void Listen(std::function<void()> on_show_panel) = 0;

  // Second instance: hands the program's request `line` (one line of text, without its end)
  // to the first and returns what came of it: the first's answer, nobody listening, or no
  // answer within the bounded wait from a first that took the request. A guard without a
  // channel for requests finds nobody listening.
  virtual RequestReply SendRequest(std::string_view line) {
    (void)line;
    return {};
  }

  // First instance, before Listen: from then on calls `on_request` on the user-interface
  // thread with each request line of a later start of this user, and sends back its answer.
  virtual void ListenForRequests(std::function<std::string(std::string_view line)> on_request) {
    (void)on_request;
  }
};

}  // namespace tavimora
