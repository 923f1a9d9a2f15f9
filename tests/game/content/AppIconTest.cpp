// The icon every size is drawn from one picture: a rounded tile, clear at its corners, with
// the red sight in the middle, the same bytes on every call.
#include <gtest/gtest.h>

#include "game/content/AppIcon.h"

namespace {

TEST(AppIconTest, EverySizeIsTheSameRoundedTileWithTheSightInTheMiddle) {
    for (int size : {16, 64, 128, 256, 512}) {
        const engine::Bitmap icon = content::appIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(icon.at(0, 0)[3], 0) << size;
        EXPECT_EQ(icon.at(size - 1, size - 1)[3], 0) << size;
        // Half-way up the left edge the tile is solid; the sight's ring crosses the middle row.
        EXPECT_EQ(icon.at(size / 16 + 1, size / 2)[3], 255) << size;
        bool red = false;
        for (int x = 0; x < size && !red; ++x) {
            const uint8_t* p = icon.at(x, size * 40 / 100);
            red = p[0] > 150 && p[1] < 80 && p[2] < 80;
        }
        EXPECT_TRUE(red) << size;
        EXPECT_EQ(content::appIcon(size).pixels, icon.pixels) << size;
    }
}

}  // namespace
