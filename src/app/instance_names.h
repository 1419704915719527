#pragma once

#include <cstdint>
#include <string_view>

#include "app/command_line.h"
#include "platform/instance_guard.h"

namespace tavimora {

// The name of the one-per-logon instance lock, used character for character. It looks like a
// GUID but is not a well-formed one; it must stay exactly as it is, since a copy of the
// program that spells it differently would not see the running one.
inline constexpr std::string_view kInstanceMutexName = "{3221377921-9F67-42e7-BE3F-73F10788a5}";

// The window message by which a second start of an earlier copy asks the running instance to
// open its full panel; the program hears it as the request kShowPanelRequest.
inline constexpr std::uint32_t kShowPanelMessage = 2029;  // WM_USER + 1005

// All of them, as each platform's instance guard takes them.
inline constexpr InstanceIdentity kInstanceIdentity{kInstanceMutexName, kShowPanelMessage,
                                                    kShowPanelRequest};

}  // namespace tavimora
