#include "contracts/http_client_contract.h"

#include "platform/linux/httplib/httplib_client.h"
#include "platform/linux/module_http_client.h"
#include "platform/sim/sim_debug_output.h"

namespace tavimora::contracts {
namespace {

struct HttplibSubject {
  linux_platform::HttplibClient client;
};

// The client as the program reaches it: through the module, loaded by the first request.
struct ModuleSubject {
  sim::SimDebugOutput debug;
  linux_platform::ModuleHttpClient client{debug, TAVIMORA_HTTP_MODULE};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Httplib, HttpClientContract, HttplibSubject);
INSTANTIATE_TYPED_TEST_SUITE_P(Module, HttpClientContract, ModuleSubject);

}  // namespace
}  // namespace tavimora::contracts
