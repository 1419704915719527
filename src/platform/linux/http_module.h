#pragma once

#include "platform/http_client.h"

namespace tavimora::linux_platform {

// The HTTP client lives in a module of its own, loaded on the first request, so that the TLS,
// compression and HTTP libraries it needs stay out of the program's start. The module hands
// out its client through one C function of this name, returning a client made with new. The
// name carries the interface's version: a module of another version is not found, rather than
// called through a table of functions it does not have.
inline constexpr char kCreateHttpClientSymbol[] = "tavimora_create_http_client_2";
using CreateHttpClientFunction = HttpClient* (*)();

}  // namespace tavimora::linux_platform
