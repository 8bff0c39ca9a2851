#pragma once
// The raster operations every skinned window is composed with: decoding artwork from the
// executable's resources, premultiplying alpha, memory surfaces, fills, blends, keyed and
// opaque copies, and the skin's one font.
#include <windows.h>
#include <stddef.h>

#include "platform/DecodedImage.h"
#include "platform/UniqueHandle.h"

namespace kestro {

// Pure white: a keyed copy leaves out every pixel of exactly this colour.
constexpr COLORREF kKeyColour = RGB(255, 255, 255);

// The face every text of the skin is drawn in.
constexpr wchar_t kSkinFace[] = L"\u5FAE\u8F6F\u96C5\u9ED1";  // "微软雅黑"

// Frame k of an artwork strip: strips hold equal frames side by side, and the frame size is
// the size of the control that draws the strip.
constexpr RECT StripFrame(int frame, int width, int height) {
    return RECT{frame * width, 0, (frame + 1) * width, height};
}

// Decodes resource resourceId of resourceType from the executable into image, emptying it
// first. False when image is null or the resource is missing or cannot be loaded; true once
// the bytes were handed to the decoder, even when decoding failed (the image is then empty).
bool LoadResourceImage(DecodedImage* image, unsigned short resourceId, const wchar_t* resourceType);

// Multiplies the colour bytes of each blue-green-red-alpha pixel by its alpha (integer
// division by 255). With protectWhite, a pixel that ends as pure white gets blue 254, so a
// later keyed copy keeps it.
void PremultiplyPixels(unsigned char* base, int width, int height, ptrdiff_t pitch, bool protectWhite);
// The same on a decoded image; only 32-bit images with the has-alpha flag are changed.
void PremultiplyAlpha(DecodedImage& image, bool protectWhite);

// A memory DC with a screen-compatible bitmap selected, composed once and copied on paint.
// Releases its bitmap and DC when it goes.
class MemorySurface {
public:
    MemorySurface() = default;
    ~MemorySurface() { reset(); }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    // A new surface of width x height compatible with the owner window's DC; its pixels are
    // undefined until filled. False (and an empty surface) on failure.
    bool create(HWND owner, int width, int height);
    // The same, compatible with reference (for backgrounds built while erasing).
    bool create(HDC reference, int width, int height);
    void reset();

    HDC dc() const { return dc_.get(); }
    HBITMAP bitmap() const { return bitmap_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return dc_.valid() && bitmap_.valid(); }

private:
    UniqueHdc dc_;
    UniqueGdiObject<HBITMAP> bitmap_;
    HGDIOBJ original_ = nullptr;  // the DC's own bitmap, put back before the DC goes
    int width_ = 0;
    int height_ = 0;
};

// Sets every pixel of the rectangle to colour (an opaque ExtTextOutW with no text). The DC's
// background colour is restored; nothing is drawn when it cannot be set.
void FillSolid(HDC dc, int x, int y, int width, int height, COLORREF colour);

// Composes the image rectangle (sourceX, sourceY, width, height) over the rectangle at (x, y)
// of dc with AlphaBlend, constant alpha 255, per-pixel alpha when the image has it (its colours
// must then be premultiplied). Without the flag the image replaces the destination.
bool BlendImage(HDC dc, int x, int y, int width, int height, const DecodedImage& image, int sourceX, int sourceY);

// Copies the image rectangle at (sourceX, sourceY) unchanged (BitBlt).
bool CopyImageRect(HDC dc, int x, int y, int width, int height, const DecodedImage& image, int sourceX, int sourceY);

// Draws the whole image into rect: blended when it has alpha, copied unchanged otherwise.
bool DrawImage(HDC dc, const RECT& rect, const DecodedImage& image);

// Copies (0, 0, width, height) of surface to (0, 0) of target, leaving out every pixel of
// the key colour (TransparentBlt).
bool KeyedCopy(HDC target, HDC surface, int width, int height);

// Copies (sourceX, sourceY, width, height) of surface to (0, 0) of target unchanged.
bool OpaqueCopy(HDC target, HDC surface, int width, int height, int sourceX = 0, int sourceY = 0);

// The skin font: CreateFontW(height, ..., weight, ..., ANSI_CHARSET, ..., "微软雅黑"). A negative
// height is the character height in pixels.
UniqueGdiObject<HFONT> CreateSkinFont(int height, int weight = FW_DONTCARE);

// One line of text with its top-left corner at (x, y), in font and colour; backgroundMode is
// TRANSPARENT (glyphs only) or OPAQUE (cells filled with the DC's background colour).
// The DC's font, colour and mode are restored afterwards.
bool DrawSkinText(HDC dc, HFONT font, COLORREF colour, int backgroundMode, int x, int y, const wchar_t* text);

}  // namespace kestro
