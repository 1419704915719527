#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavimora {

// The bounds of the instance channel, the same on every platform. A request is one line of
// text; the longest one, without its end, is "level 100" with room to spare.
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
// chooses them and hands them to its guard, which reads them while it is made.
struct InstanceIdentity {
  std::string_view name;  // of the lock that marks the first instance
  // Windows: the window message by which earlier copies of the program ask the main window
  // for its full panel, and the request line it stands for; the program hears it as that line.
  std::uint32_t show_panel_message;
  std::string_view show_panel_request;
};

// Keeps one running instance per user: the first start holds a lock for the life of its
// process, and any later start only hands it its request, then ends.
class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;

  // True when no other instance of this user holds the lock; this one holds it from now on.
  // Never two instances: a second one would capture the dimmed display as its own and dim it
  // further. So when the lock cannot be taken at all, the answer is false too, and the guard
  // says why. Once true, asking again is true and changes nothing.
  virtual bool TryBecomeFirst() = 0;

  // Second instance: hands the program's request `line` (one line of text without its end, at
  // most kMaxRequestBytes) to the first and returns what came of it: the first's answer,
  // nobody listening, or no answer within a bounded wait from a first that took the request,
  // so that a first instance that hangs cannot keep a later start from ending.
  virtual RequestReply SendRequest(std::string_view line) = 0;

  // First instance: from now on calls `on_request` on the user-interface thread with each
  // request line of a later start of this user, and sends back its answer (at most
  // kMaxAnswerBytes) once it has returned. What a line means is the program's to decide.
  virtual void Listen(std::function<std::string(std::string_view line)> on_request) = 0;
};

}  // namespace tavimora
