#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/debug_output.h"
#include "platform/http_client.h"

namespace tavimora::linux_platform {

// Where the HTTP module is installed: beside the program, in the private library folder that
// the build and the install rules give it.
std::filesystem::path HttpModulePath();

// The HTTP client of the module at `module`, loaded on the first request from whichever thread
// makes it, and kept until the process ends. When the module cannot be loaded, every request
// fails as one without a network would, and one diagnostic line says why.
class ModuleHttpClient : public HttpClient {
 public:
  ModuleHttpClient(DebugOutput& debug, std::filesystem::path module = HttpModulePath());
  ~ModuleHttpClient() override;

  std::optional<HttpAnswer> Get(const HttpRequest& request, const HttpLimits& limits) override;

 private:
  void Load();

  DebugOutput& debug_;
  std::filesystem::path module_;
  std::once_flag loaded_;
  std::unique_ptr<HttpClient> client_;
};

}  // namespace tavimora::linux_platform
