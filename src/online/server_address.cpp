/*
 * Picks each server's base address from the environment or the build and trims it to what requests
 * can use.
 */
#include "online/server_address.h"

#include <cstdlib>

#include "online/web_address.h"

#ifndef TAVIMORA_REPORT_URL
// Without a build-time address the default is empty, so nothing is sent unless the environment
// sets one.
#define TAVIMORA_REPORT_URL ""
#endif
#ifndef TAVIMORA_UPDATE_URL
#define TAVIMORA_UPDATE_URL ""
#endif

namespace tavimora {

std::string ChooseServerAddress(const char* from_environment, std::string_view built_in) {
  std::string address(from_environment ? std::string_view(from_environment) : built_in);
  while (!address.empty() && address.back() == '/') address.pop_back();
  // Requests to an address without a host could only fail; none is made.
  if (!IsWebAddress(address)) return {};
  return address;
}

std::string ReportServerAddress() {
  return ChooseServerAddress(std::getenv("TAVIMORA_REPORT_URL"), TAVIMORA_REPORT_URL);
}

std::string UpdateServerAddress() {
  return ChooseServerAddress(std::getenv("TAVIMORA_UPDATE_URL"), TAVIMORA_UPDATE_URL);
}

}  // namespace tavimora
