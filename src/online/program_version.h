#pragma once

namespace tavimora {

// The running program's version: sent with every report, stored as `currentversion` and
// compared with the update server's latest version.
inline constexpr const char* kProgramVersion = "2.0";

}  // namespace tavimora
