// Tells every top-level window that the system's clock was set, as the date and time settings
// do: WM_TIMECHANGE to all. Ends with 0 once the windows have handled it.
#include <windows.h>

int main() {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_TIMECHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  return 0;
}
