// Text into textures, font errors, and PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/render/FontCache.h"
#include "engine/render/ImageIO.h"
#include "support/TempPath.h"

using namespace engine;

namespace {

// Renders strings with FontCache and inspects the texture's pixels and size, checks how fonts are
// looked up, and sends a Bitmap through a PNG file and back. Failures come in two forms: FontCache
// throws a FontError, while savePng and loadImage return false and fill an error string. Either
// way the message must name the font or path that was asked for.
TEST(FontCacheTest, TextBecomesAWhiteTextureAsWideAsItMeasures) {
    FontCache fonts;
    TexturePtr t = fonts.renderText("Dead Town", FontCache::kSans, 24);
    ASSERT_TRUE(t);
    Vec2 m = fonts.measure("Dead Town", FontCache::kSans, 24);
    EXPECT_EQ(t->width(), static_cast<int>(m.x));
    EXPECT_GT(t->height(), 20);
    int inked = 0;
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            const uint8_t* p = t->image().at(x, y);
            // Counts just the nearly opaque pixels, leaving out the faint edges of the glyphs.
            if (p[3] > 200) {
                ++inked;
                EXPECT_EQ(p[0], 255);
            }
        }
    EXPECT_GT(inked, 50);
    // Empty text yields a null texture, so callers must check before using it.
    EXPECT_EQ(fonts.renderText("", FontCache::kSans, 24), nullptr);
}

TEST(FontCacheTest, NewlinesAndWrappingMakeMoreLines) {
    FontCache fonts;
    TexturePtr one = fonts.renderText("Kill 30 zombies", FontCache::kSans, 20);
    TexturePtr two = fonts.renderText("Kill 30\nzombies", FontCache::kSans, 20);
    // The last argument is the wrap width in pixels.
    TexturePtr wrapped = fonts.renderText("Kill 30 zombies and reach the safe zone", FontCache::kSans, 20, 120);
    ASSERT_TRUE(one && two && wrapped);
    EXPECT_GE(two->height(), 2 * fonts.lineHeight(FontCache::kSans, 20) - 2);
    // More than twice the height of a single line means the text broke at least twice.
    EXPECT_GT(wrapped->height(), 2 * one->height());
    EXPECT_LE(wrapped->width(), 120);
}

TEST(FontCacheTest, MissingFontIsAnErrorNamingThePath) {
    FontCache fonts;
    try {
        fonts.renderText("x", "/no/such/font.ttf", 12);
        // FAIL returns from the test instead of throwing, so the catch below cannot hide it.
        FAIL() << "expected a FontError";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos) << e.what();
    }
}

// Fonts are found by name among the shipped ones, not at a path of one system; a directory
// added by the program is searched first; a name found nowhere says where it was looked for.
TEST(FontCacheTest, FontsAreFoundByNameInTheFontDirectories) {
    for (const char* name : {FontCache::kSans, FontCache::kSansBold}) {
        const std::string path = FontCache::findFont(name);
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_NE(path.find("assets/fonts"), std::string::npos) << path;
    }
    namespace fs = std::filesystem;
    const fs::path dir = privateTempPath("font_dir_test");
    fs::create_directories(dir);
    // The new name exists in no shipped directory, so finding it proves the added one is searched.
    fs::copy_file(FontCache::findFont(FontCache::kSans), dir / "Other.ttf", fs::copy_options::overwrite_existing);
    FontCache::addFontDirectory(dir.string());
    EXPECT_EQ(FontCache::findFont("Other.ttf"), (dir / "Other.ttf").string());
    FontCache fonts;
    EXPECT_TRUE(fonts.renderText("x", "Other.ttf", 12));
    try {
        // Looked up after the directory was added, so the message has to list that one too.
        FontCache::findFont("NoSuchFont.ttf");
        FAIL() << "expected a FontError";
    } catch (const FontError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("NoSuchFont.ttf"), std::string::npos) << what;
        EXPECT_NE(what.find(dir.string()), std::string::npos) << what;
    }
    fs::remove_all(dir);
}

TEST(ImageIOTest, PngKeepsEveryPixelAndBadPathsAreNamed) {
    // Unequal sides would reveal swapped width and height.
    Bitmap img = rendertest::solidImage(7, 5, 10, 20, 30, 255);
    img.at(6, 4)[0] = 200;
    // A fully transparent pixel must keep its colour bytes as well, since the whole buffer is
    // compared.
    img.at(0, 0)[3] = 0;
    auto path = privateTempPath("imageio_test.png").string();
    std::string error;
    ASSERT_TRUE(savePng(img, path, error)) << error;
    Bitmap back;
    ASSERT_TRUE(loadImage(path, back, error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.pixels, img.pixels);
    std::remove(path.c_str());

    // The error string is reused, so each failing call has to write its own path into it.
    EXPECT_FALSE(savePng(img, "/no/such/dir/x.png", error));
    EXPECT_NE(error.find("/no/such/dir/x.png"), std::string::npos) << error;
    EXPECT_FALSE(loadImage("/no/such/picture.png", back, error));
    EXPECT_NE(error.find("/no/such/picture.png"), std::string::npos) << error;
}

}  // namespace
