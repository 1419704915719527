#include "platform/linux/instance_guard_local.h"

#include <unistd.h>

#include <iostream>

#include "platform/linux/instance_request_listener.h"
#include "platform/linux/local_socket.h"
#include "platform/linux/show_panel_request.h"
#include "platform/linux/xdg_paths.h"

namespace tavimora::linux_platform {
namespace {

void WarnOnStandardError(const std::string& message) {
  std::cerr << "tavimora: " << message << '\n';
}

}  // namespace

LocalInstanceGuard::LocalInstanceGuard(const InstanceIdentity& identity, WatchReadable watch)
    : LocalInstanceGuard(InstanceFolder(), identity, kDefaultAnswerWait, WarnOnStandardError,
                         std::move(watch)) {}

LocalInstanceGuard::LocalInstanceGuard(std::filesystem::path folder,
                                       const InstanceIdentity& identity,
                                       std::chrono::milliseconds answer_wait, Warn warn,
                                       WatchReadable watch)
    : folder_(std::move(folder)),
      paths_(InstancePathsIn(folder_, identity.name)),
      show_panel_message_(identity.show_panel_message),
      answer_wait_(answer_wait),
      warn_(std::move(warn)),
      watch_(std::move(watch)) {}

LocalInstanceGuard::~LocalInstanceGuard() {
  // Still holding the lock here, so the socket file is surely ours to remove.
  if (listener_) {
    listener_.reset();
    ::unlink(paths_.socket.c_str());
  }
}

bool LocalInstanceGuard::TryBecomeFirst() {
  using Outcome = InstanceLock::Outcome;
  std::error_code error = MakeOwnedPrivateFolder(folder_);
  Outcome outcome = Outcome::kFailed;
  if (!error) {
    outcome = lock_.TryAcquire(paths_.lock_file);
    error = lock_.Error();
  }
  if (outcome == Outcome::kHeldElsewhere) return false;
  if (outcome == Outcome::kFailed) {
    warn_("could not take the single-instance lock " + paths_.lock_file.string() + " (" +
          error.message() + "), so this copy starts without checking for another one. " +
          "Make sure " + folder_.string() + " is a folder of yours that only you can open " +
          "(chmod 700), or remove it and start the program again.");
    return true;
  }
  first_ = true;
  // A socket file left by an instance that crashed would only make later starts talk to
  // nobody; the lock says no live instance uses it.
  ::unlink(paths_.socket.c_str());
  return true;
}

void LocalInstanceGuard::SendShowPanel() {
  SendShowPanelRequest(paths_.socket, show_panel_message_, answer_wait_);
}

void LocalInstanceGuard::Listen(std::function<void()> on_show_panel) {
  if (!first_) return;  // without the lock the socket path may be another instance's
  listener_.reset();
  std::error_code error;
  UniqueFd listening = ListenOnLocalSocket(paths_.socket, error);
  if (!listening) {
    warn_("could not open the request socket " + paths_.socket.string() + " (" + error.message() +
          "); starting the program again will not bring this copy " +
          "forward. Use its tray icon instead.");
    return;
  }
  listener_ = std::make_unique<InstanceRequestListener>(std::move(listening), show_panel_message_,
                                                        watch_, std::move(on_show_panel));
}

}  // namespace tavimora::linux_platform
