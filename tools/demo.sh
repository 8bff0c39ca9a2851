#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds both installers, and runs the 64-bit one silently
# under Wine into the project's own prefix; then shows what it installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)" --target kestro_setup

. tools/wine.sh
kw_init build/test
kw_ensure_prefix
trap kw_stop EXIT
kw_start

echo
rm -f "$WINEPREFIX/drive_c/windows/install.log"
echo "Running: kestro_setup.exe /s   (the 64-bit build, silently, in $WINEPREFIX)"
set +e
kw_wine "$(kw_winpath build/test/kestro_setup.exe)" /s </dev/null >/dev/null 2>&1
code=$?
set -e
echo "Exit code: $code"

dir="$WINEPREFIX/drive_c/Program Files/kestro_pmhv"
echo "Installed into: C:\\Program Files\\kestro_pmhv  ($dir)"
echo "Files: $(find "$dir" -type f | wc -l), bytes: $(find "$dir" -type f -printf '%s\n' | awk '{s+=$1} END {print s+0}')"
echo "Install log (C:\\Windows\\install.log):"
log="$WINEPREFIX/drive_c/windows/install.log"
if [ -s "$log" ]; then iconv -f CP936 -t UTF-8 "$log" | sed 's/\r$//; s/^/  /'; else echo "  (empty: nothing went wrong)"; fi
echo "Shipped 32-bit installer: build/release/kestro_setup.exe ($(stat -c %s build/release/kestro_setup.exe) bytes)"
