// Whether the window in front has a given title, for the end-to-end tests that check what a
// program's window took from the user's.
// front_window_is TITLE
// Ends with 0 when the window in front has exactly that title, 1 when another window or none
// is in front, 2 without a title to compare.
#include <windows.h>

#include <cwchar>
#include <iterator>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  wchar_t wanted[256] = {};
  if (MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, wanted, std::size(wanted)) == 0) return 2;
  const HWND front = GetForegroundWindow();
  wchar_t title[256] = {};
  if (front == nullptr || GetWindowTextW(front, title, std::size(title)) == 0) return 1;
  return std::wcscmp(title, wanted) == 0 ? 0 : 1;
}
