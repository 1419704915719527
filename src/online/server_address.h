#pragma once

#include <string>
#include <string_view>

namespace tavimora {

// Base addresses (scheme, host and port) of the two servers. The environment variables
// TAVIMORA_REPORT_URL and TAVIMORA_UPDATE_URL win over the addresses built into the program;
// a variable that is set but empty switches the requests off. An empty address means that
// no request is made.
std::string ReportServerAddress();
std::string UpdateServerAddress();

// The address from the environment when it is set, else the built-in one; without trailing
// slashes, since the paths that follow begin with one. Empty unless it is an http:// or
// https:// address with a host.
std::string ChooseServerAddress(const char* from_environment, std::string_view built_in);

}  // namespace tavimora
