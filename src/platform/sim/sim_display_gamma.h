#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_gamma.h"

namespace tavimora::sim {

// One display in memory; every upload is recorded.
struct SimScreen {
  GammaRamp ramp;  // what the display shows
  bool read_fails = false;
  bool set_fails = false;
  // How many high bits of each value a set keeps, the rest filled from them as a display
  // reads them back (8: Wine's VidMode ramp, 257 x (v >> 8)).
  int kept_bits = 16;
  // A set equal to the last set is taken and ignored, as some drivers do.
  bool ignores_identical = false;
  // Takes every set and shows none of them, as Windows 10 does with a ramp out of its range.
  bool refuses_silently = false;
  std::string name;  // as the system names it; empty: no name
  // The system refused its ramps to the program as a whole, as a compositor that gave them to
  // another client: not listed, neither read nor set, until a question is answered yes.
  bool refused = false;
  bool yields_when_asked = false;  // the next answer to AskAgain is yes
  int asked_again = 0;
  int reads = 0;
  std::vector<GammaRamp> uploads;     // every accepted SetRamp, in order
  std::optional<GammaRamp> last_set;  // what the driver remembers as given last
};

// Displays in memory, listed in the order of their ids. The primary one is there from the
// start, and most tests need it alone, so its fields are at hand under their own names.
class SimDisplayGamma : public DisplayGamma {
 public:
  static constexpr DisplayId kPrimary = 1;

  std::vector<DisplayId> Displays() override;
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  void FinishUploads() override { finished_uploads = sent_uploads; }
  void SetChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
  std::string NameOf(DisplayId display) override;
  std::vector<DisplayId> Refused() override;
  // Counts the question; its answer comes with AnswerQuestions, as a compositor's comes later.
  void AskAgain(DisplayId display) override;

  // Answers the questions asked so far: a display that yields is listed again, and the change
  // is told; a no changes nothing.
  void AnswerQuestions();
  // The system takes a display's ramps back, as a compositor's `failed` does, and tells it.
  void RefuseFromOutside(DisplayId display);
  // Adds or removes a display, as a monitor plugged in or out, and tells the change.
  SimScreen& Connect(DisplayId display, const GammaRamp& shown);
  void Disconnect(DisplayId display);
  // Tells the change handler, as a mode change or a wake-up does.
  void TellChange();
  // Puts `shown` on a display from outside and tells nobody, as another program or a driver
  // resetting its own ramp does; the driver's memory of the last set stays.
  void ResetFromOutside(DisplayId display, const GammaRamp& shown);

  // `ramp` as a display keeping `kept_bits` bits of each value shows it.
  static GammaRamp Rounded(const GammaRamp& ramp, int kept_bits);

  std::map<DisplayId, SimScreen> screens{{kPrimary, SimScreen{}}};
  GammaRamp& ramp = screens[kPrimary].ramp;
  bool& read_fails = screens[kPrimary].read_fails;
  bool& set_fails = screens[kPrimary].set_fails;
  int& reads = screens[kPrimary].reads;
  std::vector<GammaRamp>& uploads = screens[kPrimary].uploads;
  // Uploads to any display: all accepted, and those that FinishUploads has seen taken.
  int sent_uploads = 0;
  int finished_uploads = 0;

 private:
  std::function<void()> changed_;
  std::vector<DisplayId> asked_;  // not answered yet
};

}  // namespace tavimora::sim
