#include "online/server_address.h"

#include <cstdlib>

#ifndef TAVIMORA_REPORT_URL
#define TAVIMORA_REPORT_URL ""
#endif
#ifndef TAVIMORA_UPDATE_URL
#define TAVIMORA_UPDATE_URL ""
#endif

namespace tavimora {

std::string ChooseServerAddress(const char* from_environment, std::string_view built_in) {
  std::string address(from_environment ? std::string_view(from_environment) : built_in);
  if (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

std::string ReportServerAddress() {
  return ChooseServerAddress(std::getenv("TAVIMORA_REPORT_URL"), TAVIMORA_REPORT_URL);
}

std::string UpdateServerAddress() {
  return ChooseServerAddress(std::getenv("TAVIMORA_UPDATE_URL"), TAVIMORA_UPDATE_URL);
}

}  // namespace tavimora
