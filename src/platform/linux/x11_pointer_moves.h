#pragma once

#include <functional>
#include <memory>

#include "platform/change_notices.h"
#include "platform/linux/x11_connection.h"

namespace tavimora::linux_platform {

// Every move of the pointer anywhere on an X screen, the moves of a drag included, from the
// input extension's raw motion on the root: no grab, whichever window the pointer is over and
// whoever grabs it, and without the round trip of asking where the pointer is. The raw motion
// is chosen only while somebody listens.
class X11PointerMoves : private X11Connection::Listener {
 public:
  // `connection` must outlive the watch.
  explicit X11PointerMoves(X11Connection& connection);
  ~X11PointerMoves() override;
  X11PointerMoves(const X11PointerMoves&) = delete;
  X11PointerMoves& operator=(const X11PointerMoves&) = delete;

  // Calls `on_move` at every move. Opens the connection; nullptr without one, without the input
  // extension 2.2 or when the connection is read only when asked.
  std::unique_ptr<ChangeNotices> Notify(std::function<void()> on_move);

 private:
  void Opened() override;
  void Note(XEvent& event) override;
  void Tell() override;
  bool Listened() const override { return moves_.Listened(); }
  void ChooseRawMotion(bool on);

  X11Connection& x_;
  int input_opcode_ = -1;  // the input extension's, or -1 without version 2.2
  bool moved_ = false;
  NoticeList moves_{[this](bool listened) {
    ChooseRawMotion(listened);
    x_.UpdateReading();
  }};
};

}  // namespace tavimora::linux_platform
