/*
 * Starts and stops a watch timer with its state, and lets an idle timer sleep until the subscribed
 * change notice wakes it.
 */
#include "ui/idle_watch.h"

namespace tavimora {

void IdleWatch::SetActive(bool active) {
  if (active && !active_) {
    active_ = true;
    notices_ = subscribe_([this] {
      if (active_) timer_.SetEnabled(true);
    });
  } else if (!active && active_) {
    active_ = false;
    notices_.reset();
  }
  timer_.SetEnabled(active);
}

void IdleWatch::Idle() {
  // Without notices nothing would wake a stopped timer, so it keeps ticking.
  if (active_ && notices_) timer_.SetEnabled(false);
}

}  // namespace tavimora
