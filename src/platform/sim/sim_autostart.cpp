/*
 * Simulates the login start-up list: the run key it opens writes straight into the SimAutostart
 * fields, so a test reads them afterwards.
 */
#include "platform/sim/sim_autostart.h"

namespace tavimora::sim {
namespace {

class SimRunKey : public RunKey {
 public:
  explicit SimRunKey(SimAutostart& autostart) : autostart_(autostart) {}
  void SetEntry(const std::string& program_path) override {
    // A set failure throws before the entry changes, so the old entry stays.
    if (autostart_.set_fails) throw AutostartError(*autostart_.set_fails);
    autostart_.entry = program_path;
  }
  void DeleteEntry() override { autostart_.entry.reset(); }
  void MarkOn() override {
    ++autostart_.marked_on;
    autostart_.user_choice = true;
  }

 private:
  SimAutostart& autostart_;
};

}  // namespace

std::unique_ptr<RunKey> SimAutostart::OpenRunKey() {
  if (open_fails) return nullptr;
  return std::make_unique<SimRunKey>(*this);
}

}  // namespace tavimora::sim
