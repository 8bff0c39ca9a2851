#!/usr/bin/env bash
# ctest's emulator for the Windows test programs: wine-run.sh BUILD_DIR PROGRAM [ARGS...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
kw_init "$1"
shift
kw_wine "$@"
