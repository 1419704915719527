#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testing_support {

// Where the tests run with everything they need set up (continuous integration sets
// TAVIMORA_TEST_ENVIRONMENT=complete), a missing display, server or tool is a broken set-up,
// not a reason to pass in silence.
inline bool TestEnvironmentComplete() {
  const char* promise = std::getenv("TAVIMORA_TEST_ENVIRONMENT");
  return promise != nullptr && std::strcmp(promise, "complete") == 0;
}

}  // namespace testing_support

// Skips the test for the stated reason on a machine that lacks what it needs, and fails it
// where the environment is promised complete.
#define TAVIMORA_MISSING_ENVIRONMENT(why)                            \
  do {                                                               \
    if (::testing_support::TestEnvironmentComplete()) {              \
      GTEST_FAIL() << "the test environment is incomplete: " << why; \
    } else {                                                         \
      GTEST_SKIP() << why;                                           \
    }                                                                \
  } while (false)
