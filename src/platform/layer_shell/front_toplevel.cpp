/*
 * Tracks other clients' windows through the wlroots foreign-toplevel protocol and answers whether
 * any is active and whether an active one is full-screen on the program's output. The manager's
 * NewToplevel wraps each handle in a Toplevel that owns the handle's proxy and points back to its
 * FrontToplevel. The handle's events write into the next_ fields; Done copies them into the fields
 * the queries read and then calls changed_. Closed drops the window and calls changed_ too.
 * Finished destroys the manager proxy and clears manager_, so the destructor does not destroy it a
 * second time.
 */
#include "platform/layer_shell/front_toplevel.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/linux/unique_handle.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace tavimora::layer_shell {

struct FrontToplevel::Toplevel {
  FrontToplevel* owner = nullptr;
  linux_platform::UniquePointer<zwlr_foreign_toplevel_handle_v1,
                                zwlr_foreign_toplevel_handle_v1_destroy>
      handle;
  bool activated = false, fullscreen = false, on_output = false;  // as told by `done`
  // These are staged by OutputEnter, OutputLeave and State and take effect only at Done, so a
  // query between events sees the last complete state.
  bool next_activated = false, next_fullscreen = false, next_on_output = false;
};

struct FrontToplevel::Listeners {
  static Toplevel& Of(void* data) { return *static_cast<Toplevel*>(data); }

  static void Title(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
  static void OutputEnter(void* data, zwlr_foreign_toplevel_handle_v1*, wl_output* output) {
    Toplevel& toplevel = Of(data);
    // Only the output given at construction counts; entering any other output leaves
    // next_on_output as it was.
    if (output == toplevel.owner->output_) toplevel.next_on_output = true;
  }
  static void OutputLeave(void* data, zwlr_foreign_toplevel_handle_v1*, wl_output* output) {
    Toplevel& toplevel = Of(data);
    if (output == toplevel.owner->output_) toplevel.next_on_output = false;
  }
  static void State(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    Toplevel& toplevel = Of(data);
    // Each state event carries the whole set, so both flags are cleared before the array is read;
    // an empty array means neither active nor full-screen.
    toplevel.next_activated = toplevel.next_fullscreen = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    // The wl_array size is in bytes, so it is divided by the entry size: 8 bytes hold two states.
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
      if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
        toplevel.next_activated = true;
      if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN)
        toplevel.next_fullscreen = true;
    }
  }
  static void Done(void* data, zwlr_foreign_toplevel_handle_v1*) {
    Toplevel& toplevel = Of(data);
    toplevel.activated = toplevel.next_activated;
    toplevel.fullscreen = toplevel.next_fullscreen;
    toplevel.on_output = toplevel.next_on_output;
    if (toplevel.owner->changed_) toplevel.owner->changed_();
  }
  static void Closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    FrontToplevel& owner = *Of(data).owner;
    // Forget destroys the Toplevel that data points to, so the owner is taken first and the
    // Toplevel is not touched afterwards.
    owner.Forget(handle);
    if (owner.changed_) owner.changed_();
  }
  static void Parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}
  // The order follows the listener struct: title and app_id both go to Title, which ignores them.
  static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandle{
      Title, Title, OutputEnter, OutputLeave, State, Done, Closed, Parent};

  static void NewToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                          zwlr_foreign_toplevel_handle_v1* handle) {
    auto& front = *static_cast<FrontToplevel*>(data);
    auto toplevel = std::make_unique<Toplevel>();
    toplevel->owner = &front;
    toplevel->handle.Reset(handle);
    // The raw Toplevel pointer stays valid after the move into toplevels_, because moving a
    // unique_ptr does not move the object it holds.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandle, toplevel.get());
    front.toplevels_.push_back(std::move(toplevel));
  }
  static void Finished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    auto& front = *static_cast<FrontToplevel*>(data);
    // After finished the compositor sends nothing more on the manager; clearing manager_ keeps the
    // destructor from destroying it again.
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager));
    front.manager_ = nullptr;
  }
  static constexpr zwlr_foreign_toplevel_manager_v1_listener kManager{NewToplevel, Finished};
};

FrontToplevel::FrontToplevel(zwlr_foreign_toplevel_manager_v1* manager, wl_output* output,
                             std::function<void()> changed)
    : manager_(manager), output_(output), changed_(std::move(changed)) {
  zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &Listeners::kManager, this);
}

FrontToplevel::~FrontToplevel() {
  toplevels_.clear();  // each window's proxy goes with it, before the manager's
  // Stopping is a request the compositor answers later; the program is going, so the proxy
  // goes at once.
  if (manager_) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager_));
}

void FrontToplevel::Forget(zwlr_foreign_toplevel_handle_v1* handle) {
  // Destroying the Toplevel releases its handle through zwlr_foreign_toplevel_handle_v1_destroy.
  std::erase_if(toplevels_, [handle](const auto& t) { return t->handle.Get() == handle; });
}

bool FrontToplevel::AnyActive() const {
  return std::any_of(toplevels_.begin(), toplevels_.end(),
                     [](const auto& t) { return t->activated; });
}

bool FrontToplevel::ActiveFillsOutput() const {
  // All three must hold for the same window: an active window full-screen on another output, or a
  // full-screen window that is not active, gives false.
  return std::any_of(toplevels_.begin(), toplevels_.end(),
                     [](const auto& t) { return t->activated && t->fullscreen && t->on_output; });
}

}  // namespace tavimora::layer_shell
