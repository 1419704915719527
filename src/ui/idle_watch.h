#pragma once

#include <functional>
#include <memory>

#include "platform/change_notices.h"
#include "platform/timer.h"

namespace tavimora {

// A watch timer that ticks only while its answer can change. It runs while its state lasts;
// once a tick has found nothing to do it sleeps, if the platform tells of the next change, and
// that change wakes it: its next tick then comes one interval later, as a running timer's
// would have come at most one interval after the change. Where the platform cannot tell, the
// timer ticks all through its state, as it always did.
class IdleWatch {
 public:
  // Takes the notices of the watched change, calling `wake` at each; nullptr where the
  // platform cannot tell.
  using Subscribe = std::function<std::unique_ptr<ChangeNotices>(std::function<void()> wake)>;

  IdleWatch(Timer& timer, Subscribe subscribe) : timer_(timer), subscribe_(std::move(subscribe)) {}

  // The watch's state begins (the notices are taken and the timer runs) or ends (both stop).
  void SetActive(bool active);
  // The last tick found nothing to do.
  void Idle();

 private:
  Timer& timer_;
  Subscribe subscribe_;
  std::unique_ptr<ChangeNotices> notices_;
  bool active_ = false;
};

}  // namespace tavimora
