/*
 * Makes a picture buffer the compositor can read. The memory comes from a memfd, is mapped into
 * the process, and is offered to the compositor as a wl_buffer from a short-lived wl_shm pool. A
 * QImage wraps the same memory, so Qt painting lands directly in the buffer. Busy is set by
 * MarkAttached and cleared when the compositor's release event reaches OnRelease.
 */
#include "platform/layer_shell/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "platform/linux/unique_fd.h"
#include "platform/linux/unique_handle.h"

namespace tavimora::layer_shell {

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height) {
  // Zero or negative sizes give no buffer.
  if (width <= 0 || height <= 0) return nullptr;
  // 4 bytes a pixel: a 100 by 50 buffer has a stride of 400 and a length of 20000 bytes.
  const int stride = width * 4;
  const std::size_t length = static_cast<std::size_t>(stride) * height;
  const linux_platform::UniqueFd fd(memfd_create("tavimora-window", MFD_CLOEXEC));
  // UniqueFd closes the file on every return. On success, the mapping and the pool's buffer keep
  // the memory.
  if (fd.Get() < 0 || ftruncate(fd.Get(), static_cast<off_t>(length)) != 0) return nullptr;
  void* memory = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
  if (memory == MAP_FAILED) return nullptr;
  // Only for making the buffer, which keeps the memory once the pool is gone.
  const linux_platform::UniquePointer<wl_shm_pool, wl_shm_pool_destroy> pool(
      wl_shm_create_pool(shm, fd.Get(), static_cast<std::int32_t>(length)));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool.Get(), 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
  return std::unique_ptr<ShmBuffer>(new ShmBuffer(memory, length, buffer, width, height));
}

ShmBuffer::ShmBuffer(void* memory, std::size_t length, wl_buffer* buffer, int width, int height)
    : memory_(memory),
      length_(length),
      buffer_(buffer),
      image_(static_cast<uchar*>(memory), width, height, width * 4,
             QImage::Format_ARGB32_Premultiplied) {
  // The static listener outlives every buffer. `this` is its user data, so the object must stay
  // put: it cannot be copied and lives behind a unique_ptr.
  static constexpr wl_buffer_listener kReleaseListener{&ShmBuffer::OnRelease};
  wl_buffer_add_listener(buffer_, &kReleaseListener, this);
}

ShmBuffer::~ShmBuffer() {
  // The buffer is destroyed before the memory under it is unmapped.
  wl_buffer_destroy(buffer_);
  munmap(memory_, length_);
}

void ShmBuffer::OnRelease(void* data, wl_buffer*) {
  static_cast<ShmBuffer*>(data)->busy_ = false;
}

}  // namespace tavimora::layer_shell
