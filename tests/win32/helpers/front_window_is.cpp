// Whether the window in front has a given title, for the end-to-end tests that check what a
// program's window took from the user's.
// front_window_is TITLE
// Ends with 0 when the window in front has exactly that title, 1 when another window or none
// is in front, 2 without a title to compare.
#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const HWND front = GetForegroundWindow();
  char title[256] = {};
  if (front == nullptr || GetWindowTextA(front, title, sizeof title) == 0) return 1;
  return std::strcmp(title, argv[1]) == 0 ? 0 : 1;
}
