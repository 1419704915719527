#pragma once

// Google Benchmark has no MinGW build in Debian, so the Windows benchmarks time their loops
// themselves: the body runs in rounds that double until one lasts half a second, and the
// mean time of that round is printed in the shape of Google Benchmark's lines.
#include <chrono>
#include <cstdio>

namespace tavimora::bench {

template <typename Body>
void Measure(const char* name, Body body) {
  using Clock = std::chrono::steady_clock;
  body();  // the first call pays for loading and caches
  for (long iterations = 1;; iterations *= 2) {
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < iterations; ++i) body();
    const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
    if (elapsed.count() >= 500000.0 || iterations >= (1L << 30)) {
      std::printf("%-32s %12.2f us %12ld\n", name, elapsed.count() / iterations, iterations);
      return;
    }
  }
}

}  // namespace tavimora::bench
