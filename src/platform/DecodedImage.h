#pragma once
// A picture decoded by GDI+ into a device-independent bitmap the GDI can blit.
#include <windows.h>
#include <objidl.h>
#include <stddef.h>

#include "platform/UniqueHandle.h"

namespace kestro {

// Contract of load: a picture with transparency information (an alpha channel, or a palette
// with transparent entries) becomes 32 bits per pixel with straight (not premultiplied) alpha
// and the has-alpha flag; any other picture becomes an opaque 24-bit image. Pixels are
// blue, green, red[, alpha], rows top-down.
//
// GDI+ runs while decoded-image objects exist: started by the first decode, shut down when
// the last object is destroyed, on any thread.
class DecodedImage {
public:
    DecodedImage();
    ~DecodedImage();
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    bool isNull() const { return !bitmap_; }
    HBITMAP bitmap() const { return bitmap_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    // Signed byte distance from one row to the next.
    ptrdiff_t pitch() const { return pitch_; }
    // Pixel (0, 0), the top-left one; pixel (x, y) is at bits() + y * pitch() + x * bitsPerPixel() / 8.
    unsigned char* bits() const { return bits_; }
    bool hasAlpha() const { return hasAlpha_; }

    // Empties the image.
    void destroy();

    // Decodes the encoded bytes of stream (PNG, JPEG, BMP, ...). On failure the image is empty.
    bool load(IStream* stream);

    // A blank image of the given size and depth (24 or 32), all bytes zero, for pictures
    // composed in code. On failure the image is empty.
    bool create(int width, int height, int bitsPerPixel, bool hasAlpha);

private:
    UniqueGdiObject<HBITMAP> bitmap_;
    unsigned char* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    ptrdiff_t pitch_ = 0;
    bool hasAlpha_ = false;
};

}  // namespace kestro
