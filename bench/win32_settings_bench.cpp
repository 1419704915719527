// One settings access as the program makes it on Windows: open the key, read or write one
// value, close it. Compare with bench_settings_bench's file store. The level saved before
// the run is put back after it.
#include <windows.h>

#include "platform/sim/sim_debug_output.h"
#include "platform/win32/registry_settings_store.h"
#include "platform/win32/run_key_autostart.h"
#include "platform/win32/wide_text.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"
#include "win32_timing.h"

int main() {
  using namespace tavimora;
  sim::SimDebugOutput debug;
  win32::RegistrySettingsStore store;
  win32::RunKeyAutostart autostart(debug);
  RunEntry run_entry(autostart, debug);
  ConfigStore config(store, debug, run_entry);

  const auto key = store.OpenKey(kConfigKey, true);
  if (!key) return 1;
  const bool had_pos = key->ValueExists("pos");
  const std::int32_t saved_pos = had_pos ? key->ReadInteger("pos") : 0;

  config.WritePos(35);
  bench::Measure("ReadPos_Registry", [&] { config.ReadPos(); });
  int level = 0;
  bench::Measure("WritePos_Registry", [&] {
    level = level % 100 + 1;
    config.WritePos(level);
  });

  if (had_pos) {
    key->WriteInteger("pos", saved_pos);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, win32::Utf8ToWide(kConfigKey).c_str(), L"pos");
  }
  return 0;
}
