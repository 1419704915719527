#pragma once

#include "platform/gamma_range.h"

namespace tavimora::sim {

// Records each request to widen the range and answers as the test tells it.
class SimGammaRange : public GammaRange {
 public:
  WidenResult Widen() override {
    ++widen_requests;
    return answer;
  }
  WidenResult answer{Outcome::kWidened, {}};
  int widen_requests = 0;
};

}  // namespace tavimora::sim
