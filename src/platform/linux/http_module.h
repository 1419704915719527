#pragma once

#include "platform/http_client.h"

namespace tavimora::linux_platform {

// The HTTP client lives in a module of its own, loaded on the first request, so that the TLS,
// compression and HTTP libraries it needs stay out of the program's start. The module hands
// out its client through one C function of this name, returning a client made with new.
inline constexpr char kCreateHttpClientSymbol[] = "tavimora_create_http_client";
using CreateHttpClientFunction = HttpClient* (*)();

}  // namespace tavimora::linux_platform
