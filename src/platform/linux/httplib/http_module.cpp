// The entry of the HTTP module (see platform/linux/http_module.h).
#include "platform/linux/http_module.h"

#include <string_view>

#include "platform/linux/httplib/httplib_client.h"

extern "C" __attribute__((visibility("default"))) tavimora::HttpClient*
tavimora_create_http_client_2() {
  return new tavimora::linux_platform::HttplibClient();
}

// The loader looks the entry up by this name and calls it as this type.
static_assert(std::string_view(tavimora::linux_platform::kCreateHttpClientSymbol) ==
              "tavimora_create_http_client_2");
[[maybe_unused]] static constexpr tavimora::linux_platform::CreateHttpClientFunction kEntry =
    &tavimora_create_http_client_2;
