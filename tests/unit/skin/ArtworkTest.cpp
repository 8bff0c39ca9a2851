#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "skin/SkinRaster.h"
#include "skin/SkinTestSupport.h"

namespace kestro {
namespace {

struct Entry {
    unsigned short id;
    int width, height;
    bool alpha;      // decoded to 32 bits with the has-alpha flag; else 24-bit opaque
    int frames;      // frames side by side
    int frameWidth;  // as the drawing control cuts them
};

// The artwork catalogue as the controls and pages rely on it.
const Entry kCatalogue[] = {
    {201, 550, 400, false, 1, 550}, {202, 220, 35, true, 1, 220},   {205, 60, 20, true, 2, 30},
    {206, 408, 66, true, 2, 204},   {207, 60, 20, true, 2, 30},     {208, 26, 13, false, 2, 13},
    {209, 146, 24, true, 2, 73},    {210, 311, 32, true, 1, 311},   {211, 152, 32, true, 2, 76},
    {212, 288, 48, true, 2, 144},   {213, 500, 15, true, 1, 500},   {214, 100, 25, true, 2, 50},
    {215, 300, 150, true, 1, 300},  {216, 144, 26, true, 2, 72},    {217, 144, 26, true, 2, 72},
    {218, 5, 13, false, 1, 5},      {219, 1, 13, false, 1, 1},      {220, 5, 13, false, 1, 5},
    {221, 20, 13, false, 1, 20},    {222, 20, 13, false, 1, 20},    {223, 20, 13, false, 1, 20},
    {225, 306, 93, true, 1, 306},   {226, 470, 170, true, 1, 470},  {227, 240, 73, true, 1, 240},
    {228, 144, 26, true, 2, 72},    {229, 144, 26, true, 2, 72},    {230, 144, 26, true, 2, 72},
    {233, 400, 300, false, 1, 400}, {234, 292, 46, false, 2, 146},  {235, 116, 29, true, 4, 29},
};

TEST(Artwork, EveryEntryDecodesToItsSizeDepthAndAlphaFlag) {
    for (const Entry& e : kCatalogue) {
        DecodedImage image;
        ASSERT_TRUE(LoadResourceImage(&image, e.id, L"PNG")) << e.id;
        ASSERT_FALSE(image.isNull()) << e.id;
        EXPECT_EQ(e.width, image.width()) << e.id;
        EXPECT_EQ(e.height, image.height()) << e.id;
        EXPECT_EQ(e.alpha ? 32 : 24, image.bitsPerPixel()) << e.id;
        EXPECT_EQ(e.alpha, image.hasAlpha()) << e.id;
        EXPECT_GE(image.pitch(), image.width() * image.bitsPerPixel() / 8) << e.id;
        EXPECT_EQ(e.width, e.frames * e.frameWidth) << e.id;
    }
}

TEST(Artwork, IdsOutsideTheCatalogueDoNotExist) {
    for (unsigned short id : {200, 203, 204, 224, 231, 232, 236}) {
        DecodedImage image;
        EXPECT_FALSE(LoadResourceImage(&image, id, L"PNG")) << id;
        EXPECT_TRUE(image.isNull()) << id;
    }
    DecodedImage image;
    EXPECT_FALSE(LoadResourceImage(&image, 201, L"JPG"));  // the type names the resource, not the codec
}

TEST(Artwork, PaletteTransparencyBecomesRealAlpha) {
    // 227 and 235 are palette pictures with a transparency chunk: fully transparent and
    // fully opaque pixels must come out, and for the soft-edged pictures some in between.
    for (unsigned short id : {227, 235, 202}) {
        DecodedImage image;
        ASSERT_TRUE(LoadResourceImage(&image, id, L"PNG"));
        int clear = 0, solid = 0, partial = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                int a = test::ImageAlpha(image, x, y);
                (a == 0 ? clear : a == 255 ? solid : partial)++;
            }
        }
        EXPECT_GT(clear, 0) << id;
        EXPECT_GT(solid, 0) << id;
        if (id != 235) {  // 235 sits on a flat ground: hard edges
            EXPECT_GT(partial, 0) << id;
        }
    }
}

TEST(Artwork, ColoursAreStraightAfterDecoding) {
    // A half-transparent pixel of a light picture keeps its light colour: nothing has
    // multiplied it by its alpha yet.
    DecodedImage image;
    ASSERT_TRUE(LoadResourceImage(&image, 227, L"PNG"));
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
        for (int x = 0; x < image.width() && !found; ++x) {
            int a = test::ImageAlpha(image, x, y);
            test::Rgb c = test::ImageRgb(image, x, y);
            if (a > 0 && a < 100 && c.r + c.g + c.b > 3 * a + 60) found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(LoadResourceImage, EmptiesAFullImageFirst) {
    DecodedImage image;
    ASSERT_TRUE(LoadResourceImage(&image, 201, L"PNG"));
    EXPECT_FALSE(LoadResourceImage(&image, 203, L"PNG"));
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(0, image.width());

    ASSERT_TRUE(LoadResourceImage(&image, 227, L"PNG"));
    HBITMAP first = image.bitmap();
    ASSERT_TRUE(LoadResourceImage(&image, 208, L"PNG"));
    EXPECT_EQ(26, image.width());
    EXPECT_EQ(24, image.bitsPerPixel());
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(0u, GetObjectType(first));  // the earlier picture's bitmap is gone
}

TEST(LoadResourceImage, RefusesAMissingImageObject) {
    EXPECT_FALSE(LoadResourceImage(nullptr, 201, L"PNG"));
}

TEST(LoadResourceImage, UndecodableBytesGiveTrueAndAnEmptyImage) {
    DecodedImage image;
    ASSERT_TRUE(LoadResourceImage(&image, 201, L"PNG"));
    EXPECT_TRUE(LoadResourceImage(&image, 7001, L"IKQ"));  // text bytes, no picture
    EXPECT_TRUE(image.isNull());
}

TEST(LoadResourceImage, JpegAndBmpComeThroughTheSamePath) {
    DecodedImage jpeg, bmp;
    ASSERT_TRUE(LoadResourceImage(&jpeg, 233, L"PNG"));
    ASSERT_TRUE(LoadResourceImage(&bmp, 234, L"PNG"));
    // The post-install prompt's dark check box covers (116, 260, 289, 276) opaque: the
    // picture must have the box's ground colour there and around it.
    for (POINT p : {POINT{116, 260}, POINT{288, 275}, POINT{113, 268}, POINT{292, 268}}) {
        EXPECT_TRUE(test::Near(test::Rgb{17, 30, 38}, test::ImageRgb(jpeg, p.x, p.y), 6))
            << p.x << "," << p.y << " " << test::ImageRgb(jpeg, p.x, p.y);
    }
    EXPECT_EQ(24, bmp.bitsPerPixel());
    EXPECT_EQ(24, jpeg.bitsPerPixel());
}

TEST(PremultiplyAlpha, LeavesADecodedRgbPictureAlone) {
    DecodedImage image;
    ASSERT_TRUE(LoadResourceImage(&image, 201, L"PNG"));
    size_t bytes = static_cast<size_t>(image.pitch()) * image.height();
    std::vector<unsigned char> before(image.bits(), image.bits() + bytes);
    PremultiplyAlpha(image, true);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.bits()));
}

}  // namespace
}  // namespace kestro
