#!/usr/bin/env bash
# shots.sh BUILD_DIR OUT_DIR : walks the real installer of BUILD_DIR (the test build) through
# its pages on the X display named by DISPLAY and saves a screenshot of each state into
# OUT_DIR: welcome, welcome with a message, custom page, custom page with the cancel
# confirmation, progress held at 94 %, finish notice. Installs into the default directory of
# the build's Wine prefix on the way.
#   DISPLAY=:N tools/wizard-shots/shots.sh build/test docs
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
out=$2
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: start Xvfb first (tools/test.sh does)" >&2; exit 1; }
. "$root/tools/wine.sh"
kw_init "$build"
kw_start
mkdir -p "$out"

flags=$(mktemp -d)
chmod 777 "$flags"
trap 'rm -rf "$flags"' EXIT

kw_wine "$build/tools/wizard-shots/kestro_wizard_shots.exe" "$(kw_winpath "$flags")" </dev/null &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  for rect in "$flags"/*.rect; do
    [ -e "$rect" ] || continue
    name=$(basename "$rect" .rect)
    read -r x y w h <"$rect" || true
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/$name.png"
    echo "$out/$name.png"
    mv "$rect" "$flags/$name.taken"
    touch "$flags/$name.done"
  done
  sleep 0.05
done
wait "$pid"
