#!/usr/bin/env bash
# Benchmarks, run by hand: the worker's copy and removal passes against xcopy under Wine,
# the size of the shipped installer's stub, and the wizard's first frame and progress tick
# (on a virtual display). bench/run.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target kestro_setup kestro_setup_stub >/dev/null
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)" --target kestro_copy_bench kestro_wizard_bench kestro_setup >/dev/null

. tools/wine.sh
kw_init build/test
kw_ensure_prefix
cleanup() {
  kw_stop
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# The wizard needs a display: a virtual one unless one is given, before Wine starts (its
# desktop process takes the display it is started with).
if [ -z "${DISPLAY:-}" ]; then
  n=$((90 + RANDOM % 100))
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$n
  for _ in $(seq 1 100); do kw_run xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
kw_start
kw_wine "$(kw_winpath build/test/bench/kestro_copy_bench.exe)" "$(kw_winpath build/test/payload)" "${1:-5}" </dev/null

stub=$(stat -c %s build/release/bench/kestro_setup_stub.exe)
artwork=$(cat resources/artwork/* | wc -c)
echo "stub of the shipped 32-bit installer (no payload, no StatsTool): $stub bytes, $((stub / 1024)) KiB (target at most 128 KiB)"
echo "  of which the skin's artwork: $artwork bytes; the rest: $(((stub - artwork) / 1024)) KiB"
echo "shipped 32-bit installer: $(stat -c %s build/release/kestro_setup.exe) bytes"

echo "kestro_wizard_bench.exe frame kestro_setup.exe ${1:-7}"
kw_wine "$(kw_winpath build/test/bench/kestro_wizard_bench.exe)" frame "$(kw_winpath build/test/kestro_setup.exe)" "${1:-7}" </dev/null
echo "kestro_wizard_bench.exe tick ${1:-7}"
kw_wine "$(kw_winpath build/test/bench/kestro_wizard_bench.exe)" tick "${1:-7}" </dev/null
