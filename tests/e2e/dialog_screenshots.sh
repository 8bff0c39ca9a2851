#!/usr/bin/env bash
# dialog_screenshots.sh BUILD_DIR OUT_DIR : shows each of the installer's dialogs alone on the
# X display named by DISPLAY (tools/test.sh starts one), saves a screenshot of it into OUT_DIR
# and checks a few of its pixels: the background picture, the text in its green, the buttons.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
out=$2
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under tools/test.sh or start Xvfb first" >&2; exit 1; }
. "$root/tools/wine.sh"
kw_init "$build"
mkdir -p "$out"

host="$build/tests/kestro_dialog_host.exe"
flags=$(mktemp -d)
chmod 777 "$flags"
trap 'rm -rf "$flags"' EXIT

shoot() {  # shoot NAME HOST-ARGS...
  local name=$1; shift
  local ready="$flags/$name.ready" stop="$flags/$name.stop"
  kw_wine "$host" "$@" --ready "$(kw_winpath "$ready")" --stop "$(kw_winpath "$stop")" </dev/null >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1 200); do [ -s "$ready" ] && break; sleep 0.1; done
  [ -s "$ready" ] || { echo "the dialog did not come up ($name)" >&2; touch "$stop"; wait "$pid" || true; return 1; }
  read -r left top right bottom < <(tr -d '\r' <"$ready")
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out/$name.png"
  touch "$stop"
  wait "$pid" || true
}

# "Kestro安装程序已经在运行\n只能运行一个" and "安装程序检测到Kestro正在运行\n是否关闭程序继续安装？"
shoot message common 0 'Kestro安装程序已经在运行\n只能运行一个'
shoot question common 4 '安装程序检测到Kestro正在运行\n是否关闭程序继续安装？'
shoot quit quit
shoot prompt prompt

/usr/bin/python3 - "$out" "$root/resources/artwork" <<'PY'
import sys
from PIL import Image

out, art = sys.argv[1], sys.argv[2]
failures = 0

def check(ok, what):
    global failures
    print("%-60s %s" % (what, "ok" if ok else "MISMATCH"))
    failures += not ok

def near(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))

def green_pixels(image, box):
    l, t, r, b = box
    return sum(near(image.getpixel((x, y)), (13, 150, 13), 24) for y in range(t, b) for x in range(l, r))

background = Image.open(art + "/215.png").convert("RGB")
for name in ["message", "question", "quit"]:
    shot = Image.open("%s/%s.png" % (out, name)).convert("RGB")
    check(shot.size == (300, 150), "%s is 300 x 150 (%s)" % (name, shot.size))
    for point in [(10, 10), (150, 140), (290, 60)]:
        check(near(shot.getpixel(point), background.getpixel(point), 1), "%s shows picture 215 at %s" % (name, point))
    text = (70, 40, 290, 60) if name == "quit" else (30, 25, 270, 90)
    check(green_pixels(shot, text) > 20, "%s has green text in %s" % (name, text))
    check(green_pixels(shot, (0, 0, 300, 24)) == 0, "%s has no text above it" % name)

def button_shows(shot, rect, strip):
    # Somewhere in the button the strip's opaque, non-white normal frame must show.
    l, t, r, b = rect
    art_image = Image.open("%s/%d.png" % (art, strip)).convert("RGBA")
    for y in range(0, b - t):
        for x in range(0, r - l):
            cr, cg, cb, ca = art_image.getpixel((x, y))
            if ca == 255 and (cr, cg, cb) != (255, 255, 255):
                return near(shot.getpixel((l + x, t + y)), (cr, cg, cb), 2)
    return False

buttons = {
    "message": [((114, 100, 186, 126), 230)],
    "question": [((70, 100, 142, 126), 228), ((160, 100, 232, 126), 229)],
    "quit": [((70, 80, 142, 106), 217), ((160, 80, 232, 106), 216)],
}
for name, rows in buttons.items():
    shot = Image.open("%s/%s.png" % (out, name)).convert("RGB")
    for rect, strip in rows:
        check(button_shows(shot, rect, strip), "%s shows button %d at %s" % (name, strip, rect))

prompt = Image.open(out + "/prompt.png").convert("RGB")
picture = Image.open(art + "/233.jpg").convert("RGB")
check(prompt.size == (400, 300), "prompt is 400 x 300 (%s)" % (prompt.size,))
for point in [(200, 20), (20, 150), (380, 280)]:
    check(near(prompt.getpixel(point), picture.getpixel(point), 3), "prompt shows picture 233 at %s" % (point,))
sys.exit(1 if failures else 0)
PY
