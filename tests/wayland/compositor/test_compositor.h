#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wayland/compositor/layer_shell_server.h"

namespace tavimora::testing_support {

// A small Wayland compositor for the tests, on its own thread: outputs of 1920 x 1080, the
// wlroots gamma control manager and, when asked, wlroots' layer shell with what its surfaces
// need (see LayerShellServer). Like a wlroots compositor it gives one control per output
// (a second one, one for an output without curves and one for an output another client holds,
// gets `failed`), names its outputs "WL-1", "WL-2"..., reads each table from
// the file's offset as it comes, and ends a client with an error when the file's length is
// not three curves of the output's length. It records every table it was given and every
// control's end.
class TestCompositor {
 public:
  struct OutputRecord {
    std::uint32_t gamma_size = 0;  // 0: the output has no gamma curves
    // Every table set, red, green and blue after one another.
    std::vector<std::vector<std::uint16_t>> tables;
    int controls_given = 0;
    int controls_ended = 0;
    bool gone = false;
  };
  // Keyed by the output's number, 1 for the first one added.
  using Records = std::map<int, OutputRecord>;

  // `offer_gamma`: whether the gamma control manager is a global. `log`, when given, gets a
  // line for each control given or ended and each table set.
  explicit TestCompositor(bool offer_gamma = true, std::FILE* log = nullptr);
  ~TestCompositor();
  TestCompositor(const TestCompositor&) = delete;
  TestCompositor& operator=(const TestCompositor&) = delete;

  // A client's end of a new connection.
  int ConnectClient();
  // Also listens at `name` in $XDG_RUNTIME_DIR; false when it cannot.
  bool ListenAt(const std::string& name);
  // Adds an output whose curves have `gamma_size` entries (0: none); returns its number.
  int AddOutput(std::uint32_t gamma_size);
  void RemoveOutput(int output);
  // Takes the output's control away from its client, as when another client gets it.
  void FailControl(int output);
  // With `held`, another client takes the output's curves: the control given fails, and so
  // does every one asked for until it lets go (`held` false).
  void HoldElsewhere(int output, bool held);

  // Offers the layer shell, surfaces, shared memory, a seat with a pointer and, with
  // `toplevels`, the foreign toplevel manager; before any client connects.
  void OfferLayerShell(bool toplevels = true);
  std::vector<LayerSurfaceRecord> Layers();
  bool WaitForLayers(const std::function<bool(const std::vector<LayerSurfaceRecord>&)>& done);
  // Runs `act` with the layer shell on the compositor's thread; what it returns.
  bool WithLayerShell(const std::function<bool(LayerShellServer&)>& act);

  Records Snapshot();
  // Waits until `done` holds for the records; false after a generous bound, which only keeps
  // a broken test from hanging.
  bool WaitFor(const std::function<bool(const Records&)>& done);
  // Runs `call` on the compositor's thread and returns once it ran.
  void Run(std::function<void()> call);

  struct Server;

 private:
  std::unique_ptr<Server> server_;
  std::thread thread_;
};

}  // namespace tavimora::testing_support
