#!/usr/bin/env python3
"""Draws every skin picture of the Kestro installer and writes it to resources/artwork/.

Needs only these Debian packages: python3, python3-numpy, python3-pil, fonts-wqy-microhei.
Nothing is fetched; the same packages give byte-identical files on every run.

    python3 tools/artwork/generate.py                 # writes resources/artwork/*
    python3 tools/artwork/generate.py --preview DIR   # also writes mock-ups of every window to DIR

The pictures are drawn at float precision with premultiplied colour, shapes are
anti-aliased by 4x supersampling and the PNG, JPEG and BMP files are encoded by
hand or by Pillow so that colour type, bit depth and chunks are exactly what the
installer's loader expects.

Why button strips are "matted": a picture button is blended onto a white surface
and then copied with white as the colour key, so a half-transparent edge pixel
ends up mixed with white instead of with the page behind it.  Every button sits
at a fixed place on a picture that is drawn here too, so for each edge pixel the
alpha is raised just enough that "colour over white" gives exactly "colour over
the real page".  On light pages this leaves the alpha nearly untouched; on dark
ones the edge becomes opaque and the white halo disappears.
"""

import argparse
import io
import os
import struct
import sys
import zlib

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FONT_PATH = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SS = 4  # supersampling factor for shapes

# ----------------------------------------------------------------------------
# Palette of the look

INK = (22, 34, 48)            # headline text on light ground
INK_SOFT = (92, 104, 120)     # secondary text and glyphs on light ground
EMERALD = (14, 170, 114)      # brand gradient, left/top end
CYAN = (0, 134, 200)          # brand gradient, right/bottom end
EMERALD_HI = (40, 196, 140)   # hover variants, a step lighter
CYAN_HI = (22, 160, 224)
CAPTION = (253, 254, 253)     # captions on the brand colour; never pure white
LIGHT_TOP = (250, 251, 253)
LIGHT_BOTTOM = (236, 241, 246)
BAND_TOP = (15, 25, 33)       # the dark band of the page background
BAND_BOTTOM = (10, 17, 23)
FOOTER = (242, 245, 248)
PROMPT_BG = (17, 30, 38)      # ground of the post-install prompt, fixed by its check box
BAND_Y0, BAND_Y1 = 262, 360   # rows of the page background that are dark


# ----------------------------------------------------------------------------
# Raster helpers.  A layer is an (h, w, 4) float array, premultiplied, 0..1.

def layer(w, h):
    return np.zeros((h, w, 4), np.float32)


def solid(w, h, rgb):
    a = layer(w, h)
    a[..., :3] = np.array(rgb, np.float32) / 255.0
    a[..., 3] = 1.0
    return a


def col(rgb):
    return np.array(rgb, np.float32) / 255.0


def over(dst, src):
    """src over dst, both premultiplied; dst is changed in place."""
    dst *= (1.0 - src[..., 3:4])
    dst += src
    return dst


def paint(dst, mask, colour, opacity=1.0):
    """Paints colour (an RGB tuple or an (h, w, 3) float array) through a coverage mask."""
    m = (mask * opacity)[..., None].astype(np.float32)
    c = colour if isinstance(colour, np.ndarray) else col(colour)
    src = np.concatenate([c * m, m], axis=2) if c.ndim == 3 else np.concatenate(
        [np.broadcast_to(c, mask.shape + (3,)) * m, m], axis=2)
    return over(dst, src)


def _canvas(w, h):
    img = Image.new("L", (w * SS, h * SS), 0)
    return img, ImageDraw.Draw(img)


def _down(img, w, h):
    return np.asarray(img.resize((w, h), Image.BOX), np.float32) / 255.0


def rrect(w, h, x0, y0, x1, y1, r, corners=None):
    """Coverage of a rounded rectangle; corners = (top-left, top-right, bottom-right,
    bottom-left) flags saying which corners are rounded (all by default)."""
    n = SS
    ys = (np.arange(h * n, dtype=np.float32) + 0.5) / n
    xs = (np.arange(w * n, dtype=np.float32) + 0.5) / n
    yy, xx = np.meshgrid(ys, xs, indexing="ij")
    inside = (xx >= x0) & (xx < x1) & (yy >= y0) & (yy < y1)
    r = min(r, (x1 - x0) / 2.0, (y1 - y0) / 2.0)
    if r > 0:
        corners = corners or (True, True, True, True)
        for flag, cx, cy, sx, sy in ((corners[0], x0 + r, y0 + r, -1, -1), (corners[1], x1 - r, y0 + r, 1, -1),
                                     (corners[2], x1 - r, y1 - r, 1, 1), (corners[3], x0 + r, y1 - r, -1, 1)):
            if not flag:
                continue
            zone = ((xx - cx) * sx > 0) & ((yy - cy) * sy > 0)
            inside &= ~zone | ((xx - cx) ** 2 + (yy - cy) ** 2 <= r * r)
    return inside.reshape(h, n, w, n).mean(axis=(1, 3)).astype(np.float32)


def ellipse(w, h, cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    img, d = _canvas(w, h)
    d.ellipse([(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS - 1, (cy + ry) * SS - 1], fill=255)
    return _down(img, w, h)


def polygon(w, h, pts):
    img, d = _canvas(w, h)
    d.polygon([(x * SS, y * SS) for x, y in pts], fill=255)
    return _down(img, w, h)


def stroke(w, h, pts, width, joint="curve"):
    """Poly-line of the given width with round caps."""
    img, d = _canvas(w, h)
    sp = [(x * SS, y * SS) for x, y in pts]
    d.line(sp, fill=255, width=max(1, int(round(width * SS))), joint=joint)
    r = width * SS / 2.0
    for x, y in (sp[0], sp[-1]):
        d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    return _down(img, w, h)


def arc(w, h, cx, cy, r, a0, a1, width):
    """Arc of a circle, angles in degrees clockwise from 3 o'clock, round caps."""
    n = max(8, int(abs(a1 - a0) / 2))
    t = np.radians(np.linspace(a0, a1, n + 1))
    pts = list(zip(cx + r * np.cos(t), cy + r * np.sin(t)))
    return stroke(w, h, pts, width)


def ring(w, h, cx, cy, r, width):
    return np.clip(ellipse(w, h, cx, cy, r + width / 2) - ellipse(w, h, cx, cy, r - width / 2), 0, 1)


def blur(mask, sigma):
    if sigma <= 0:
        return mask
    rad = int(sigma * 3 + 1)
    k = np.exp(-0.5 * (np.arange(-rad, rad + 1) / sigma) ** 2)
    k /= k.sum()
    out = mask.astype(np.float64)
    pad = np.pad(out, ((0, 0), (rad, rad)))
    out = sum(k[i] * pad[:, i:i + out.shape[1]] for i in range(len(k)))
    pad = np.pad(out, ((rad, rad), (0, 0)))
    out = sum(k[i] * pad[i:i + out.shape[0], :] for i in range(len(k)))
    return out.astype(np.float32)


def shift(mask, dx, dy):
    out = np.zeros_like(mask)
    h, w = mask.shape
    out[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] = \
        mask[max(-dy, 0):h + min(-dy, 0), max(-dx, 0):w + min(-dx, 0)]
    return out


def lin_grad(w, h, p0, p1, stops):
    """Linear gradient from point p0 to p1; stops are (t, rgb) pairs."""
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    t = ((xx - p0[0]) * dx + (yy - p0[1]) * dy) / float(dx * dx + dy * dy)
    t = np.clip(t, 0, 1)
    ts = np.array([s[0] for s in stops], np.float32)
    cs = np.array([col(s[1]) for s in stops], np.float32)
    out = np.empty((h, w, 3), np.float32)
    for c in range(3):
        out[..., c] = np.interp(t, ts, cs[:, c])
    return out


def radial(w, h, cx, cy, rx, ry=None, power=2.0):
    """1 at the centre falling smoothly to 0 at the ellipse (rx, ry)."""
    ry = rx if ry is None else ry
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32) + 0.5
    d = np.sqrt(((xx - cx) / rx) ** 2 + ((yy - cy) / ry) ** 2)
    v = np.clip(1 - d, 0, 1)
    return (v ** power).astype(np.float32)


_fonts = {}


def font(px):
    if px not in _fonts:
        _fonts[px] = ImageFont.truetype(FONT_PATH, px, index=0)
    return _fonts[px]


def text_box(text, px, bold=0.0):
    """Ink box (l, t, r, b) of text drawn at origin (0, 0), in pixels."""
    s = SS if bold else 1
    sw = int(round(bold * s))
    l, t, r, b = font(px * s).getbbox(text, stroke_width=sw)
    return l / s, t / s, r / s, b / s


def text(w, h, s, px, x, y, bold=0.0):
    """Coverage of text whose layout origin (top of the em box) is at (x, y).

    Plain text is rasterised at its size, which keeps small captions crisp;
    bold text is drawn 4x larger with an outline stroke and reduced.
    """
    if not bold:
        img = Image.new("L", (w, h), 0)
        ImageDraw.Draw(img).text((x, y), s, font=font(px), fill=255)
        return np.asarray(img, np.float32) / 255.0
    img, d = _canvas(w, h)
    d.text((x * SS, y * SS), s, font=font(px * SS), fill=255,
           stroke_width=int(round(bold * SS)), stroke_fill=255)
    return _down(img, w, h)


def text_centered(w, h, s, px, cx, cy, bold=0.0):
    l, t, r, b = text_box(s, px, bold)
    x = round(cx - (l + r) / 2.0) if not bold else cx - (l + r) / 2.0
    y = round(cy - (t + b) / 2.0) if not bold else cy - (t + b) / 2.0
    return text(w, h, s, px, x, y, bold)


def lighten(rgb, k):
    return tuple(int(round(c + (255 - c) * k)) for c in rgb)


def darken(rgb, k):
    return tuple(int(round(c * (1 - k))) for c in rgb)


# ----------------------------------------------------------------------------
# Conversions to 8-bit pixels

def to_rgb8(lay, background=None):
    """Flattens a layer (over background RGB floats or black) to uint8 RGB, never pure white."""
    a = lay[..., 3:4]
    rgb = lay[..., :3] + (0 if background is None else background * (1 - a))
    out = np.clip(np.rint(rgb * 255), 0, 255).astype(np.uint8)
    return no_white(out)


def no_white(rgb8):
    white = np.all(rgb8 == 255, axis=-1)
    rgb8 = rgb8.copy()
    rgb8[white] = (254, 254, 254)
    return rgb8


def to_rgba8(lay):
    a = lay[..., 3]
    safe = np.where(a > 0, a, 1)[..., None]
    rgb = np.where(a[..., None] > 0, lay[..., :3] / safe, 0)
    out = np.zeros(lay.shape, np.uint8)
    out[..., :3] = np.clip(np.rint(rgb * 255), 0, 255)
    out[..., 3] = np.clip(np.rint(a * 255), 0, 255)
    out[out[..., 3] == 0] = 0
    return out


def matte_for_key(frames, backdrop):
    """Turns button frames into RGBA that looks the same after the white-keyed copy.

    frames: premultiplied layers of one button (all the same size);
    backdrop: float RGB of the page under the button.
    Every frame gets the union of all frames' footprints, so switching frames
    never leaves stale pixels on screen.
    """
    foot = np.zeros(frames[0].shape[:2], bool)
    for f in frames:
        foot |= f[..., 3] > 0.5 / 255
    out = []
    for f in frames:
        ideal = f[..., :3] + backdrop * (1 - f[..., 3:4])   # the look on the real page
        need = 1 - ideal.min(axis=2)                         # least alpha that reaches it over white
        alpha = np.maximum(f[..., 3], need)
        alpha = np.where(foot, np.clip(alpha, 1.0 / 255, 1.0), 0.0)
        # quantise alpha first so the colour is solved for the alpha really stored
        a8 = np.rint(alpha * 255)
        a8 = np.where(foot, np.maximum(a8, 1), 0)
        af = (a8 / 255.0)[..., None]
        safe = np.where(af > 0, af, 1)
        colour = (ideal - (1 - af)) / safe
        px = np.zeros(f.shape, np.uint8)
        px[..., :3] = np.clip(np.rint(colour * 255), 0, 255)
        px[..., 3] = a8
        px[a8 == 0] = 0
        opaque_white = (px[..., 3] == 255) & np.all(px[..., :3] == 255, axis=-1)
        px[opaque_white, :3] = 254
        out.append(px)
    return np.concatenate(out, axis=1)


# ----------------------------------------------------------------------------
# Encoders

def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def _filtered(raw, bpp):
    """Per-row adaptive filtering (the usual minimum-sum heuristic)."""
    rows = []
    prev = np.zeros(raw.shape[1], np.int16)
    for line in raw.astype(np.int16):
        left = np.concatenate([np.zeros(bpp, np.int16), line[:-bpp]])
        upleft = np.concatenate([np.zeros(bpp, np.int16), prev[:-bpp]])
        p = left + prev - upleft
        pa, pb, pc = np.abs(p - left), np.abs(p - prev), np.abs(p - upleft)
        paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, prev, upleft))
        cands = [line, line - left, line - prev, line - ((left + prev) // 2), line - paeth]
        cands = [(c % 256).astype(np.uint8) for c in cands]
        score = [np.abs(c.astype(np.int8).astype(np.int32)).sum() for c in cands]
        k = int(np.argmin(score))
        rows.append(bytes([k]) + cands[k].tobytes())
        prev = line
    return b"".join(rows)


def write_png(path, pixels, color_type, bit_depth=8, palette=None, trns=None):
    h, w = pixels.shape[:2]
    if color_type == 3:
        if bit_depth == 4:
            idx = pixels.astype(np.uint8)
            if w % 2:
                idx = np.pad(idx, ((0, 0), (0, 1)))
            raw = (idx[:, 0::2] << 4) | idx[:, 1::2]
        else:
            raw = pixels.astype(np.uint8)
        data = _filtered(raw, 1) if bit_depth == 8 else b"".join(b"\0" + r.tobytes() for r in raw)
    else:
        raw = pixels.reshape(h, -1)
        data = _filtered(raw, 3 if color_type == 2 else 4)
    out = b"\x89PNG\r\n\x1a\n"
    out += _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, bit_depth, color_type, 0, 0, 0))
    if palette is not None:
        out += _chunk(b"PLTE", bytes(np.asarray(palette, np.uint8).reshape(-1)))
    if trns is not None:
        out += _chunk(b"tRNS", bytes(np.asarray(trns, np.uint8)))
    out += _chunk(b"IDAT", zlib.compress(data, 9))
    out += _chunk(b"IEND", b"")
    with open(path, "wb") as fh:
        fh.write(out)


def jpeg_bytes(rgb8):
    buf = io.BytesIO()
    Image.fromarray(rgb8, "RGB").save(buf, "JPEG", quality=96, subsampling=0, optimize=False,
                                      progressive=False)
    return buf.getvalue()


def write_bmp24(path, rgb8):
    """Plain BITMAPINFOHEADER, bottom-up, BI_RGB, rows padded to 4 bytes."""
    h, w = rgb8.shape[:2]
    stride = (w * 3 + 3) & ~3
    body = bytearray()
    for y in range(h - 1, -1, -1):
        row = rgb8[y][:, ::-1].tobytes()  # BGR
        body += row + b"\0" * (stride - w * 3)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 14 + 40)
    with open(path, "wb") as fh:
        fh.write(head + info + bytes(body))


# ----------------------------------------------------------------------------
# Shared pieces of the look

def brand_fill(w, h, hover=False, vertical=False):
    a, b = (EMERALD_HI, CYAN_HI) if hover else (EMERALD, CYAN)
    p1 = (0, h) if vertical else (w, h * 0.6)
    return lin_grad(w, h, (0, 0), p1, [(0, a), (1, b)])


def glossy_button(w, h, box, radius, hover, corners=None, shadow=True, caption=None,
                  cap_px=14, cap_bold=0.0, cap_dy=0.0):
    """The primary button: brand gradient, soft top sheen, thin light rim, caption."""
    x0, y0, x1, y1 = box
    f = layer(w, h)
    body = rrect(w, h, x0, y0, x1, y1, radius, corners)
    if shadow:
        sh = blur(shift(body, 0, 2), 2.2)
        paint(f, sh, darken(CYAN, 0.35), 0.30 if hover else 0.22)
    paint(f, body, brand_fill(w, h, hover))
    sheen = rrect(w, h, x0 + 1, y0 + 1, x1 - 1, y0 + (y1 - y0) * 0.52, max(radius - 1, 0), corners)
    paint(f, sheen, (255, 255, 255), 0.16 if hover else 0.11)
    rim = np.clip(body - rrect(w, h, x0 + 1, y0 + 1, x1 - 1, y1 - 1, max(radius - 1, 0), corners), 0, 1)
    paint(f, rim, darken(CYAN, 0.25), 0.35)
    if caption:
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0 + cap_dy
        tm = text_centered(w, h, caption, cap_px, cx, cy, cap_bold)
        paint(f, blur(shift(tm, 0, 1), 0.6), darken(CYAN, 0.55), 0.35)
        paint(f, tm, CAPTION)
    return f


def plain_button(w, h, box, radius, hover, caption, cap_px=13):
    """The secondary button: light face, thin border, dark caption; tinted on hover."""
    x0, y0, x1, y1 = box
    f = layer(w, h)
    body = rrect(w, h, x0, y0, x1, y1, radius)
    inner = rrect(w, h, x0 + 1, y0 + 1, x1 - 1, y1 - 1, max(radius - 1, 0))
    paint(f, body, (120, 190, 165) if hover else (186, 196, 208))
    face = lin_grad(w, h, (0, y0), (0, y1), [(0, (244, 252, 249) if hover else (252, 253, 253)),
                                             (1, (226, 244, 237) if hover else (238, 242, 246))])
    paint(f, inner, face)
    paint(f, text_centered(w, h, caption, cap_px, (x0 + x1) / 2.0, (y0 + y1) / 2.0),
          (8, 124, 84) if hover else (58, 70, 86))
    return f


def mark(w, h, x, y, size):
    """The Kestro mark: a rounded tile in the brand gradient carrying a stylised K with speed lines."""
    f = layer(w, h)
    s = size / 32.0
    tile = rrect(w, h, x, y, x + size, y + size, 8 * s)
    grad = lin_grad(w, h, (x, y), (x + size, y + size), [(0, EMERALD_HI), (1, CYAN)])
    paint(f, blur(shift(tile, 0, 1), 1.0 * s), darken(CYAN, 0.4), 0.25)
    paint(f, tile, grad)
    paint(f, rrect(w, h, x + 1, y + 1, x + size - 1, y + size * 0.5, 7 * s), (255, 255, 255), 0.12)
    P = lambda px, py: (x + px * s, y + py * s)
    kcol = CAPTION
    paint(f, stroke(w, h, [P(13.5, 8.5), P(13.5, 23.5)], 3.4 * s), kcol)
    paint(f, stroke(w, h, [P(23.0, 8.5), P(15.2, 16.0), P(23.5, 23.5)], 3.4 * s, joint=None), kcol)
    for yy, x0, x1 in ((12.0, 4.5, 9.0), (16.0, 6.5, 10.0), (20.0, 4.5, 9.0)):
        paint(f, stroke(w, h, [P(x0, yy), P(x1, yy)], 1.6 * s), kcol, 0.85)
    return f


def check_glyph(w, h, cx, cy, size, width):
    s = size / 10.0
    return stroke(w, h, [(cx - 4.2 * s, cy + 0.2 * s), (cx - 1.2 * s, cy + 3.2 * s),
                         (cx + 4.4 * s, cy - 3.0 * s)], width, joint="curve")


# ----------------------------------------------------------------------------
# The pictures

def page_background():
    """201: shared by the welcome, custom and progress pages.

    Light where pages put black and grey text, dark between rows 262 and 360
    where the progress page puts its pale percentage, caption and bar (the
    welcome page's install path sits there too, in grey with the same contrast
    it would have on white), light again in the footer where the agreement box
    and the credits are.
    """
    W, H = 550, 400
    g = lin_grad(W, H, (0, 0), (0, BAND_Y0), [(0, LIGHT_TOP), (1, LIGHT_BOTTOM)])
    bg = layer(W, H)
    paint(bg, np.ones((H, W), np.float32), g)
    # faint brand light in the upper corners
    paint(bg, radial(W, H, 520, -30, 330, 230, 1.6), EMERALD, 0.10)
    paint(bg, radial(W, H, 20, 40, 260, 200, 1.8), CYAN, 0.05)
    # long diagonal speed streaks, very light, upper right
    for i, (x0, y0, ln, wd, op) in enumerate([(330, 30, 180, 1.2, 0.07), (372, 58, 150, 1.0, 0.06),
                                              (300, 92, 210, 1.4, 0.05), (420, 118, 110, 1.0, 0.05),
                                              (448, 70, 90, 1.0, 0.06)]):
        m = stroke(W, H, [(x0, y0), (x0 + ln, y0 - ln * 0.32)], wd)
        fade = lin_grad(W, H, (x0, y0), (x0 + ln, y0 - ln * 0.32), [(0, (0, 0, 0)), (1, (255, 255, 255))])[..., 0]
        paint(bg, m * fade, EMERALD, op * 2)
    # glow that announces the band
    yy = np.arange(H, dtype=np.float32)[:, None] * np.ones((1, W), np.float32)
    glow = np.clip(1 - (BAND_Y0 - yy) / 14.0, 0, 1) * (yy < BAND_Y0)
    paint(bg, glow ** 2, EMERALD, 0.10)
    # the band
    band = ((yy >= BAND_Y0) & (yy < BAND_Y1)).astype(np.float32)
    paint(bg, band, lin_grad(W, H, (0, BAND_Y0), (0, BAND_Y1), [(0, BAND_TOP), (1, BAND_BOTTOM)]))
    edge = ((yy >= BAND_Y0) & (yy < BAND_Y0 + 2)).astype(np.float32)
    paint(bg, edge, lin_grad(W, H, (0, 0), (W, 0), [(0, EMERALD), (0.6, CYAN), (1, (40, 90, 150))]), 0.95)
    # speed streaks inside the band, right of anything the pages put there
    for (x0, y0, ln, op) in [(478, 276, 60, 0.35), (496, 287, 50, 0.22), (470, 298, 72, 0.28),
                             (505, 309, 40, 0.18), (488, 320, 55, 0.22)]:
        m = stroke(W, H, [(x0, y0), (x0 + ln, y0)], 1.2)
        fade = lin_grad(W, H, (x0, 0), (x0 + ln, 0), [(0, (0, 0, 0)), (0.5, (255, 255, 255)), (1, (0, 0, 0))])[..., 0]
        paint(bg, m * fade, EMERALD_HI, op)
    # a faint latency trace that settles low, in the part of the band no page writes on
    xs = np.arange(296, 551, 12, dtype=np.float32)
    jitter = [0, -5, 3, -7, 2, -4, 5, -2, 6, 1, 4, 7, 8, 8.5, 9, 9, 9.5, 9.5, 10, 10, 10, 10]
    pts = [(float(x), 318.0 + jitter[i] * 1.0) for i, x in enumerate(xs)]
    line = stroke(W, H, pts, 1.3)
    fade_in = np.clip((np.arange(W, dtype=np.float32) - 296) / 90.0, 0, 1)[None, :] * np.ones((H, 1), np.float32)
    area = polygon(W, H, pts + [(pts[-1][0], 336), (pts[0][0], 336)])
    depth = np.clip((336 - yy) / 26.0, 0, 1)
    paint(bg, area * depth * fade_in, CYAN, 0.10)
    paint(bg, line * fade_in, EMERALD_HI, 0.40)
    for i in (7, 13, 19):
        paint(bg, ellipse(W, H, pts[i][0], pts[i][1], 2.0) * fade_in, EMERALD_HI, 0.55)
    # footer
    foot = (yy >= BAND_Y1).astype(np.float32)
    paint(bg, foot, FOOTER)
    paint(bg, (yy == BAND_Y1).astype(np.float32), (222, 228, 235))
    return bg[..., :3].copy()  # opaque


def logo():
    """202: mark and word mark for the page header."""
    W, H = 220, 35
    f = mark(W, H, 1, 1.5, 32)
    word = "Kestro"
    l, t, r, b = text_box(word, 24, 0.45)
    x = 42 - l
    paint(f, text(W, H, word, 24, x, 17.5 - (t + b) / 2.0, 0.45), INK)
    sep_x = x + r + 9
    paint(f, rrect(W, H, sep_x, 10, sep_x + 1, 26, 0), (196, 204, 214))
    tag = "游戏加速器"
    l, t, r, b = text_box(tag, 13)
    paint(f, text(W, H, tag, 13, round(sep_x + 8 - l), round(18 - (t + b) / 2.0)), INK_SOFT)
    return f


def chrome_buttons(backdrop):
    """205 close and 207 minimise, 30 x 20 frames."""
    W, H = 30, 20
    out = {}
    for rid in (205, 207):
        frames = []
        for hover in (False, True):
            f = layer(W, H)
            box = rrect(W, H, 1, 0, 29, 20, 4)
            if hover:
                paint(f, box, (226, 74, 74) if rid == 205 else (222, 229, 236))
            glyph_col = CAPTION if (hover and rid == 205) else (INK if hover else INK_SOFT)
            if rid == 205:
                g = np.maximum(stroke(W, H, [(10.5, 5.5), (19.5, 14.5)], 1.5),
                               stroke(W, H, [(19.5, 5.5), (10.5, 14.5)], 1.5))
            else:
                g = stroke(W, H, [(10, 10.5), (20, 10.5)], 1.5)
            paint(f, g, glyph_col)
            frames.append(f)
        x = 510 if rid == 205 else 480
        out[rid] = matte_for_key(frames, backdrop[13:33, x:x + 30])
    return out


def quick_install(backdrop):
    """206: the big quick-install button, caption in both frames."""
    W, H = 204, 66
    frames = [glossy_button(W, H, (10, 7, 194, 57), 25, hover, caption="快速安装", cap_px=22,
                            cap_bold=0.35) for hover in (False, True)]
    for hover, f in zip((False, True), frames):
        # a small double chevron after the caption
        for dx in (0, 6):
            m = stroke(W, H, [(150 + dx, 27), (155 + dx, 32), (150 + dx, 37)], 1.9)
            paint(f, m, CAPTION, 0.9 if dx else 0.55)
    return matte_for_key(frames, backdrop[193:259, 174:378])


def check_box():
    """208: 13 x 13 box, unchecked and checked; drawn opaque, so it suits the light
    pages and the dark prompt alike and holds no pure white."""
    W, H = 13, 13
    out = []
    for checked in (False, True):
        f = layer(W, H)
        if checked:
            paint(f, np.ones((H, W), np.float32), darken(EMERALD, 0.12))
            paint(f, rrect(W, H, 1, 1, 12, 12, 0), lin_grad(W, H, (0, 0), (0, 13), [(0, EMERALD_HI), (1, EMERALD)]))
            paint(f, check_glyph(W, H, 6.4, 6.6, 8.2, 1.7), CAPTION)
        else:
            paint(f, np.ones((H, W), np.float32), (140, 154, 170))
            paint(f, rrect(W, H, 1, 1, 12, 12, 0), lin_grad(W, H, (0, 1), (0, 12), [(0, (238, 242, 246)), (1, (251, 252, 253))]))
        # softened corners that sit well on light and on dark ground
        for (x, y) in ((0, 0), (12, 0), (0, 12), (12, 12)):
            f[y, x, :3] = f[y, x, :3] * 0.55 + col((128, 138, 150)) * 0.45
        out.append(to_rgb8(f))
    return np.concatenate(out, axis=1)


def custom_link(backdrop):
    """209: "custom install" link on the dark band, 73 x 24 frames."""
    W, H = 73, 24
    frames = []
    for hover in (False, True):
        f = layer(W, H)
        colour = (170, 242, 212) if hover else (110, 210, 170)
        tm = text(W, H, "自定义安装", 12, 2, 5)
        paint(f, tm, colour)
        paint(f, stroke(W, H, [(65.5, 8.5), (68.5, 11.5), (65.5, 14.5)], 1.3), colour)
        if hover:
            paint(f, rrect(W, H, 2, 20, 62, 21, 0), colour, 0.9)
        frames.append(f)
    # the band is uniform along x where this link can stand, so any column serves as backdrop
    return matte_for_key(frames, backdrop[280:304, 300:373])


def path_field():
    """210: frame of the directory field; white inside because the edit control paints white."""
    W, H = 311, 32
    f = layer(W, H)
    corners = (True, False, False, True)
    outer = rrect(W, H, 0, 0, W + 6, H, 5, corners)
    inner = rrect(W, H, 1, 1, W + 6, H - 1, 4, corners)
    paint(f, blur(shift(outer, 0, 1), 1.2), (30, 60, 90), 0.10)
    paint(f, outer, (186, 198, 212))
    f[inner > 0] = 0
    paint(f, inner, (255, 255, 255))
    paint(f, inner * rrect(W, H, 1, 1, W, 3, 0), (30, 50, 70), 0.05)
    return f


def browse_button(backdrop):
    """211: browse, joined to the right end of the directory field."""
    W, H = 76, 32
    corners = (False, True, True, False)
    frames = [glossy_button(W, H, (0, 0, 76, 32), 5, hover, corners=corners, shadow=False,
                            caption="浏览", cap_px=14) for hover in (False, True)]
    return matte_for_key(frames, backdrop[145:177, 421:497])


def install_now(backdrop):
    """212: install button of the custom page."""
    W, H = 144, 48
    frames = [glossy_button(W, H, (8, 5, 136, 41), 18, hover, caption="立即安装", cap_px=17,
                            cap_bold=0.3) for hover in (False, True)]
    return matte_for_key(frames, backdrop[230:278, 350:494])


def progress_track():
    """213: the inset groove the progress bar runs in."""
    W, H = 500, 15
    f = layer(W, H)
    outer = rrect(W, H, 0, 0, W, H, 7.5)
    inner = rrect(W, H, 1, 1, W - 1, H - 1, 6.5)
    paint(f, outer, (90, 130, 150), 0.30)
    f[inner > 0] *= (1 - inner[inner > 0])[:, None]
    paint(f, inner, (3, 8, 12), 0.78)
    paint(f, inner * rrect(W, H, 0, 1, W, 3, 0), (0, 0, 0), 0.35)
    return f


def back_button(backdrop):
    """214: back on the custom page (the bottom row is not drawn)."""
    W, H = 50, 25
    frames = [plain_button(W, H, (1, 1, 49, 23), 4, hover, "返回", 12) for hover in (False, True)]
    return matte_for_key(frames, backdrop[360:385, 20:70])


def chamfer_outline(w, h, cuts_top, cuts_bottom):
    ct, cb = cuts_top, cuts_bottom
    return [(0, ct), (ct, 0), (w - ct, 0), (w, ct), (w, h - cb), (w - cb, h), (cb, h), (0, h - cb)]


def dialog_background():
    """215: light card of the message and cancel dialogs; opaque, its edge follows the window's cut corners."""
    W, H = 300, 150
    f = solid(W, H, (222, 228, 235))
    poly = chamfer_outline(W, H, 2, 3)
    outer = polygon(W, H, poly)
    inner = polygon(W, H, [(x + (1 if x == 0 else -1 if x == W else 0),
                            y + (1 if y == 0 else -1 if y == H else 0)) for x, y in poly])
    paint(f, outer, (176, 188, 202))
    paint(f, inner, lin_grad(W, H, (0, 0), (0, H), [(0, (251, 252, 253)), (1, (240, 244, 248))]))
    paint(f, inner * radial(W, H, W + 10, H + 10, 200, 110, 1.8), EMERALD, 0.10)
    paint(f, inner * radial(W, H, -10, -10, 160, 90, 1.8), CYAN, 0.05)
    bar = inner * rrect(W, H, 0, 0, W, 3, 0)
    paint(f, bar, lin_grad(W, H, (0, 0), (W, 0), [(0, EMERALD), (1, CYAN)]))
    f[..., 3] = 1.0
    return f


def dialog_buttons(backdrop215):
    """216 quit (secondary), 217 continue, 228 yes, 229 no, 230 OK: 72 x 26 frames."""
    W, H = 72, 26
    buttons = {216: ("取消安装", False, (160, 80)), 217: ("继续安装", True, (70, 80)),
             228: ("是", True, (70, 100)), 229: ("否", False, (160, 100)),
             230: ("确定", True, (114, 100))}
    out = {}
    for rid, (cap, primary, (x, y)) in buttons.items():
        frames = []
        for hover in (False, True):
            if primary:
                frames.append(glossy_button(W, H, (2, 2, 70, 24), 4, hover, shadow=True,
                                            caption=cap, cap_px=13))
            else:
                frames.append(plain_button(W, H, (2, 2, 70, 24), 4, hover, cap, 13))
        out[rid] = matte_for_key(frames, backdrop215[y:y + H, x:x + W])
    return out


def bar_colours():
    """Vertical colour profile of the 13-row progress bar."""
    rows = [(126, 238, 196), (78, 222, 170), (44, 206, 150), (32, 196, 142), (26, 188, 138),
            (22, 180, 134), (18, 172, 130), (14, 164, 128), (10, 154, 124), (8, 144, 120),
            (6, 134, 116), (6, 122, 108), (8, 104, 94)]
    return np.array(rows, np.float32) / 255.0


def bar_piece(w, mask, track, chevron=None):
    """A piece of the bar over the track colours: mask is the bar's coverage (13 x w)."""
    f = layer(w, 13)
    f[..., :3] = track
    f[..., 3] = 1
    body = np.broadcast_to(bar_colours()[:, None, :], (13, w, 3)).copy()
    if chevron is not None:
        m, glow = chevron
        body = body + (col((255, 255, 255)) - body) * (glow[..., None] * 0.45)
        body = body + (col((236, 255, 246)) - body) * (m[..., None] * 0.55)
    paint(f, mask, body)
    return to_rgb8(f)


def progress_pieces(page):
    """218 left end, 219 body, 220 right end, 221-223 the three frames of the bar head."""
    track = page[341:354]  # rows of the page under the bar (201 with 213 on it)
    out = {}
    left = rrect(5, 13, 0, 0, 12, 13, 5.5)
    out[218] = bar_piece(5, left, track[:, 26:31])
    out[219] = bar_piece(1, np.ones((13, 1), np.float32), track[:, 300:301])
    right = rrect(5, 13, -7, 0, 5, 13, 5.5)
    out[220] = bar_piece(5, right, track[:, 519:524])
    head_mask = rrect(20, 13, -10, 0, 20, 13, 5.5)
    mid = track[:, 300:301].repeat(20, axis=1)
    for k, rid in enumerate((221, 222, 223)):
        m = np.zeros((13, 20), np.float32)
        for base in range(-9, 30, 9):
            x = base + 3 * k
            m = np.maximum(m, stroke(20, 13, [(x, 3), (x + 3.5, 6.5), (x, 10)], 1.6))
        ramp = np.clip((np.arange(20, dtype=np.float32) - 1) / 6.0, 0, 1)[None, :]
        m *= ramp * np.clip((18 - np.arange(20, dtype=np.float32)) / 3.0, 0, 1)[None, :]
        glow = np.clip((np.arange(20, dtype=np.float32) - 6) / 13.0, 0, 1)[None, :] ** 1.5 * np.ones((13, 1))
        out[rid] = bar_piece(20, head_mask, mid, (m, glow.astype(np.float32)))
    return out


def finish_notice():
    """225: the finish notice, shown at 60 % opacity over the desktop; opaque picture."""
    W, H = 306, 93
    f = solid(W, H, (30, 46, 58))
    poly = chamfer_outline(W, H, 2, 2)
    outer = polygon(W, H, poly)
    inner = polygon(W, H, [(x + (1 if x == 0 else -1 if x == W else 0),
                            y + (1 if y == 0 else -1 if y == H else 0)) for x, y in poly])
    paint(f, outer, (48, 74, 88))
    paint(f, inner, lin_grad(W, H, (0, 0), (0, H), [(0, (20, 35, 45)), (1, (11, 20, 27))]))
    paint(f, inner * radial(W, H, 46, 46, 130, 90, 1.6), EMERALD, 0.30)
    paint(f, inner * rrect(W, H, 0, 0, W, 2, 0), lin_grad(W, H, (0, 0), (W, 0), [(0, EMERALD), (1, CYAN)]))
    badge = ellipse(W, H, 46, 47, 23)
    paint(f, blur(badge, 4), EMERALD_HI, 0.45)
    paint(f, badge, lin_grad(W, H, (23, 24), (69, 70), [(0, EMERALD_HI), (1, CYAN)]))
    paint(f, ring(W, H, 46, 47, 22.5, 1.0), (255, 255, 255), 0.25)
    paint(f, check_glyph(W, H, 46.5, 47, 22, 3.4), CAPTION)
    paint(f, text(W, H, "安装完成", 24, 86, 17, 0.45), (244, 248, 247))
    paint(f, text(W, H, "Kestro 已成功安装到您的电脑", 12, 87, 55), (150, 196, 182))
    f[..., 3] = 1
    return f


def illustration():
    """226: the progress page's picture: a speed gauge on the route between PC and game server."""
    W, H = 470, 170
    f = layer(W, H)
    cx, cy, r = 235, 92, 78
    # route: dotted line from the PC to the server, passing under the gauge
    yroute = cy
    for x in range(70, 410, 9):
        if cx - r - 6 < x < cx + r + 6:
            continue
        paint(f, ellipse(W, H, x, yroute, 1.7), CYAN, 0.55)
    # soft halo behind the gauge
    paint(f, radial(W, H, cx, cy, 150, 120, 1.4), EMERALD, 0.14)
    # gauge face
    face = ellipse(W, H, cx, cy, r - 11)
    paint(f, blur(shift(face, 0, 2), 3), (20, 50, 70), 0.16)
    paint(f, face, lin_grad(W, H, (0, cy - r), (0, cy + r), [(0, (255, 255, 255)), (1, (232, 240, 246))]), 0.92)
    paint(f, ring(W, H, cx, cy, r - 11, 1.2), (200, 212, 224))
    # scale arc: grey track and the brand arc to about 80 %
    a0, a1 = 150, 390
    paint(f, arc(W, H, cx, cy, r, a0, a1, 9), (214, 223, 232))
    grad = lin_grad(W, H, (cx - r, 0), (cx + r, 0), [(0, EMERALD), (1, CYAN)])
    paint(f, arc(W, H, cx, cy, r, a0, a0 + (a1 - a0) * 0.8, 9), grad)
    # ticks
    for i in range(13):
        a = np.radians(a0 + (a1 - a0) * i / 12.0)
        r0, r1 = (r - 23, r - 16) if i % 3 == 0 else (r - 20, r - 16)
        paint(f, stroke(W, H, [(cx + r0 * np.cos(a), cy + r0 * np.sin(a)),
                               (cx + r1 * np.cos(a), cy + r1 * np.sin(a))], 1.6 if i % 3 == 0 else 1.1),
              (120, 136, 152))
    # needle and hub
    a = np.radians(a0 + (a1 - a0) * 0.8)
    tip = (cx + (r - 27) * np.cos(a), cy + (r - 27) * np.sin(a))
    nrm = (-np.sin(a), np.cos(a))
    base = [(cx + 5 * nrm[0], cy + 5 * nrm[1]), (cx - 5 * nrm[0], cy - 5 * nrm[1])]
    paint(f, polygon(W, H, [base[0], tip, base[1]]), (228, 72, 72))
    paint(f, ellipse(W, H, cx, cy, 9), INK)
    paint(f, ellipse(W, H, cx, cy, 3.5), (210, 220, 228))
    # reading inside the gauge
    paint(f, text_centered(W, H, "加速中", 15, cx, cy + 34, 0.25), INK)
    # PC on the left
    px, py = 46, cy
    mon = rrect(W, H, px - 22, py - 20, px + 22, py + 10, 3)
    paint(f, blur(shift(mon, 0, 2), 2.5), (20, 50, 70), 0.18)
    paint(f, mon, INK)
    paint(f, rrect(W, H, px - 19, py - 17, px + 19, py + 7, 1), lin_grad(W, H, (0, py - 17), (0, py + 7),
                                                                     [(0, EMERALD_HI), (1, CYAN)]))
    paint(f, polygon(W, H, [(px - 4, py + 10), (px + 4, py + 10), (px + 6, py + 16), (px - 6, py + 16)]), INK)
    paint(f, rrect(W, H, px - 12, py + 16, px + 12, py + 18, 1), INK)
    for dx in (0, 6):
        paint(f, stroke(W, H, [(px - 6 + dx, py - 10), (px - 1 + dx, py - 5), (px - 6 + dx, py)], 1.8), CAPTION)
    # server on the right
    sx, sy = 424, cy
    for k in range(3):
        y0 = sy - 24 + k * 15
        unit = rrect(W, H, sx - 20, y0, sx + 20, y0 + 12, 3)
        if k == 0:
            paint(f, blur(shift(rrect(W, H, sx - 20, sy - 24, sx + 20, sy + 18, 3), 0, 2), 2.5), (20, 50, 70), 0.18)
        paint(f, unit, INK)
        paint(f, ellipse(W, H, sx + 13, y0 + 6, 2.0), EMERALD_HI if k != 1 else CYAN_HI)
        paint(f, rrect(W, H, sx - 14, y0 + 5, sx + 2, y0 + 7, 1), (96, 118, 138))
    # labels
    paint(f, text_centered(W, H, "您的电脑", 12, px, py + 30), INK_SOFT)
    paint(f, text_centered(W, H, "游戏服务器", 12, sx, sy + 30), INK_SOFT)
    # moving packets on the route
    for x, a in ((96, 0.9), (112, 0.6), (356, 0.9), (372, 0.6)):
        paint(f, ellipse(W, H, x, yroute, 3.2), EMERALD_HI, a)
    return f


def welcome_title():
    """227: the welcome title as a 16-colour palette picture with per-entry transparency."""
    W, H = 240, 73
    ink = layer(W, H)
    acc = layer(W, H)
    l1a, l1b = "欢迎安装 ", "Kestro"
    la = text_box(l1a, 28, 0.4)
    lb = text_box(l1b, 28, 0.4)
    wa = la[2] - la[0] + 4
    total = wa + lb[2] - lb[0]
    x0 = (W - total) / 2.0
    top = 8
    paint(ink, text(W, H, l1a, 28, x0 - la[0], top, 0.4), INK)
    paint(acc, text(W, H, l1b, 28, x0 + wa - lb[0], top, 0.4), EMERALD)
    sub = "专为游戏打造的网络加速器"
    paint(ink, text_centered(W, H, sub, 13, W / 2.0, 56), INK, 0.62)
    ia, aa = ink[..., 3], acc[..., 3]
    # palette: 0 transparent, 1-8 ink at rising alpha, 9-15 brand colour at rising alpha
    ink_levels = np.array([28, 56, 88, 120, 152, 184, 218, 255], np.float32)
    acc_levels = np.array([32, 68, 104, 140, 180, 218, 255], np.float32)
    idx = np.zeros((H, W), np.uint8)
    for lev_arr, a, base in ((ink_levels, ia, 1), (acc_levels, aa, 9)):
        a255 = a * 255
        choose = a255 >= lev_arr[0] / 2
        near = np.abs(a255[..., None] - lev_arr[None, None, :]).argmin(axis=2)
        take = choose & (a >= (ia if base == 9 else aa))
        idx[take] = (base + near[take]).astype(np.uint8)
    palette = [(0, 0, 0)] + [INK] * 8 + [EMERALD] * 7
    trns = [0] + [int(v) for v in ink_levels] + [int(v) for v in acc_levels]
    return idx, palette, trns


def prompt_background():
    """233: background of the post-install prompt; flat PROMPT_BG below row 185 so the
    check box and its fill match it exactly."""
    W, H = 400, 300
    f = solid(W, H, PROMPT_BG)
    top = np.zeros((H, W), np.float32)
    top[:185] = 1
    fade = np.clip((185 - np.arange(H, dtype=np.float32)) / 60.0, 0, 1)[:, None] * np.ones((1, W))
    glow = radial(W, H, 200, 70, 250, 120, 1.5) * fade
    paint(f, glow, EMERALD, 0.30)
    paint(f, radial(W, H, 40, -20, 180, 120, 1.5) * fade, CYAN, 0.18)
    # speed streaks on the left and right of the title area
    for (x0, y0, ln, op) in [(24, 58, 70, 0.35), (40, 72, 54, 0.25), (16, 86, 80, 0.2),
                             (300, 92, 70, 0.3), (318, 106, 56, 0.22), (296, 120, 84, 0.18)]:
        m = stroke(W, H, [(x0, y0), (x0 + ln, y0)], 1.3)
        g = lin_grad(W, H, (x0, 0), (x0 + ln, 0), [(0, (0, 0, 0)), (0.5, (255, 255, 255)), (1, (0, 0, 0))])[..., 0]
        paint(f, m * g, EMERALD_HI, op)
    paint(f, rrect(W, H, 0, 0, W, 2, 0), lin_grad(W, H, (0, 0), (W, 0), [(0, EMERALD), (1, CYAN)]))
    # success badge
    badge = ellipse(W, H, 200, 64, 28)
    paint(f, blur(badge, 7), EMERALD_HI, 0.45)
    paint(f, badge, lin_grad(W, H, (172, 36), (228, 92), [(0, EMERALD_HI), (1, CYAN)]))
    paint(f, ring(W, H, 200, 64, 27.5, 1.0), (255, 255, 255), 0.22)
    paint(f, check_glyph(W, H, 200.5, 64.5, 26, 4.0), (242, 248, 246))  # JPEG ringing must not reach white
    paint(f, text_centered(W, H, "Kestro 安装成功", 24, 200, 122, 0.45), (240, 244, 246))
    paint(f, text_centered(W, H, "畅享低延迟的极速游戏体验", 13, 200, 154), (146, 184, 176))
    rgb = to_rgb8(f)
    rgb[185:] = PROMPT_BG
    return rgb


def start_button(backdrop233):
    """234: start button of the prompt, an opaque 24-bit strip over the prompt's ground."""
    W, H = 146, 46
    frames = []
    for hover in (False, True):
        f = layer(W, H)
        box = (6, 5, 140, 41)
        body = rrect(W, H, *box, 18)
        if hover:
            paint(f, blur(body, 3.0), EMERALD_HI, 0.55)
        else:
            paint(f, blur(body, 2.5), EMERALD, 0.25)
        g = glossy_button(W, H, box, 18, hover, shadow=False, caption="立即体验", cap_px=17, cap_bold=0.3)
        over(f, g)
        frames.append(to_rgb8(f, backdrop233[200:246, 127:273]))
    return np.concatenate(frames, axis=1)


def prompt_close(backdrop233):
    """235: close of the prompt, 4 frames (normal, hover, pressed, disabled), 8-bit palette.

    Pixels inside the round footprint are opaque and already blended with the
    prompt's picture under them; the rest is palette entry 0, fully transparent.
    """
    W, H = 29, 29
    bg = backdrop233[1:30, 370:399]
    disc = ellipse(W, H, 14.5, 14.5, 11.5)
    xg = np.maximum(stroke(W, H, [(10.5, 10.5), (18.5, 18.5)], 1.7),
                    stroke(W, H, [(18.5, 10.5), (10.5, 18.5)], 1.7))
    looks = [((255, 255, 255), 0.07, (176, 194, 200)), ((226, 74, 74), 1.0, CAPTION),
             ((186, 52, 52), 1.0, (236, 220, 220)), ((255, 255, 255), 0.0, (84, 100, 108))]
    frames = []
    for fill, op, gcol in looks:
        f = layer(W, H)
        paint(f, disc, fill, op)
        paint(f, xg, gcol)
        ideal = f[..., :3] + bg * (1 - f[..., 3:4])
        frames.append(np.clip(np.rint(ideal * 255), 0, 254).astype(np.uint8))
    rgb = np.concatenate(frames, axis=1)
    foot = np.tile(disc > 0.5 / 255, (1, 4))
    q = Image.fromarray(rgb, "RGB").quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = np.array(q.getpalette()[:255 * 3], np.uint8).reshape(-1, 3)
    idx = np.asarray(q, np.uint8).astype(np.int32) + 1
    idx[~foot] = 0
    palette = np.vstack([np.zeros((1, 3), np.uint8), pal])
    used = int(idx.max()) + 1
    return idx.astype(np.uint8), palette[:used], [0]


# ----------------------------------------------------------------------------
# Mock-ups of every window, for looking at the artwork in place

def decode(path):
    im = Image.open(path)
    im.load()
    if im.mode == "P" and "transparency" in im.info:
        im = im.convert("RGBA")
    if im.mode not in ("RGB", "RGBA"):
        im = im.convert("RGBA" if "transparency" in im.info else "RGB")
    a = np.asarray(im, np.float32) / 255.0
    if a.shape[2] == 3:
        a = np.concatenate([a, np.ones(a.shape[:2] + (1,), np.float32)], axis=2)
    a[..., :3] *= a[..., 3:4]
    return a


def keyed(frame):
    """Button over white, then white keyed out: returns (rgb, mask of drawn pixels)."""
    out = frame[..., :3] + (1 - frame[..., 3:4])
    q = np.rint(out * 255)
    drawn = ~np.all(q == 255, axis=2)
    return out, drawn


def place_keyed(page, frame, x, y):
    rgb, drawn = keyed(frame)
    h, w = drawn.shape
    region = page[y:y + h, x:x + w]
    region[drawn] = rgb[drawn]


def place_alpha(page, pic, x, y):
    h, w = pic.shape[:2]
    region = page[y:y + h, x:x + w]
    region[:] = pic[..., :3] + region * (1 - pic[..., 3:4])


def draw_text(page, s, px, x, y, rgb, bold=False, center_in=None):
    h, w = page.shape[:2]
    if center_in:
        l, t, r, b = center_in
        bl, bt, br, bb = font(px).getbbox(s)
        asc, desc = font(px).getmetrics()
        x = l + (r - l - br) // 2
        y = t + (b - t - (asc + desc)) // 2
    m = text(w, h, s, px, x, y, 0.35 if bold else 0.0)
    page[:] = page * (1 - m[..., None]) + col(rgb) * m[..., None]


def check_control(page, x, y, label, w, h, dark=False):
    box = decode_cache[208]
    surf = np.ones((h, w, 3), np.float32) * (col(PROMPT_BG) if dark else 1.0)
    top = 3 if dark else 1
    surf[top:top + 13, 0:13] = box[:, 13:26, :3]  # the checked look
    m = text(w, h, label, 12, 17, 0)
    c = col((240, 240, 240)) if dark else col((0, 0, 0))
    surf = surf * (1 - m[..., None]) + c * m[..., None]
    if dark:
        page[y:y + h, x:x + w] = surf
    else:
        drawn = ~np.all(np.rint(surf * 255) == 255, axis=2)
        region = page[y:y + h, x:x + w]
        region[drawn] = surf[drawn]


decode_cache = {}


def previews(out_dir, prev_dir):
    os.makedirs(prev_dir, exist_ok=True)
    for name in sorted(os.listdir(out_dir)):
        rid = int(name.split(".")[0])
        decode_cache[rid] = decode(os.path.join(out_dir, name))
    D = decode_cache

    def fr(rid, k, w, h):
        return D[rid][:h, k * w:(k + 1) * w]

    def save(name, arr):
        Image.fromarray(np.clip(np.rint(arr * 255), 0, 255).astype(np.uint8), "RGB").save(
            os.path.join(prev_dir, name))

    for hover in (0, 1):
        # welcome page
        p = D[201][..., :3].copy()
        place_alpha(p, D[202], 13, 13)
        place_alpha(p, D[227], 155, 97)
        place_keyed(p, fr(206, hover, 204, 66), 174, 193)
        place_keyed(p, fr(207, hover, 30, 20), 480, 13)
        place_keyed(p, fr(205, hover, 30, 20), 510, 13)
        check_control(p, 16, 368, "已阅读并同意", 90, 17)
        draw_text(p, "许可协议", 12, 111, 368, (90, 160, 90))
        path = "C:\\Program Files\\Kestro"
        cx = font(12).getbbox(path)[2]
        draw_text(p, path, 12, 0, 0, (122, 122, 122), center_in=(234 - cx // 2, 284, cx // 2 + 235, 284 + 17))
        place_keyed(p, fr(209, hover, 73, 24), cx // 2 + 244, 280)
        draw_text(p, "(股票代码：617253)", 12, 0, 0, (122, 122, 122), center_in=(415, 370, 530, 385))
        draw_text(p, "Kestro科技荣誉出品", 12, 0, 0, (150, 150, 150), bold=True, center_in=(310, 370, 410, 385))
        save("welcome_%d.png" % hover, p)
        # custom page
        p = D[201][..., :3].copy()
        place_alpha(p, D[210], 110, 145)
        draw_text(p, "安装到:", 16, 50, 150, (41, 57, 85))
        draw_text(p, "C:\\Program Files\\Kestro", 16, 118, 152, (41, 57, 85))
        place_alpha(p, D[202], 13, 13)
        place_keyed(p, fr(207, hover, 30, 20), 480, 13)
        place_keyed(p, fr(205, hover, 30, 20), 510, 13)
        place_keyed(p, fr(212, hover, 144, 48), 350, 230)
        place_keyed(p, fr(211, hover, 76, 32), 421, 145)
        check_control(p, 105, 215, "自动创建快捷方式", 135, 15)
        check_control(p, 105, 240, "开机自动运行", 135, 15)
        place_keyed(p, fr(214, hover, 50, 24), 20, 360)
        save("custom_%d.png" % hover, p)
    # progress page, running and complete
    for done in (0, 1):
        p = D[201][..., :3].copy()
        place_alpha(p, D[213], 25, 340)
        p[341:354, 26:31] = D[218][..., :3]
        place_alpha(p, D[202], 13, 13)
        place_alpha(p, D[226], 30, 100)
        w = 530 if done else 300
        if w > 500:
            p[341:354, 31:521] = D[219][:, 0:1, :3]
            region = p[341:354, 519:524]
            rgb = D[220][..., :3]
            drawn = ~np.all(np.rint(rgb * 255) == 255, axis=2)
            region[drawn] = rgb[drawn]
        else:
            p[341:354, 31:w] = D[219][:, 0:1, :3]
            p[341:354, w:w + 20] = D[222][..., :3]
        num = "100" if done else "62"
        draw_text(p, num, 30, 25 + (0 if done else 20), 270, (200, 225, 200))
        draw_text(p, "%", 22, 85, 275, (200, 225, 200))
        draw_text(p, "正在为您安装Kestro", 13, 25, 310, (200, 225, 200))
        save("progress_%d.png" % done, p)
    # finish notice
    save("finish.png", D[225][..., :3])
    # dialogs
    for hover in (0, 1):
        p = D[215][..., :3].copy()
        draw_text(p, "您确定取消安装Kestro吗？", 14, 70, 40, (13, 150, 13))
        place_keyed(p, fr(217, hover, 72, 26), 70, 80)
        place_keyed(p, fr(216, hover, 72, 26), 160, 80)
        save("quit_%d.png" % hover, p)
        p = D[215][..., :3].copy()
        for i, line in enumerate(["文件夹已经存在", "是否覆盖原有内容"]):
            draw_text(p, line, 14, 0, 0, (13, 150, 13), center_in=(30, 25 + 19 * i, 270, 25 + 19 * (i + 1)))
        place_keyed(p, fr(228, hover, 72, 26), 70, 100)
        place_keyed(p, fr(229, hover, 72, 26), 160, 100)
        save("ask_%d.png" % hover, p)
        p = D[215][..., :3].copy()
        for i, line in enumerate(["磁盘空间不够", "请选择其它安装路径", "确保磁盘有20M的空间"]):
            draw_text(p, line, 14, 0, 0, (13, 150, 13), center_in=(30, 25 + 19 * i, 270, 25 + 19 * (i + 1)))
        place_keyed(p, fr(230, hover, 72, 26), 114, 100)
        save("note_%d.png" % hover, p)
        # post-install prompt
        p = D[233][..., :3].copy()
        place_keyed(p, fr(235, hover, 29, 29), 370, 1)
        region = p[200:246, 127:273]
        rgb = fr(234, hover, 146, 46)[..., :3]
        drawn = ~np.all(np.rint(rgb * 255) == 255, axis=2)
        region[drawn] = rgb[drawn]
        check_control(p, 116, 260, "生成桌面图标和任务栏图标", 173, 16, dark=True)
        save("prompt_%d.png" % hover, p)


# ----------------------------------------------------------------------------
# What the installer expects of each file: id -> (file, encoding, width, height)

CATALOGUE = {
    201: ("201.png", "rgb", 550, 400), 202: ("202.png", "rgba", 220, 35),
    205: ("205.png", "rgba", 60, 20), 206: ("206.png", "rgba", 408, 66),
    207: ("207.png", "rgba", 60, 20), 208: ("208.png", "rgb", 26, 13),
    209: ("209.png", "rgba", 146, 24), 210: ("210.png", "rgba", 311, 32),
    211: ("211.png", "rgba", 152, 32), 212: ("212.png", "rgba", 288, 48),
    213: ("213.png", "rgba", 500, 15), 214: ("214.png", "rgba", 100, 25),
    215: ("215.png", "rgba", 300, 150), 216: ("216.png", "rgba", 144, 26),
    217: ("217.png", "rgba", 144, 26), 218: ("218.png", "rgb", 5, 13),
    219: ("219.png", "rgb", 1, 13), 220: ("220.png", "rgb", 5, 13),
    221: ("221.png", "rgb", 20, 13), 222: ("222.png", "rgb", 20, 13),
    223: ("223.png", "rgb", 20, 13), 225: ("225.png", "rgba", 306, 93),
    226: ("226.png", "rgba", 470, 170), 227: ("227.png", "pal4", 240, 73),
    228: ("228.png", "rgba", 144, 26), 229: ("229.png", "rgba", 144, 26),
    230: ("230.png", "rgba", 144, 26), 233: ("233.jpg", "jpeg", 400, 300),
    234: ("234.bmp", "bmp24", 292, 46), 235: ("235.png", "pal8", 116, 29),
}


def png_chunks(data):
    pos, out = 8, []
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        out.append((data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]))
        pos += 12 + n
    return out


def verify(out_dir):
    """Checks encoding, size and chunks of every file and a few pixel rules; returns the problems."""
    problems = []
    expect_type = {"rgb": (2, 8), "rgba": (6, 8), "pal4": (3, 4), "pal8": (3, 8)}
    names = set(os.listdir(out_dir))
    for rid, (name, enc, w, h) in sorted(CATALOGUE.items()):
        path = os.path.join(out_dir, name)
        if name not in names:
            problems.append("%d: missing" % rid)
            continue
        data = open(path, "rb").read()
        if enc in expect_type:
            if data[:8] != b"\x89PNG\r\n\x1a\n":
                problems.append("%d: not a PNG" % rid)
                continue
            chunks = png_chunks(data)
            kinds = [k for k, _ in chunks]
            pw, ph, depth, ctype = struct.unpack(">IIBB", chunks[0][1][:10])
            if (pw, ph) != (w, h) or (ctype, depth) != expect_type[enc]:
                problems.append("%d: %dx%d colour type %d depth %d" % (rid, pw, ph, ctype, depth))
            if enc.startswith("pal") and (b"tRNS" not in kinds or b"PLTE" not in kinds):
                problems.append("%d: palette without PLTE/tRNS" % rid)
            if not enc.startswith("pal") and b"tRNS" in kinds:
                problems.append("%d: unexpected tRNS" % rid)
        elif enc == "jpeg":
            im = Image.open(path)
            if im.format != "JPEG" or im.size != (w, h) or im.mode != "RGB" or len(im.getbands()) != 3:
                problems.append("%d: %s %s %s" % (rid, im.format, im.size, im.mode))
        elif enc == "bmp24":
            bpp, = struct.unpack("<H", data[28:30])
            bw, bh = struct.unpack("<ii", data[18:26])
            if data[:2] != b"BM" or bpp != 24 or (bw, abs(bh)) != (w, h):
                problems.append("%d: BMP %dx%d %d bpp" % (rid, bw, bh, bpp))
        px = np.asarray(Image.open(path).convert("RGBA"))
        opaque_white = (px[..., 3] == 255) & np.all(px[..., :3] == 255, axis=-1)
        if opaque_white.any() and rid != 210:
            problems.append("%d: %d opaque pure white pixels" % (rid, int(opaque_white.sum())))
        if rid in (215, 225) and (px[..., 3] != 255).any():
            problems.append("%d: must be opaque (drawn without premultiplication)" % rid)
        if rid == 233:
            under_box = px[256:300, 100:300, :3].astype(int)
            if np.abs(under_box - np.array(PROMPT_BG)).max() > 1:
                problems.append("233: ground under the check box is not RGB%s" % (PROMPT_BG,))
    return problems


# ----------------------------------------------------------------------------

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "resources", "artwork"))
    ap.add_argument("--preview", metavar="DIR")
    ap.add_argument("--verify-only", action="store_true", help="check the files already written")
    args = ap.parse_args()
    out = os.path.normpath(args.out)
    os.makedirs(out, exist_ok=True)
    P = lambda name: os.path.join(out, name)
    if args.verify_only:
        problems = verify(out)
        print("\n".join(problems) or "all %d pictures as expected" % len(CATALOGUE))
        return 1 if problems else 0

    page = page_background()
    write_png(P("201.png"), to_rgb8(np.concatenate([page, np.ones(page.shape[:2] + (1,), np.float32)], 2)), 2)
    write_png(P("202.png"), to_rgba8(logo()), 6)
    for rid, strip in chrome_buttons(page).items():
        write_png(P("%d.png" % rid), strip, 6)
    write_png(P("206.png"), quick_install(page), 6)
    write_png(P("208.png"), check_box(), 2)
    write_png(P("209.png"), custom_link(page), 6)
    write_png(P("210.png"), to_rgba8(path_field()), 6)
    write_png(P("211.png"), browse_button(page), 6)
    write_png(P("212.png"), install_now(page), 6)
    track = progress_track()
    write_png(P("213.png"), to_rgba8(track), 6)
    write_png(P("214.png"), back_button(page), 6)
    dlg = dialog_background()
    write_png(P("215.png"), to_rgba8(dlg), 6)
    for rid, strip in dialog_buttons(dlg[..., :3]).items():
        write_png(P("%d.png" % rid), strip, 6)
    # the bar pieces are opaque, so they carry the track's look as the progress page shows it
    with_track = page.copy()
    with_track[340:355, 25:525] = track[..., :3] + with_track[340:355, 25:525] * (1 - track[..., 3:4])
    for rid, pix in progress_pieces(with_track).items():
        write_png(P("%d.png" % rid), pix, 2)
    write_png(P("225.png"), to_rgba8(finish_notice()), 6)
    write_png(P("226.png"), to_rgba8(illustration()), 6)
    idx, pal, trns = welcome_title()
    write_png(P("227.png"), idx, 3, 4, pal, trns)
    jpg = jpeg_bytes(prompt_background())
    with open(P("233.jpg"), "wb") as fh:
        fh.write(jpg)
    shown = np.asarray(Image.open(io.BytesIO(jpg)).convert("RGB"), np.float32) / 255.0
    write_bmp24(P("234.bmp"), start_button(shown))
    idx, pal, trns = prompt_close(shown)
    write_png(P("235.png"), idx, 3, 8, pal, trns)

    if args.preview:
        previews(out, args.preview)
    problems = verify(out)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
