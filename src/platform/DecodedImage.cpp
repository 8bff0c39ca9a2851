/*
 * Decodes encoded pictures with GDI+ into top-down DIB sections, and builds blank ones, keeping
 * GDI+ running only while DecodedImage objects exist. A process-wide session counts live objects
 * under a slim reader/writer lock. load starts GDI+ on first need, and the destructor of the last
 * object shuts it down. load picks 32-bit with alpha or opaque 24-bit, calls create for the target
 * DIB, then copies rows out of a locked, format-converted view of the GDI+ bitmap.
 */
#include "platform/DecodedImage.h"

#include <gdiplus.h>
#include <string.h>

namespace kestro {

namespace gp = Gdiplus::DllExports;

namespace {

// GDI+ for as long as decoded images exist (process-wide, as GDI+ itself is).
struct GdiplusSession {
    SRWLOCK lock = SRWLOCK_INIT;
    // Count of live DecodedImage objects, not of loaded pictures: an empty object still counts, so
    // GDI+ stays up until every object is gone.
    int images = 0;
    bool started = false;
    ULONG_PTR token = 0;
};

GdiplusSession gSession;  // constant-initialised: no guard, ready before any code runs

GdiplusSession& Session() { return gSession; }

class SessionLock {
public:
    SessionLock() { AcquireSRWLockExclusive(&Session().lock); }
    ~SessionLock() { ReleaseSRWLockExclusive(&Session().lock); }
};

bool EnsureGdiplus() {
    SessionLock hold;
    GdiplusSession& s = Session();
    if (!s.started) {
        Gdiplus::GdiplusStartupInput input;
        // A failed startup leaves started false, so the next load tries again rather than running
        // on a GDI+ that never began.
        s.started = Gdiplus::GdiplusStartup(&s.token, &input, nullptr) == Gdiplus::Ok;
    }
    return s.started;
}

struct GpBitmapTraits {
    using Handle = Gdiplus::GpBitmap*;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { gp::GdipDisposeImage(h); }
};
using UniqueGpBitmap = UniqueHandle<GpBitmapTraits>;

// A palette picture is transparent when any palette entry is not fully opaque.
bool PaletteHasTransparency(Gdiplus::GpBitmap* bitmap) {
    INT size = 0;
    // Too small a size to hold even the palette header, or a failed query, counts as opaque.
    if (gp::GdipGetImagePaletteSize(bitmap, &size) != Gdiplus::Ok || size < static_cast<INT>(sizeof(Gdiplus::ColorPalette))) {
        return false;
    }
    auto* palette = static_cast<Gdiplus::ColorPalette*>(HeapAlloc(GetProcessHeap(), 0, size));
    if (!palette) return false;
    bool transparent = false;
    if (gp::GdipGetImagePalette(bitmap, palette, size) == Gdiplus::Ok) {
        transparent = (palette->Flags & Gdiplus::PaletteFlagsHasAlpha) != 0;
        // Entries are ARGB with alpha in the top byte: 0x80FF0000 shifts to 0x80, not 0xFF, so the
        // loop stops there as transparent.
        for (UINT i = 0; i < palette->Count && !transparent; ++i) transparent = (palette->Entries[i] >> 24) != 0xFF;
    }
    HeapFree(GetProcessHeap(), 0, palette);
    return transparent;
}

constexpr UINT kMaxSide = 16384;  // far beyond any artwork; keeps the sizes below in range

}  // namespace

DecodedImage::DecodedImage() {
    SessionLock hold;
    ++Session().images;
}

DecodedImage::~DecodedImage() {
    destroy();
    SessionLock hold;
    GdiplusSession& s = Session();
    // Runs under the same lock as EnsureGdiplus, so the count and the started flag change
    // together; the next load after a shutdown starts GDI+ afresh.
    if (--s.images == 0 && s.started) {
        Gdiplus::GdiplusShutdown(s.token);
        s.started = false;
    }
}

void DecodedImage::destroy() {
    bitmap_.reset();
    bits_ = nullptr;
    width_ = height_ = bitsPerPixel_ = 0;
    pitch_ = 0;
    hasAlpha_ = false;
}

bool DecodedImage::create(int width, int height, int bitsPerPixel, bool hasAlpha) {
    destroy();
    if (width <= 0 || height <= 0 || width > static_cast<int>(kMaxSide) || height > static_cast<int>(kMaxSide) ||
        (bitsPerPixel != 24 && bitsPerPixel != 32)) {
        return false;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueGdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return false;
    bitmap_ = std::move(bitmap);
    bits_ = static_cast<unsigned char*>(bits);
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    // Rows are padded to whole 32-bit words: width 3 at 24 bits gives (72 + 31) / 32 = 3 words, a
    // pitch of 12 bytes, of which 9 hold pixels.
    pitch_ = ((static_cast<ptrdiff_t>(width) * bitsPerPixel + 31) / 32) * 4;
    hasAlpha_ = hasAlpha && bitsPerPixel == 32;
    return true;
}

bool DecodedImage::load(IStream* stream) {
    destroy();
    if (!stream || !EnsureGdiplus()) return false;

    UniqueGpBitmap source;
    if (gp::GdipCreateBitmapFromStream(stream, source.put()) != Gdiplus::Ok || !source) return false;
    UINT width = 0, height = 0;
    Gdiplus::PixelFormat format = 0;
    if (gp::GdipGetImageWidth(source.get(), &width) != Gdiplus::Ok ||
        gp::GdipGetImageHeight(source.get(), &height) != Gdiplus::Ok ||
        gp::GdipGetImagePixelFormat(source.get(), &format) != Gdiplus::Ok) {
        return false;
    }
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;

    // Indexed formats carry no alpha flag of their own, so their palette is inspected; any other
    // format without PixelFormatAlpha becomes opaque 24-bit.
    bool transparent = (format & PixelFormatAlpha) != 0 ||
                       ((format & PixelFormatIndexed) != 0 && PaletteHasTransparency(source.get()));
    int bitsPerPixel = transparent ? 32 : 24;
    if (!create(static_cast<int>(width), static_cast<int>(height), bitsPerPixel, transparent)) return false;

    Gdiplus::GpRect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData data = {};
    // GDI+ converts to the requested format while locking, so the copy below needs no per-pixel
    // work whatever the source format.
    if (gp::GdipBitmapLockBits(source.get(), &all, Gdiplus::ImageLockModeRead,
                               transparent ? PixelFormat32bppARGB : PixelFormat24bppRGB, &data) != Gdiplus::Ok) {
        destroy();
        return false;
    }
    // Both layouts are blue, green, red[, alpha] per pixel, as in a DIB; only strides differ.
    size_t rowBytes = static_cast<size_t>(width) * bitsPerPixel / 8;
    // Each row is copied by its own stride on both sides; the DIB's padding bytes past rowBytes
    // are left as create made them.
    for (UINT y = 0; y < height; ++y) {
        memcpy(bits_ + static_cast<ptrdiff_t>(y) * pitch_,
               static_cast<const unsigned char*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride, rowBytes);
    }
    gp::GdipBitmapUnlockBits(source.get(), &data);
    return true;
}

}  // namespace kestro
