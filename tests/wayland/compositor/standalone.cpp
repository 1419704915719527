// The test compositor as a program of its own, for the end-to-end tests of the built program:
//   tavimora-test-compositor NAME [--no-gamma] [SIZE...]
// listens at NAME in $XDG_RUNTIME_DIR with one output per SIZE (the length of its gamma
// curves, 0 for none), writes what it is given to stdout line by line, and ends on SIGTERM.
// SIGUSR1 plays another client that takes every output's curves (each control fails, and so
// does every one asked for), SIGUSR2 that client letting go.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wayland/compositor/test_compositor.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: tavimora-test-compositor NAME [--no-gamma] [SIZE...]\n", stderr);
    return 2;
  }
  // The compositor's thread inherits the mask: the signals reach only the wait below.
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGTERM);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGUSR1);
  sigaddset(&quit, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &quit, nullptr);

  int first_size = 2;
  const bool offer_gamma = !(argc > 2 && std::string(argv[2]) == "--no-gamma");
  if (!offer_gamma) first_size = 3;
  tavimora::testing_support::TestCompositor compositor(offer_gamma, stdout);
  std::vector<int> outputs;
  for (int i = first_size; i < argc; ++i) {
    outputs.push_back(
        compositor.AddOutput(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10))));
  }
  if (!compositor.ListenAt(argv[1])) {
    std::fprintf(stderr, "cannot listen at %s\n", argv[1]);
    return 1;
  }
  std::puts("listening");
  std::fflush(stdout);
  for (;;) {
    int signal = 0;
    sigwait(&quit, &signal);
    if (signal != SIGUSR1 && signal != SIGUSR2) return 0;
    for (const int output : outputs) compositor.HoldElsewhere(output, signal == SIGUSR1);
  }
}
