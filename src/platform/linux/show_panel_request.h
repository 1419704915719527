#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/instance_guard.h"

namespace tavimora::linux_platform {

// What travels over the instance socket: the sender writes the message number (4 bytes, host
// order: both ends run on this machine), the receiver answers with one byte once it has
// handled the message, and both hang up.
inline constexpr std::size_t kShowPanelRequestSize = 4;
std::array<unsigned char, kShowPanelRequestSize> ShowPanelRequestBytes(std::uint32_t message);
bool IsShowPanelRequest(std::span<const unsigned char> bytes, std::uint32_t message);
inline constexpr unsigned char kShowPanelAnswer = 0;

enum class ShowPanelDelivery {
  kHandled,          // the first instance answered after handling it
  kNobodyListening,  // no first instance, or one that does not take requests yet
  kNoAnswer,         // connected, but no answer within the wait
};

// Sends the request `message` to the socket at `socket` and waits at most `wait` for the
// answer, so that a first instance that hangs cannot keep a second start from ending.
ShowPanelDelivery SendShowPanelRequest(const std::filesystem::path& socket, std::uint32_t message,
                                       std::chrono::milliseconds wait);

// The program's own requests travel as one line of text ended by '\n', at most this long with
// its end; the receiver answers with text of its own and hangs up, which ends the answer.
inline constexpr std::size_t kMaxRequestLineBytes = 64;

// Sends the request `line` (without its end, shorter than kMaxRequestLineBytes) to the socket
// at `socket` and returns the answer, of at most `max_answer` bytes, once the receiver hung
// up. Nobody listening when nobody of this user listens there (or the line does not fit, and
// nothing is sent); no answer when a listener took it but no whole answer came within `wait`,
// or a longer one, and when the listener's backlog stayed full all the while.
RequestReply SendRequestLine(const std::filesystem::path& socket, std::string_view line,
                             std::chrono::milliseconds wait, std::size_t max_answer);

}  // namespace tavimora::linux_platform
