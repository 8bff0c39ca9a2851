#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds both installers and runs every test under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"

. tools/wine.sh
kw_init build/test
kw_ensure_prefix

cleanup() {
  kw_stop
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  if mountpoint -q "$KW_BUILD/smalldrive" 2>/dev/null; then umount "$KW_BUILD/smalldrive" || true; fi
}
trap cleanup EXIT

# A virtual display for the windows of the wizard. Xvfb picks a free display number itself
# (other test runs may hold one) and writes it once it accepts connections. It runs without
# an authorisation file, so the Wine user reaches it through the local socket as well.
display_file="$KW_BUILD/xvfb.display"
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$display_file")
for _ in $(seq 1 100); do kw_run xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
kw_run xdpyinfo >/dev/null 2>&1 || { echo "the virtual display $DISPLAY is not reachable by the Wine user" >&2; exit 1; }

# A small drive for the free-space tests (needs root to mount).
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$KW_BUILD/smalldrive"
  mountpoint -q "$KW_BUILD/smalldrive" || mount -t tmpfs -o size=21m,mode=0777 tmpfs "$KW_BUILD/smalldrive"
  kw_run ln -sfn "$KW_BUILD/smalldrive" "$WINEPREFIX/dosdevices/k:"
fi

kw_start
tests/make_link_fixture.sh build/test
ctest --preset test "$@"
