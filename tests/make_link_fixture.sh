#!/usr/bin/env bash
# make_link_fixture.sh BUILD_DIR: lays out symbolic links inside the Wine prefix for the removal
# tests (Wine cannot create links itself). Run before the unit tests; idempotent.
set -eu
here=$(cd "$(dirname "$0")/../tools" && pwd)
. "$here/wine.sh"
kw_init "$1"
root="$WINEPREFIX/drive_c/kestro-links"
kw_run rm -rf "$root"
kw_run mkdir -p "$root/outside/sub" "$root/install/core"
kw_run sh -c "echo keep > '$root/outside/keep.txt'; echo inner > '$root/outside/sub/inner.txt'; echo real > '$root/install/core/real.txt'"
kw_run ln -s "$root/outside" "$root/install/core/escape"
kw_run ln -s "$root/outside" "$root/install/skin"
kw_run ln -s "$root/outside" "$root/install/res"
echo "link fixture ready in $root"
