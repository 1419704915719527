#pragma once

#include <windows.h>

#include <utility>

namespace tavimora::win32 {

// Owns one handle of the system and gives it back with `Close` when it goes: one shape for
// every kind of handle the program holds (keys, kernel objects, device contexts, bitmaps,
// icons, windows, internet handles). A null handle holds nothing.
template <typename Handle, auto Close>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

  // For the calls that hand a handle out through a pointer (RegOpenKeyExW and the like):
  // whatever was held before is given back first.
  Handle* Receive() {
    reset();
    return &handle_;
  }

  void reset(Handle handle = Handle{}) {
    if (handle_ != Handle{}) Close(handle_);
    handle_ = handle;
  }
  Handle release() { return std::exchange(handle_, Handle{}); }

 private:
  Handle handle_{};
};

// A kernel object: mutex, process, thread. (Files, whose failure value is another, are not
// held this way.)
using KernelHandle = UniqueHandle<HANDLE, CloseHandle>;
// A device context of its own, made with CreateDCW or CreateCompatibleDC.
using DeviceContext = UniqueHandle<HDC, DeleteDC>;
using BitmapHandle = UniqueHandle<HBITMAP, DeleteObject>;
using IconHandle = UniqueHandle<HICON, DestroyIcon>;
using KeyHandle = UniqueHandle<HKEY, RegCloseKey>;

}  // namespace tavimora::win32
