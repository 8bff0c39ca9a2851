/*
 * Raster helpers for the skin: loading PNG resources into decoded images, premultiplying their
 * alpha, composing on memory surfaces, copying those to windows with or without the colour key,
 * and the skin font. Each call draws an image through a temporary memory DC. AlphaBlend and
 * TransparentBlt come through Msimg32(), and a null entry or any failed step makes the helper
 * return false instead of drawing.
 */
#include "skin/SkinRaster.h"

#include <string.h>
#include <wchar.h>

#include "platform/Gdi.h"
#include "platform/SystemLibrary.h"

namespace kestro {

namespace {

// A decoded image selected into a memory DC of its own for the length of one blit.
class ImageDc {
public:
    explicit ImageDc(const DecodedImage& image)
        : dc_(image.isNull() ? nullptr : CreateCompatibleDC(nullptr)), selection_(dc_.get(), image.bitmap()) {}
    // Returns null unless the bitmap was actually selected, so callers test one value for a null
    // image, a failed DC or a failed selection.
    HDC get() const { return selection_.selected() ? dc_.get() : nullptr; }

private:
    UniqueHdc dc_;              // declared first: the selection is undone before the DC goes
    SelectionGuard selection_;
};

}  // namespace

bool LoadResourceImage(DecodedImage* image, unsigned short resourceId, const wchar_t* resourceType) {
    if (!image) return false;
    // The old picture is released first, so any failure below leaves the image empty.
    if (!image->isNull()) image->destroy();

    HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), resourceType);
    if (!info) return false;
    HGLOBAL loaded = LoadResource(nullptr, info);
    if (!loaded) return false;
    const void* bytes = LockResource(loaded);
    DWORD length = SizeofResource(nullptr, info);
    // A zero-length resource may lock to null and still goes on.
    if (!bytes && length) return false;

    // GDI+ may read a stream lazily and long after this call; it gets a copy it can own
    // rather than the mapped image of the executable.
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length));
    if (!block) return true;
    void* copy = GlobalLock(block.get());
    if (!copy) return true;
    if (length) memcpy(copy, bytes, length);
    GlobalUnlock(block.get());

    ComPtr<IStream> stream;
    // With TRUE the stream frees the block on its last release; the block is handed over only once
    // the stream exists.
    if (SUCCEEDED(CreateStreamOnHGlobal(block.get(), TRUE, stream.put())) && stream) {
        (void)block.release();  // the stream frees it
        image->load(stream.get());
    }
    return true;
}

void PremultiplyPixels(unsigned char* base, int width, int height, ptrdiff_t pitch, bool protectWhite) {
    if (!base) return;
    for (int y = 0; y < height; ++y) {
        unsigned char* pixel = base + y * pitch;
        for (int x = 0; x < width; ++x, pixel += 4) {
            unsigned alpha = pixel[3];
            // For example, a channel of 200 under alpha 128 becomes 200 * 128 / 255 = 100, rounded
            // down.
            pixel[0] = static_cast<unsigned char>(pixel[0] * alpha / 255);
            pixel[1] = static_cast<unsigned char>(pixel[1] * alpha / 255);
            pixel[2] = static_cast<unsigned char>(pixel[2] * alpha / 255);
            // Only fully opaque white stays at 255, 255, 255. Its first byte drops to 254, so a
            // keyed copy keeps the pixel.
            if (protectWhite && pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) pixel[0] = 254;
        }
    }
}

void PremultiplyAlpha(DecodedImage& image, bool protectWhite) {
    // Images without 32-bit alpha are skipped, since they have nothing to scale.
    if (image.isNull() || image.bitsPerPixel() != 32 || !image.hasAlpha()) return;
    GdiFlush();  // the bits are shared with GDI, which may batch drawing into them
    PremultiplyPixels(image.bits(), image.width(), image.height(), image.pitch(), protectWhite);
}

bool MemorySurface::create(HWND owner, int width, int height) {
    WindowDc ownerDc(owner);
    if (!ownerDc) {
        reset();
        return false;
    }
    return create(ownerDc.get(), width, height);
}

bool MemorySurface::create(HDC reference, int width, int height) {
    reset();
    if (!reference || width <= 0 || height <= 0) return false;
    UniqueHdc dc(CreateCompatibleDC(nullptr));
    // The bitmap takes the reference DC's format; a memory DC's own default bitmap is monochrome.
    UniqueGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(reference, width, height));
    if (!dc || !bitmap) return false;
    HGDIOBJ original = SelectObject(dc.get(), bitmap.get());
    // On failure the locals free the DC and the bitmap, and the surface stays empty from the
    // reset.
    if (!original || original == HGDI_ERROR) return false;
    dc_ = std::move(dc);
    bitmap_ = std::move(bitmap);
    original_ = original;
    width_ = width;
    height_ = height;
    return true;
}

void MemorySurface::reset() {
    // The original bitmap goes back in before the DC and then the bitmap are deleted, so no bitmap
    // is deleted while still selected.
    if (dc_ && original_) SelectObject(dc_.get(), original_);
    original_ = nullptr;
    dc_.reset();
    bitmap_.reset();
    width_ = height_ = 0;
}

void FillSolid(HDC dc, int x, int y, int width, int height, COLORREF colour) {
    COLORREF previous = SetBkColor(dc, colour);
    if (previous == CLR_INVALID) return;
    RECT rect = {x, y, x + width, y + height};
    // An opaque text call with no characters fills rect with the background colour, which is
    // restored afterwards.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, L"", 0, nullptr);
    SetBkColor(dc, previous);
}

bool BlendImage(HDC dc, int x, int y, int width, int height, const DecodedImage& image, int sourceX, int sourceY) {
    AlphaBlendFn alphaBlend = Msimg32().alphaBlend;
    ImageDc source(image);
    if (!alphaBlend || !source.get()) return false;
    // Without per-pixel alpha, the constant 255 makes this a plain copy; with per-pixel alpha the
    // source must be premultiplied. Source and target are the same size.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, static_cast<BYTE>(image.hasAlpha() ? AC_SRC_ALPHA : 0)};
    return alphaBlend(dc, x, y, width, height, source.get(), sourceX, sourceY, width, height, blend) != FALSE;
}

bool CopyImageRect(HDC dc, int x, int y, int width, int height, const DecodedImage& image, int sourceX, int sourceY) {
    ImageDc source(image);
    if (!source.get()) return false;
    // Copies a piece of the image starting at (sourceX, sourceY), such as the background under a
    // control.
    return BitBlt(dc, x, y, width, height, source.get(), sourceX, sourceY, SRCCOPY) != FALSE;
}

bool DrawImage(HDC dc, const RECT& rect, const DecodedImage& image) {
    ImageDc source(image);
    if (!source.get()) return false;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (image.hasAlpha()) {
        AlphaBlendFn alphaBlend = Msimg32().alphaBlend;
        if (!alphaBlend) return false;
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // Unlike BlendImage, this stretches the whole image into rect.
        return alphaBlend(dc, rect.left, rect.top, width, height, source.get(), 0, 0, image.width(), image.height(),
                          blend) != FALSE;
    }
    return StretchBlt(dc, rect.left, rect.top, width, height, source.get(), 0, 0, image.width(), image.height(),
                      SRCCOPY) != FALSE;
}

bool KeyedCopy(HDC target, HDC surface, int width, int height) {
    TransparentBltFn transparentBlt = Msimg32().transparentBlt;
    if (!transparentBlt) return false;
    // Every pixel of kKeyColour in the surface is left out.
    return transparentBlt(target, 0, 0, width, height, surface, 0, 0, width, height, kKeyColour) != FALSE;
}

bool OpaqueCopy(HDC target, HDC surface, int width, int height, int sourceX, int sourceY) {
    return BitBlt(target, 0, 0, width, height, surface, sourceX, sourceY, SRCCOPY) != FALSE;
}

UniqueGdiObject<HFONT> CreateSkinFont(int height, int weight) {
    // A negative height asks for that character height, and width 0 lets the font pick its own
    // width.
    return UniqueGdiObject<HFONT>(CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, kSkinFace));
}

bool DrawSkinText(HDC dc, HFONT font, COLORREF colour, int backgroundMode, int x, int y, const wchar_t* text) {
    SelectionGuard selection(dc, font);
    int previousMode = SetBkMode(dc, backgroundMode);
    COLORREF previousColour = SetTextColor(dc, colour);
    // Mode and colour are restored here; the font comes out when the guard ends.
    BOOL drawn = TextOutW(dc, x, y, text, static_cast<int>(wcslen(text)));
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    return drawn != FALSE;
}

}  // namespace kestro
