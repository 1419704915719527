#pragma once

#include <memory>
#include <string>

namespace tavimora {

// The place that starts programs at login, opened for writing.
class RunKey {
 public:
  virtual ~RunKey() = default;  // closes it
  // Makes the system start `program_path` at login.
  virtual void SetEntry(const std::string& program_path) = 0;
  // Removes the entry; an entry that does not exist is no error.
  virtual void DeleteEntry() = 0;
};

class Autostart {
 public:
  virtual ~Autostart() = default;
  // The absolute path of the running program's executable.
  virtual std::string ProgramPath() = 0;
  // nullptr when the place cannot be opened for writing.
  virtual std::unique_ptr<RunKey> OpenRunKey() = 0;
};

}  // namespace tavimora
