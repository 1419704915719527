#pragma once

#include <type_traits>
#include <utility>

namespace tavimora::linux_platform {

// Owns one handle of the system and gives it back when it goes: one shape for every kind of
// handle the Linux and Wayland platforms hold (file descriptors, what Xlib and RandR hand out,
// Wayland proxies), so that a reader never asks who frees what. `Traits` names the handle, the
// value that holds nothing, and the call that gives it back:
//   struct Traits {
//     using Handle = ...;
//     static constexpr Handle kNone = ...;
//     static void Free(Handle handle);
//   };
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle Get() const { return handle_; }
  bool Valid() const { return handle_ != Traits::kNone; }
  explicit operator bool() const { return Valid(); }
  // What a pointer handle points to.
  Handle operator->() const requires std::is_pointer_v<Handle> { return handle_; }
  auto& operator*() const requires std::is_pointer_v<Handle> { return *handle_; }

  // For the calls that hand a handle out through a pointer (XGetWindowProperty and the like):
  // whatever was held before is given back first.
  Handle* Receive() {
    Reset();
    return &handle_;
  }

  // Gives back what was held, if anything, and holds `handle` from now on.
  void Reset(Handle handle = Traits::kNone) {
    if (Valid()) Traits::Free(handle_);
    handle_ = handle;
  }
  // Holds nothing from now on; the caller owns what was held.
  Handle Release() { return std::exchange(handle_, Traits::kNone); }

 private:
  Handle handle_ = Traits::kNone;
};

// The traits of a pointer that `free` gives back, null for nothing: what a library hands out
// with its own call to free it (XRRFreeGamma, wl_registry_destroy).
template <typename T, auto free>
struct FreedBy {
  using Handle = T*;
  static constexpr Handle kNone = nullptr;
  static void Free(Handle handle) { free(handle); }
};

// A pointer that `free` gives back.
template <typename T, auto free>
using UniquePointer = UniqueHandle<FreedBy<T, free>>;

}  // namespace tavimora::linux_platform
