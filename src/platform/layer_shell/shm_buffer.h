#pragma once

#include <QImage>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace tavimora::layer_shell {

// A picture in memory shared with the compositor: premultiplied ARGB, 32 bits a pixel, which
// Qt's ARGB32_Premultiplied and the compositor's ARGB8888 both read the same on this
// little-endian machine. The compositor reads it from the commit that attaches it until it
// releases it; meanwhile it must not be drawn into.
class ShmBuffer {
 public:
  // nullptr when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  QImage& Image() { return image_; }
  wl_buffer* Buffer() const { return buffer_; }
  // Handed to the compositor and not yet released.
  bool Busy() const { return busy_; }
  void MarkAttached() { busy_ = true; }

 private:
  ShmBuffer(void* memory, std::size_t length, wl_buffer* buffer, int width, int height);
  static void OnRelease(void* data, wl_buffer* buffer);

  void* memory_;
  std::size_t length_;
  wl_buffer* buffer_;
  QImage image_;
  bool busy_ = false;
};

}  // namespace tavimora::layer_shell
