#include "settings/run_entry.h"

namespace tavimora {

void RunEntry::AddRunEntry() {
  const std::string path = autostart_.ProgramPath();
  debug_.Write(path);
  const auto key = autostart_.OpenRunKey();
  if (!key) return;
  debug_.Write("ERROR_SUCCESS");
  key->SetEntry(path);
}

void RunEntry::RemoveRunEntry() {
  const auto key = autostart_.OpenRunKey();
  if (!key) return;
  debug_.Write("ERROR_SUCCESS");
  key->DeleteEntry();
}

}  // namespace tavimora
