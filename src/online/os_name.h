#pragma once

#include "platform/os_version.h"

namespace tavimora {

// The system's name as the report server knows it; "other" for every version it does not.
const char* OsNameFor(OsVersionNumbers version);

}  // namespace tavimora
