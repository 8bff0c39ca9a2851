/*
 * Checks the raster helpers the skin controls draw with: premultiplying raw BGRA bytes,
 * MemorySurface as a DC with its bitmap, solid fills, image blits, keyed and opaque copies, the
 * skin font and strip frame rectangles. SurfaceTest holds a screen DC for the whole test, and
 * surfaces are created from it. KeyedOver chains the steps in the order keyed controls use: fill
 * with the key, blend the image, then keyed copy onto a backdrop. Expected values in the tables
 * are worked by hand.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/Gdi.h"
#include "skin/SkinRaster.h"
#include "skin/SkinTestSupport.h"

namespace kestro {
namespace {

using test::Rgb;

// Byte order of a 32-bit DIB pixel in memory, so &pixel.b is the start of one pixel.
struct Bgra {
    unsigned char b, g, r, a;
};

// The result is colour * alpha / 255, rounded down. With protectWhite, a pixel that ends up pure
// opaque white has blue lowered to 254 so it is not the key.
TEST(PremultiplyPixels, MultipliesByAlphaDroppingTheRemainderAndProtectsWhite) {
    const struct {
        Bgra in;
        bool protectWhite;
        Bgra out;
    } cases[] = {
        {{255, 255, 255, 255}, true, {254, 255, 255, 255}},   // survives the white key
        {{255, 255, 255, 255}, false, {255, 255, 255, 255}},
        {{255, 255, 255, 254}, true, {254, 254, 254, 254}},   // not white after the step: untouched
        {{50, 100, 200, 128}, false, {25, 50, 100, 128}},     // 6400/255, 12800/255, 25600/255 rounded down
        {{0, 0, 0, 128}, true, {0, 0, 0, 128}},
        {{200, 10, 90, 0}, true, {0, 0, 0, 0}},               // alpha 0 clears the colour
        {{1, 254, 255, 1}, false, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        Bgra pixel = c.in;
        // Width 1, height 1, pitch 4: exactly one pixel.
        PremultiplyPixels(&pixel.b, 1, 1, 4, c.protectWhite);
        EXPECT_EQ(c.out.b, pixel.b) << int(c.in.b) << "," << int(c.in.g) << "," << int(c.in.r) << "," << int(c.in.a);
        EXPECT_EQ(c.out.g, pixel.g) << int(c.in.b) << "," << int(c.in.g) << "," << int(c.in.r) << "," << int(c.in.a);
        EXPECT_EQ(c.out.r, pixel.r) << int(c.in.b) << "," << int(c.in.g) << "," << int(c.in.r) << "," << int(c.in.a);
        EXPECT_EQ(c.out.a, pixel.a);
    }
}

// Pitch 12 is two 4-byte pixels plus 4 padding bytes. Alpha 0 clears the first pixel, alpha 255
// keeps the second, 90 * 51 / 255 = 18, and the 0xAA padding stays untouched.
TEST(PremultiplyPixels, WalksRowsByPitchAndLeavesThePaddingAlone) {
    // Two rows of two pixels, each row padded by 4 bytes that are not pixels.
    std::vector<unsigned char> rows = {10, 20, 30, 0,  40, 50, 60, 255, 0xAA, 0xAA, 0xAA, 0xAA,
                                       90, 90, 90, 51, 80, 80, 80, 0,   0xAA, 0xAA, 0xAA, 0xAA};
    PremultiplyPixels(rows.data(), 2, 2, 12, false);
    std::vector<unsigned char> expected = {0,  0,  0,  0,  40, 50, 60, 255, 0xAA, 0xAA, 0xAA, 0xAA,
                                           18, 18, 18, 51, 0,  0,  0,  0,   0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(expected, rows);
}

TEST(PremultiplyAlpha, ChangesOnlyThirtyTwoBitImagesWithAlpha) {
    DecodedImage opaque;
    // Created without the has-alpha flag.
    ASSERT_TRUE(opaque.create(2, 1, 32, false));
    memset(opaque.bits(), 0x80, 8);
    opaque.bits()[3] = 0;
    PremultiplyAlpha(opaque, true);
    // The zero alpha byte would have cleared this colour byte if it had been used.
    EXPECT_EQ(0x80, opaque.bits()[0]);  // no has-alpha flag: alpha bytes mean nothing

    DecodedImage rgb;
    ASSERT_TRUE(rgb.create(3, 1, 24, false));
    memset(rgb.bits(), 0x40, 9);
    PremultiplyAlpha(rgb, true);
    // A 24-bit image has no alpha byte, so every byte stays as written.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(0x40, rgb.bits()[i]);
}

// A 32-bit image with alpha whose pixels are given straight, then premultiplied as the
// controls do.
void MakeImage(DecodedImage& image, const std::vector<Bgra>& pixels, bool protectWhite) {
    // One row, as wide as the pixel list.
    ASSERT_TRUE(image.create(static_cast<int>(pixels.size()), 1, 32, true));
    memcpy(image.bits(), pixels.data(), pixels.size() * 4);
    PremultiplyAlpha(image, protectWhite);
}

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Released in TearDown; every surface in these tests is created from it.
        screen_ = GetDC(nullptr);
        ASSERT_NE(nullptr, screen_);
    }
    void TearDown() override { ReleaseDC(nullptr, screen_); }

    // The keyed recipe onto a target already showing backdrop: white surface, blend, keyed copy.
    test::Pixels KeyedOver(const DecodedImage& image, COLORREF backdrop) {
        int width = image.width();
        MemorySurface surface, target;
        EXPECT_TRUE(surface.create(screen_, width, 1));
        EXPECT_TRUE(target.create(screen_, width, 1));
        // The surface starts as pure key white, so anything left fully transparent stays key and
        // the backdrop shows.
        FillSolid(surface.dc(), 0, 0, width, 1, kKeyColour);
        FillSolid(target.dc(), 0, 0, width, 1, backdrop);
        EXPECT_TRUE(BlendImage(surface.dc(), 0, 0, width, 1, image, 0, 0));
        EXPECT_TRUE(KeyedCopy(target.dc(), surface.dc(), width, 1));
        return test::ReadBitmap(target.bitmap(), width, 1);
    }

    HDC screen_ = nullptr;
};

TEST_F(SurfaceTest, KeyedRecipeKeepsOpaqueWhiteOnlyWhenProtected) {
    DecodedImage image;
    MakeImage(image, {{255, 255, 255, 255}}, true);
    // Rgb is r, g, b: protected white became blue 254, is not the key, and survives the copy.
    EXPECT_EQ((Rgb{255, 255, 254}), KeyedOver(image, RGB(10, 20, 30)).at(0, 0));
    MakeImage(image, {{255, 255, 255, 255}}, false);
    // Unprotected opaque white equals the key, so the backdrop replaces it.
    EXPECT_EQ((Rgb{10, 20, 30}), KeyedOver(image, RGB(10, 20, 30)).at(0, 0));
}

TEST_F(SurfaceTest, KeyedRecipeBlendsHalfAlphaWithWhiteAndDropsAlphaZero) {
    DecodedImage image;
    MakeImage(image, {{0, 0, 0, 128}, {30, 200, 90, 0}, {0, 0, 255, 255}}, true);
    test::Pixels shown = KeyedOver(image, RGB(10, 20, 30));
    // Black at alpha 128 premultiplies to 0, and white scaled by (255 - 128) / 255 gives 127.
    EXPECT_EQ((Rgb{127, 127, 127}), shown.at(0, 0));  // half-transparent black over white, not over the page
    EXPECT_EQ((Rgb{10, 20, 30}), shown.at(1, 0));     // invisible whatever its colour bytes
    EXPECT_EQ((Rgb{255, 0, 0}), shown.at(2, 0));
}

TEST_F(SurfaceTest, KeyedCopyLeavesOutExactlyThePureWhitePixels) {
    // Near-whites differ from the key in one channel only, by 1; just the exact key pixels are
    // left out.
    const COLORREF colours[] = {RGB(255, 255, 255), RGB(255, 255, 254), RGB(254, 255, 255), RGB(255, 254, 255),
                                RGB(0, 0, 0), RGB(255, 255, 255)};
    const int n = 6;
    MemorySurface surface, target;
    ASSERT_TRUE(surface.create(screen_, n, 2));
    ASSERT_TRUE(target.create(screen_, n, 2));
    FillSolid(target.dc(), 0, 0, n, 2, RGB(1, 2, 3));
    for (int x = 0; x < n; ++x) FillSolid(surface.dc(), x, 0, 1, 2, colours[x]);
    ASSERT_TRUE(KeyedCopy(target.dc(), surface.dc(), n, 2));
    test::Pixels shown = test::ReadBitmap(target.bitmap(), n, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < n; ++x) {
            // Key pixels show the target's fill; all others are copied as they are.
            Rgb expected = colours[x] == kKeyColour ? Rgb{1, 2, 3}
                                                    : Rgb{GetRValue(colours[x]), GetGValue(colours[x]), GetBValue(colours[x])};
            EXPECT_EQ(expected, shown.at(x, y)) << x << "," << y;
        }
    }
}

// FillSolid must hand back the DC's background colour as it found it, and must paint only the
// given rectangle.
TEST_F(SurfaceTest, FillSolidFillsOnlyItsRectangleAndRestoresTheBackgroundColour) {
    MemorySurface surface;
    ASSERT_TRUE(surface.create(screen_, 4, 3));
    FillSolid(surface.dc(), 0, 0, 4, 3, RGB(9, 9, 9));
    SetBkColor(surface.dc(), RGB(1, 2, 3));
    FillSolid(surface.dc(), 1, 1, 2, 1, RGB(200, 100, 50));
    EXPECT_EQ(RGB(1, 2, 3), GetBkColor(surface.dc()));
    test::Pixels p = test::ReadBitmap(surface.bitmap(), 4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            bool inside = y == 1 && (x == 1 || x == 2);
            EXPECT_EQ((inside ? Rgb{200, 100, 50} : Rgb{9, 9, 9}), p.at(x, y)) << x << "," << y;
        }
    }
}

TEST_F(SurfaceTest, OpaqueImagesReplaceAndAlphaImagesCompose) {
    DecodedImage rgb;
    ASSERT_TRUE(rgb.create(2, 1, 24, false));
    // Byte order is B, G, R per pixel, so the second pixel 40, 50, 60 reads as Rgb{60, 50, 40}.
    const unsigned char bgr[] = {10, 20, 30, 40, 50, 60};
    memcpy(rgb.bits(), bgr, sizeof bgr);
    MemorySurface surface;
    ASSERT_TRUE(surface.create(screen_, 3, 1));
    FillSolid(surface.dc(), 0, 0, 3, 1, RGB(7, 7, 7));
    // With no alpha channel, BlendImage replaces the destination; source column 1 lands at column
    // 1.
    EXPECT_TRUE(BlendImage(surface.dc(), 1, 0, 1, 1, rgb, 1, 0));   // a source offset, one pixel
    EXPECT_TRUE(CopyImageRect(surface.dc(), 2, 0, 1, 1, rgb, 0, 0));
    test::Pixels p = test::ReadBitmap(surface.bitmap(), 3, 1);
    EXPECT_EQ((Rgb{7, 7, 7}), p.at(0, 0));
    EXPECT_EQ((Rgb{60, 50, 40}), p.at(1, 0));
    EXPECT_EQ((Rgb{30, 20, 10}), p.at(2, 0));

    DecodedImage alpha;
    // Opaque red 200, then a fully transparent pixel.
    MakeImage(alpha, {{0, 0, 200, 255}, {0, 0, 0, 0}}, false);
    RECT where = {0, 0, 2, 1};
    EXPECT_TRUE(DrawImage(surface.dc(), where, alpha));
    p = test::ReadBitmap(surface.bitmap(), 3, 1);
    EXPECT_EQ((Rgb{200, 0, 0}), p.at(0, 0));
    // DrawImage composes: alpha 0 leaves the earlier pixel.
    EXPECT_EQ((Rgb{60, 50, 40}), p.at(1, 0));  // alpha 0: what was there stays
}

TEST_F(SurfaceTest, OpaqueCopyTakesTheSourceOffset) {
    MemorySurface source, target;
    ASSERT_TRUE(source.create(screen_, 4, 1));
    ASSERT_TRUE(target.create(screen_, 2, 1));
    for (int x = 0; x < 4; ++x) FillSolid(source.dc(), x, 0, 1, 1, RGB(x * 10, 0, 0));
    // The last two arguments are the source offset: columns 2 and 3 go to 0 and 1.
    ASSERT_TRUE(OpaqueCopy(target.dc(), source.dc(), 2, 1, 2, 0));
    test::Pixels p = test::ReadBitmap(target.bitmap(), 2, 1);
    EXPECT_EQ((Rgb{20, 0, 0}), p.at(0, 0));
    EXPECT_EQ((Rgb{30, 0, 0}), p.at(1, 0));
}

TEST_F(SurfaceTest, SurfaceReleasesItsBitmapAndDc) {
    MemorySurface surface;
    ASSERT_TRUE(surface.create(screen_, 8, 8));
    HDC dc = surface.dc();
    HBITMAP bitmap = surface.bitmap();
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(dc));
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(bitmap));
    EXPECT_EQ(bitmap, GetCurrentObject(dc, OBJ_BITMAP));
    // After reset, GDI reports both handles as no longer valid objects (type 0).
    surface.reset();
    EXPECT_EQ(0u, GetObjectType(dc));
    EXPECT_EQ(0u, GetObjectType(bitmap));
    // A zero width cannot make a surface, and the failed create leaves it invalid.
    EXPECT_FALSE(surface.create(screen_, 0, 5));
    EXPECT_FALSE(surface.valid());
}

TEST_F(SurfaceTest, SkinFontIsTheSkinFaceAtTheAskedHeight) {
    // A negative height in LOGFONT is the character height, kept exactly as asked.
    UniqueGdiObject<HFONT> font = CreateSkinFont(-12, FW_BOLD);
    ASSERT_TRUE(font);
    LOGFONTW info = {};
    ASSERT_NE(0, GetObjectW(font.get(), sizeof(info), &info));
    EXPECT_EQ(-12, info.lfHeight);
    EXPECT_EQ(FW_BOLD, info.lfWeight);
    EXPECT_EQ(ANSI_CHARSET, info.lfCharSet);
    EXPECT_STREQ(kSkinFace, info.lfFaceName);
}

TEST(StripFrame, FramesLieSideBySideAtTheControlsSize) {
    const struct {
        int frame, width, height;
        RECT expected;
    } cases[] = {
        {0, 204, 66, {0, 0, 204, 66}},
        {1, 204, 66, {204, 0, 408, 66}},
        {1, 50, 24, {50, 0, 100, 24}},  // 214: the strip is a row taller than the button
        {3, 29, 29, {87, 0, 116, 29}},
    };
    for (const auto& c : cases) {
        // Frame n spans columns n * width to (n + 1) * width over the full height. Example: frame
        // 3 at width 29 gives 87..116.
        RECT r = StripFrame(c.frame, c.width, c.height);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.frame << " " << c.width;
    }
}

}  // namespace
}  // namespace kestro
