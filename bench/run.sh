#!/usr/bin/env bash
# Benchmarks, run by hand: the worker's copy and removal passes against xcopy under Wine,
# and the size of the shipped installer's stub. bench/run.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target kestro_setup kestro_setup_stub >/dev/null
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)" --target kestro_copy_bench >/dev/null

. tools/wine.sh
kw_init build/test
kw_ensure_prefix
trap kw_stop EXIT
kw_start
kw_wine "$(kw_winpath build/test/bench/kestro_copy_bench.exe)" "$(kw_winpath build/test/payload)" "${1:-5}" </dev/null

stub=$(stat -c %s build/release/bench/kestro_setup_stub.exe)
artwork=$(cat resources/artwork/* | wc -c)
echo "stub of the shipped 32-bit installer (no payload, no StatsTool): $stub bytes, $((stub / 1024)) KiB (target at most 128 KiB)"
echo "  of which the skin's artwork: $artwork bytes; the rest: $(((stub - artwork) / 1024)) KiB"
echo "shipped 32-bit installer: $(stat -c %s build/release/kestro_setup.exe) bytes"
