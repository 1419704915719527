// The anchor of the Wine rest figures: the least a Windows program costs that looks at the
// screen every 500 ms. One timer of 500 ms on a plain message loop, whose every tick asks
// which window is in front and nothing else. Under Wine this is the floor of any guard that
// polls at that rate: its ticks and that one question all go through the wineserver.
// It runs until it is ended.
#include <windows.h>

namespace {

HWND g_front = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { g_front = GetForegroundWindow(); }

}  // namespace

int main() {
  SetTimer(nullptr, 0, 500, Tick);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return g_front != nullptr ? 0 : 1;
}
