#pragma once

#include <utility>
#include <vector>

#include "platform/gamma_range.h"

namespace tavimora::sim {

// Records each request to widen the range. Its step runs until the test ends it, with the
// answer the test set.
class SimGammaRange : public GammaRange {
 public:
  void Widen(WidenDone done) override {
    ++widen_requests;
    running.push_back(std::move(done));
  }
  // Ends every step that runs, each with `answer`.
  void EndSteps() {
    for (const WidenDone& done : std::exchange(running, {})) done(answer);
  }

  WidenResult answer{Outcome::kWidened, {}};
  int widen_requests = 0;
  std::vector<WidenDone> running;
};

}  // namespace tavimora::sim
