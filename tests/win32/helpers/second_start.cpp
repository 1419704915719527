// A later start of the program as the instance tests need it, in a process of its own:
// second_start <mutex name> <window title> <answer wait in ms> [<request line>]
// Ends with 0 after handing the first instance the show request, whatever came of it, 2 when
// it found itself first, 1 on bad use. With a request line it hands that to the first instead
// and ends with 0 when the answer was "ok" and the line itself, 3 when no answer came, 4 for
// any other answer.

#include <cstdlib>
#include <string>

#include "app/instance_names.h"
#include "platform/win32/debug_string_output.h"
#include "platform/win32/mutex_instance_guard.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 1;
  const tavimora::InstanceIdentity identity{argv[1], tavimora::kShowPanelMessage,
                                            tavimora::kShowPanelRequest};
  tavimora::win32::DebugStringOutput debug;
  tavimora::win32::MutexInstanceGuard guard(identity, argv[2], debug,
                                            std::chrono::milliseconds(std::atoi(argv[3])));
  if (guard.TryBecomeFirst()) return 2;
  if (argc == 5) {
    const tavimora::RequestReply reply = guard.SendRequest(argv[4]);
    if (reply.fate != tavimora::RequestReply::Fate::kAnswered) return 3;
    return reply.answer == "ok\n" + std::string(argv[4]) ? 0 : 4;
  }
  guard.SendRequest(tavimora::kShowPanelRequest);
  return 0;
}
