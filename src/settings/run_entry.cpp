#include "settings/run_entry.h"

namespace tavimora {

std::string RunEntry::AddRunEntry() {
  const std::string path = autostart_.ProgramPath();
  debug_.Write(path);
  const auto key = autostart_.OpenRunKey();
  if (!key) return {};
  debug_.Write("ERROR_SUCCESS");
  try {
    key->SetEntry(path);
  } catch (const AutostartError& error) {
    debug_.Write(error.what());
    return error.what();
  }
  return {};
}

void RunEntry::RemoveRunEntry() {
  const auto key = autostart_.OpenRunKey();
  if (!key) return;
  debug_.Write("ERROR_SUCCESS");
  key->DeleteEntry();
}

}  // namespace tavimora
