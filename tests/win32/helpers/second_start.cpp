// A later start of the program as the instance tests need it, in a process of its own:
// second_start <mutex name> <window title> <answer wait in ms>
// Ends with 0 after signalling the first instance, 2 when it found itself first, 1 on bad use.

#include <cstdlib>

#include "app/instance_names.h"
#include "platform/win32/mutex_instance_guard.h"

int main(int argc, char** argv) {
  if (argc != 4) return 1;
  const tavimora::InstanceIdentity identity{argv[1], tavimora::kShowPanelMessage};
  tavimora::win32::MutexInstanceGuard guard(identity, argv[2],
                                            std::chrono::milliseconds(std::atoi(argv[3])));
  if (guard.TryBecomeFirst()) return 2;
  guard.SendShowPanel();
  return 0;
}
