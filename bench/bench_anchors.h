#pragma once

// What the benchmarks measure against, each in the same run as the thing measured: the
// median of a series, and the raw ramp upload, the least any change of level can cost.

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace tavimora {

inline double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Wall times of several series taken in turns inside one benchmark loop, so that every series
// sees the same load of a shared machine and server; their medians are compared.
class TurnTimes {
 public:
  explicit TurnTimes(std::size_t series) : times_(series) {}

  // Runs `work` and keeps its time in the series `index`.
  template <typename Work>
  void Time(std::size_t index, Work&& work) {
    TimeEach(index, 1, work);
  }
  // Runs `work`, which makes `calls` calls of what is measured, and keeps the time of one call
  // in the series `index`.
  template <typename Work>
  void TimeEach(std::size_t index, int calls, Work&& work) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    work();
    const std::chrono::duration<double, std::micro> taken = Clock::now() - start;
    times_[index].push_back(taken.count() / calls);
  }
  double MedianMicroseconds(std::size_t index) const { return Median(times_[index]); }

 private:
  std::vector<std::vector<double>> times_;
};

// The fewest calls that put a ramp on the screen, with the CRTC and two ramps
// (the display's own and a dimmed one, so that every upload changes the screen) at hand.
class RawUpload {
 public:
  RawUpload() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display_, DefaultRootWindow(display_));
    if (resources && resources->ncrtc > 0) crtc_ = resources->crtcs[0];
    if (resources) XRRFreeScreenResources(resources);
    const int size = crtc_ != 0 ? XRRGetCrtcGammaSize(display_, crtc_) : 0;
    if (size <= 0) return;
    ramps_[0] = XRRGetCrtcGamma(display_, crtc_);
    ramps_[1] = XRRAllocGamma(size);
    for (int i = 0; i < size; ++i) {
      ramps_[1]->red[i] = ramps_[1]->green[i] = ramps_[1]->blue[i] =
          static_cast<unsigned short>(ramps_[0]->red[i] / 2);
    }
  }
  ~RawUpload() {
    if (ramps_[0] != nullptr) XRRSetCrtcGamma(display_, crtc_, ramps_[0]);
    for (XRRCrtcGamma* ramp : ramps_) {
      if (ramp != nullptr) XRRFreeGamma(ramp);
    }
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  RawUpload(const RawUpload&) = delete;
  RawUpload& operator=(const RawUpload&) = delete;

  bool Ready() const { return ramps_[0] != nullptr && ramps_[1] != nullptr; }
  void Upload() {
    XRRSetCrtcGamma(display_, crtc_, ramps_[turn_ ^= 1]);
    XFlush(display_);
  }

 private:
  Display* display_;
  RRCrtc crtc_ = 0;
  XRRCrtcGamma* ramps_[2] = {nullptr, nullptr};
  std::size_t turn_ = 0;
};

}  // namespace tavimora
