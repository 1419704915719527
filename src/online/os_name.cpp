#include "online/os_name.h"

namespace tavimora {

const char* OsNameFor(OsVersionNumbers version) {
  // A Linux kernel 6.1 is no Windows 7.
  if (!version.windows) return "other";
  const int minor = version.minor;
  switch (version.major) {
    case 10:
      // The report server expects this spelling.
      return "Widnows10";
    case 6:
      if (minor == 0) return "WindowsVista";
      if (minor == 1) return "Windows7";
      if (minor == 2) return "Windows8";
      if (minor == 3) return "Windows8.1";
      break;
    case 5:
      if (minor == 1) return "WindowsXP";
      if (minor == 2) return "WindowsServer";
      break;
    default:
      break;
  }
  return "other";
}

}  // namespace tavimora
