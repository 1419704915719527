#include "platform/linux/module_http_client.h"

#include <dlfcn.h>

#include "platform/linux/http_module.h"

namespace tavimora::linux_platform {

std::filesystem::path HttpModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Found from the program's own place, never from the environment: what the program loads
  // into itself is what was installed with it.
  return (program.parent_path() / TAVIMORA_HTTP_MODULE_FROM_PROGRAM).lexically_normal();
}

ModuleHttpClient::ModuleHttpClient(DebugOutput& debug, std::filesystem::path module)
    : debug_(debug), module_(std::move(module)) {}

// The module stays loaded: its libraries keep threads and handlers of their own.
ModuleHttpClient::~ModuleHttpClient() = default;

std::optional<HttpAnswer> ModuleHttpClient::Get(const HttpRequest& request,
                                                const HttpLimits& limits) {
  std::call_once(loaded_, [this] { Load(); });
  if (!client_) return std::nullopt;
  return client_->Get(request, limits);
}

void ModuleHttpClient::Load() {
  void* handle = module_.empty() ? nullptr : ::dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = module_.empty() ? "the program's own place is unknown" : ::dlerror();
    debug_.Write("Could not load the network module " + module_.string() + ": " + reason +
                 ". Reinstall Tavimora to have the update check and the reports again.");
    return;
  }
  const auto create =
      reinterpret_cast<CreateHttpClientFunction>(::dlsym(handle, kCreateHttpClientSymbol));
  if (!create) {
    debug_.Write("The network module " + module_.string() +
                 " is not the one made for this program. Reinstall Tavimora.");
    return;
  }
  client_.reset(create());
}

}  // namespace tavimora::linux_platform
