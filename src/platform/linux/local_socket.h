#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/linux/unique_fd.h"

namespace tavimora::linux_platform {

using Deadline = std::chrono::steady_clock::time_point;

// Milliseconds left until `deadline` for poll(), never negative.
int MillisecondsUntil(Deadline deadline);

// A non-blocking stream socket listening at `path`, which only its owner may connect to.
// Whatever is at `path` is removed first: the caller must be the one allowed to be there
// (the holder of the instance lock), so anything found is left over from a crash.
UniqueFd ListenOnLocalSocket(const std::filesystem::path& path, std::error_code& error);

// The next pending connection made by this user, non-blocking; connections of other users
// are closed on the spot and skipped. An empty result when none is pending.
UniqueFd AcceptFromCurrentUser(int listening_fd);

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsCurrentUser(int connected_fd);

// A non-blocking socket connected to `path`. A full backlog is waited out until `deadline`;
// an empty result when nobody listens there or the deadline passed. With `backlog_full`, that
// tells the two apart: true when a listener was there, too busy to take the connection.
UniqueFd ConnectToLocalSocket(const std::filesystem::path& path, Deadline deadline,
                              bool* backlog_full = nullptr);

}  // namespace tavimora::linux_platform
