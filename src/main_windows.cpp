// The Windows program. Its windows, renderer and tray are not built yet, so this start only
// says so instead of running a program that cannot be seen or ended.
#include <windows.h>

int main() {
  MessageBoxW(nullptr,
              L"This build of Tavimora carries the filter's program layer and the Windows "
              L"services, but not yet its windows, so it has nothing to show and ends now.\n\n"
              L"Use the Linux build to run the filter for now.",
              L"Tavimora", MB_OK | MB_ICONINFORMATION);
  return 0;
}
