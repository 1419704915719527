#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_output;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace tavimora::layer_shell {

// The other programs' windows as wlroots' foreign toplevel management tells them: which one
// is active and whether it fills `output`. Each window's state counts once the compositor has
// told all of it (`done`).
class FrontToplevel {
 public:
  // Takes `manager`; `output` is the output the program's windows are on. `changed` is called
  // whenever what is in front may have changed.
  FrontToplevel(zwlr_foreign_toplevel_manager_v1* manager, wl_output* output,
                std::function<void()> changed);
  ~FrontToplevel();
  FrontToplevel(const FrontToplevel&) = delete;
  FrontToplevel& operator=(const FrontToplevel&) = delete;

  // Whether a window is active now.
  bool AnyActive() const;
  // Whether the active window is full-screen on the output.
  bool ActiveFillsOutput() const;

 private:
  struct Listeners;
  struct Toplevel;
  void Forget(zwlr_foreign_toplevel_handle_v1* handle);

  zwlr_foreign_toplevel_manager_v1* manager_;
  wl_output* output_;
  std::function<void()> changed_;
  std::vector<std::unique_ptr<Toplevel>> toplevels_;
};

}  // namespace tavimora::layer_shell
