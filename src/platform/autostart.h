#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tavimora {

// The entry that starts the program at login could not be set; the text says why and what to
// do about it.
class AutostartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The place that starts programs at login, opened for writing.
class RunKey {
 public:
  virtual ~RunKey() = default;  // closes it
  // Makes the system start `program_path` at login; AutostartError when it cannot.
  virtual void SetEntry(const std::string& program_path) = 0;
  // Removes the entry; an entry that does not exist is no error.
  virtual void DeleteEntry() = 0;
  // Marks the entry as on in the system's own list of start-up programs, where the system
  // keeps one beside the entry (Windows: Task Manager's and Settings' start-up list). A
  // failure is logged: the entry itself is there.
  virtual void MarkOn() {}
};

class Autostart {
 public:
  virtual ~Autostart() = default;
  // The absolute path of the running program's executable.
  virtual std::string ProgramPath() = 0;
  // nullptr when the place cannot be opened for writing.
  virtual std::unique_ptr<RunKey> OpenRunKey() = 0;
  // The user's own on or off for the entry in the system's list of start-up programs;
  // nullopt where the user has not chosen there, or the system keeps no such list.
  virtual std::optional<bool> UserChoice() { return std::nullopt; }
};

}  // namespace tavimora
