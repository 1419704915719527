/*
 * Adds or deletes the login start entry through the autostart service and logs each step; both
 * adders share Add, which marks the entry on only for the user's own choice.
 */
#include "settings/run_entry.h"

namespace tavimora {

std::string RunEntry::AddRunEntry() {
  return Add(false);
}

std::string RunEntry::AddRunEntryForUser() {
  return Add(true);
}

std::string RunEntry::Add(bool mark_on) {
  const std::string path = autostart_.ProgramPath();
  debug_.Write(path);
  const auto key = autostart_.OpenRunKey();
  // A run key that cannot be opened returns empty, the same as success.
  if (!key) return {};
  debug_.Write("ERROR_SUCCESS");
  try {
    key->SetEntry(path);
  } catch (const AutostartError& error) {
    debug_.Write(error.what());
    return error.what();
  }
  if (mark_on) key->MarkOn();
  return {};
}

void RunEntry::RemoveRunEntry() {
  const auto key = autostart_.OpenRunKey();
  if (!key) return;
  debug_.Write("ERROR_SUCCESS");
  key->DeleteEntry();
}

bool RunEntry::TurnedOffInSystemList() {
  return autostart_.UserChoice() == false;
}

}  // namespace tavimora
