#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "platform/instance_guard.h"

namespace tavimora::linux_platform {

// What travels over the instance socket: the sender writes one line of text ended by '\n'
// (at most kMaxRequestBytes before its end), the receiver answers with text of its own (at
// most kMaxAnswerBytes) once it has handled the line, and hangs up, which ends the answer.

// Sends the request `line` (without its end) to the socket at `socket` and returns the answer
// once the receiver hung up. Nobody listening when nobody of this user listens there (or the
// line does not fit, and nothing is sent); no answer when a listener took it but no whole
// answer came within `wait`, or a longer one, and when the listener's backlog stayed full all
// the while.
RequestReply SendRequestLine(const std::filesystem::path& socket, std::string_view line,
                             std::chrono::milliseconds wait);

}  // namespace tavimora::linux_platform
