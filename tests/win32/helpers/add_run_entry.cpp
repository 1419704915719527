// Adds the Run value of the program it is, as the program does at its first start, for a test
// that runs it from a folder of its choosing. Ends with 0 when the value was written.

#include "platform/sim/sim_debug_output.h"
#include "platform/win32/run_key_autostart.h"
#include "settings/run_entry.h"

int main() {
  tavimora::sim::SimDebugOutput debug;
  tavimora::win32::RunKeyAutostart autostart(debug);
  tavimora::RunEntry(autostart, debug).AddRunEntry();
  // The path and "ERROR_SUCCESS"; anything more is a failure line.
  return debug.lines.size() == 2 ? 0 : 1;
}
