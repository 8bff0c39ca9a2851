#!/usr/bin/env bash
# screenshot.sh BUILD_DIR OUT_DIR : runs the skin gallery on the X display named by DISPLAY
# (tools/test.sh starts one), takes a screenshot of each of its sheets into OUT_DIR and checks
# a few pixels of each against the artwork: the controls must show what they were composed from.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
out=$2
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under tools/test.sh or start Xvfb first" >&2; exit 1; }
. "$root/tools/wine.sh"
kw_init "$build"
mkdir -p "$out"

gallery="$build/tools/gallery/kestro_gallery.exe"
flags=$(mktemp -d)
chmod 777 "$flags"
trap 'rm -rf "$flags"' EXIT

shoot() {  # shoot NAME [GALLERY ARGS...]
  local name=$1; shift
  local ready="$flags/$name.ready" stop="$flags/$name.stop"
  kw_wine "$gallery" "$@" --ready "$(kw_winpath "$ready")" --stop "$(kw_winpath "$stop")" --exit-after 30000 \
    </dev/null >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1 120); do [ -f "$ready" ] && break; sleep 0.1; done
  [ -f "$ready" ] || { echo "the gallery did not come up ($name)" >&2; touch "$stop"; wait "$pid" || true; return 1; }
  import -window root "$out/$name.png"
  touch "$stop"
  wait "$pid" || true
}

shoot gallery
shoot gallery-hover --hover
shoot pictures --pictures

# Probes: screen point, artwork id, artwork point, how the control shows it. Window places as
# in Gallery.cpp: welcome (0, 0), progress (0, 410), prompt (560, 410), finish (560, 720),
# picture sheet client (5, 5) with 201 at (5, 18).
/usr/bin/python3 - "$out" "$root/resources/artwork" <<'PY'
import sys
from PIL import Image

out, art = sys.argv[1], sys.argv[2]
pictures = {}
def picture(i):
    if i not in pictures:
        name = {233: "233.jpg", 234: "234.bmp"}.get(i, "%d.png" % i)
        pictures[i] = Image.open("%s/%s" % (art, name)).convert("RGBA")
    return pictures[i]

def expected(i, x, y, how, below=None):
    r, g, b, a = picture(i).getpixel((x, y))
    if how == "opaque":
        return (r, g, b)
    premul = [c * a // 255 for c in (r, g, b)]
    if how == "keyed":  # blended on white, white protected
        c = [p + 255 * (255 - a) // 255 for p in premul]
        if a == 255 and premul == [255, 255, 255]:
            c[2] = 254
        return tuple(c)
    if how == "backdrop":  # blended on the page background under it
        bg = picture(201).getpixel(below)[:3]
        return tuple(p + q * (255 - a) // 255 for p, q in zip(premul, bg))
    raise ValueError(how)

probes = {
    "gallery": [
        ((300, 60), 201, (300, 60), "opaque", 0),            # page background, away from controls
        ((450, 330), 201, (450, 330), "opaque", 0),
        ((155 + 60, 97 + 20), 227, (60, 20), "backdrop", 0),  # welcome picture over the page
        ((155 + 3, 97 + 3), 227, (3, 3), "backdrop", 0),
        ((174 + 102, 193 + 33), 206, (102, 33), "keyed", 1),  # quick install, normal frame
        ((16 + 6, 368 + 1 + 6), 208, (13 + 6, 6), "opaque", 0),  # agreement box, ticked
        ((0 + 100, 410 + 341 + 6), 219, (0, 6), "opaque", 0),   # progress bar body
        ((560 + 200, 410 + 20), 233, (200, 20), "opaque", 3),   # prompt picture (JPEG decoders differ)
        ((560 + 150, 720 + 46), 225, (150, 46), "opaque", 0),   # finish notice
    ],
    "gallery-hover": [
        ((174 + 102, 193 + 33), 206, (204 + 102, 33), "keyed", 1),  # quick install, hover frame
        ((16 + 6, 368 + 1 + 6), 208, (6, 6), "opaque", 0),          # agreement box, cleared
        ((0 + 521, 410 + 347), 220, (2, 6), "opaque", 0),           # right end of the full bar
    ],
    "pictures": [
        ((10 + 100, 23 + 100), 201, (100, 100), "opaque", 0),
    ],
}
failures = 0
for shot, rows in probes.items():
    image = Image.open("%s/%s.png" % (out, shot)).convert("RGB")
    for (sx, sy), i, (ax, ay), how, tolerance in rows:
        want = expected(i, ax, ay, how, (155 + ax, 97 + ay))
        got = image.getpixel((sx, sy))
        ok = all(abs(p - q) <= tolerance for p, q in zip(want, got))
        print("%-14s (%4d,%4d) picture %d (%d,%d) %-8s want %s got %s %s"
              % (shot, sx, sy, i, ax, ay, how, want, got, "ok" if ok else "MISMATCH"))
        failures += not ok
sys.exit(1 if failures else 0)
PY
