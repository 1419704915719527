#include "platform/linux/instance_guard_local.h"

#include <unistd.h>

#include "platform/linux/instance_request_listener.h"
#include "platform/linux/instance_request_sender.h"
#include "platform/linux/local_socket.h"
#include "platform/linux/xdg_paths.h"

namespace tavimora::linux_platform {

LocalInstanceGuard::LocalInstanceGuard(const InstanceIdentity& identity, DebugOutput& debug,
                                       WatchReadable watch)
    : LocalInstanceGuard(
          InstanceFolders(), identity, kDefaultAnswerWait,
          [&debug](const std::string& message) { debug.Write("tavimora: " + message); },
          std::move(watch)) {}

LocalInstanceGuard::LocalInstanceGuard(std::vector<std::filesystem::path> folders,
                                       const InstanceIdentity& identity,
                                       std::chrono::milliseconds answer_wait, Warn warn,
                                       WatchReadable watch)
    : answer_wait_(answer_wait), warn_(std::move(warn)), watch_(std::move(watch)) {
  for (auto& folder : folders) {
    InstancePaths paths = InstancePathsIn(folder, identity.name);
    places_.push_back({std::move(folder), std::move(paths), {}});
  }
}

LocalInstanceGuard::~LocalInstanceGuard() {
  // Still holding the lock here, so the socket file is surely ours to remove.
  if (listener_) {
    listener_.reset();
    ::unlink(chosen_->paths.socket.c_str());
  }
}

bool LocalInstanceGuard::TryBecomeFirst() {
  if (first_) return true;  // the lock is ours already
  std::string unusable;
  for (Place& place : places_) {
    const std::error_code error = TakeLockIn(place);
    if (!error) {
      chosen_ = &place;
      break;
    }
    if (error == std::errc::resource_unavailable_try_again) {
      chosen_ = &place;  // the first instance holds it: the request goes there
      ReleaseAll();
      return false;
    }
    unusable += (unusable.empty() ? "" : "; ") + place.folder.string() + ": " + error.message();
  }
  if (!chosen_) {
    warn_("no folder can hold the single-instance lock (" + unusable +
          "), so this copy ends: unchecked, it could run beside another one and dim the screen "
          "twice. Make sure " +
          places_.front().folder.string() +
          " is a folder of yours that only you can open (chmod 700), or remove it, and start "
          "the program again.");
    return false;
  }
  if (HeldElsewhereAfter(*chosen_)) {
    ReleaseAll();
    return false;
  }
  if (!unusable.empty()) {
    warn_("the single-instance lock is kept in " + chosen_->folder.string() + " instead of " +
          unusable + ". Make sure " + places_.front().folder.string() +
          " is a folder of yours that only you can open (chmod 700), or remove it.");
  }
  first_ = true;
  // A socket file left by an instance that crashed would only make later starts talk to
  // nobody; the lock says no live instance uses it.
  ::unlink(chosen_->paths.socket.c_str());
  return true;
}

// No error when the lock is now ours; EAGAIN when another instance holds it.
std::error_code LocalInstanceGuard::TakeLockIn(Place& place) {
  std::error_code error = MakePrivateFolders(place.folder.parent_path());
  if (!error) error = MakeOwnedPrivateFolder(place.folder);
  if (error) return error;
  switch (place.lock.TryAcquire(place.paths.lock_file)) {
    case InstanceLock::Outcome::kAcquired:
      return {};
    case InstanceLock::Outcome::kHeldElsewhere:
      return std::make_error_code(std::errc::resource_unavailable_try_again);
    case InstanceLock::Outcome::kFailed:
      break;
  }
  return place.lock.Error();
}

// A copy that started while an earlier folder could not be used holds its lock in a later one;
// only an existing lock file can be held, so nothing is created for the look.
bool LocalInstanceGuard::HeldElsewhereAfter(const Place& chosen) {
  for (auto place = places_.rbegin(); &*place != &chosen; ++place) {
    const auto outcome = place->lock.TryAcquire(place->paths.lock_file, /*create=*/false);
    place->lock.Release();
    if (outcome == InstanceLock::Outcome::kHeldElsewhere) {
      chosen_ = &*place;
      return true;
    }
  }
  return false;
}

void LocalInstanceGuard::ReleaseAll() {
  for (Place& place : places_) place.lock.Release();
}

void LocalInstanceGuard::Listen(std::function<std::string(std::string_view line)> on_request) {
  if (!first_) return;  // without the lock the socket path may be another instance's
  listener_.reset();
  std::error_code error;
  UniqueFd listening = ListenOnLocalSocket(chosen_->paths.socket, error);
  if (!listening) {
    warn_("could not open the request socket " + chosen_->paths.socket.string() + " (" +
          error.message() + "); starting the program again will not bring this copy " +
          "forward. Use its tray icon instead.");
    return;
  }
  listener_ = std::make_unique<InstanceRequestListener>(std::move(listening), watch_,
                                                        std::move(on_request));
}

RequestReply LocalInstanceGuard::SendRequest(std::string_view line) {
  return SendRequestLine(Paths().socket, line, answer_wait_);
}

}  // namespace tavimora::linux_platform
