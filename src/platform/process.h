#pragma once

namespace tavimora {

class Process {
 public:
  virtual ~Process() = default;
  // Ends the process at once with `status`; the event loop is not left first.
  virtual void Exit(int status) = 0;
};

}  // namespace tavimora
