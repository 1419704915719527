# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine: makes a Wine prefix for this run
# in a temporary folder, $work, and ends every Wine process and removes the folder when the
# script exits. Run it on an X server (tests/with-xorg-dummy): Wine's windows, messages and
# gamma ramps go through it.
work=$(mktemp -d "${TMPDIR:-/tmp}/tavimora-wine.XXXXXX")
export WINEPREFIX="$work/prefix" WINEARCH=win64
# Quiet and quick: no debug channels, and no offer to install Mono or Gecko, which no test
# needs and which would wait for a click.
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

wineboot -i >"$work/wineboot.log" 2>&1 || {
  cat "$work/wineboot.log" >&2
  echo "$(basename "$0"): the Wine prefix could not be made" >&2
  exit 1
}
# A crashing program ends with its status instead of waiting behind a dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

# keep_foreground_in_wine: for the scripts that click the program's windows on a desktop with a
# window manager. Wine hands a window that has once been activated over to the window manager,
# whose focus then takes the foreground away from it at once, and the full panel, which closes
# when the program is not in front, would close as soon as it opened. Unmanaged, Wine keeps the
# foreground itself, as Windows does.
keep_foreground_in_wine() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}
