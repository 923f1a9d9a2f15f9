// Tile maps: which cell of the tileset each id shows, empty cells, mirrored ids, and that only
// the cells in view are drawn.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TileMap.h"

using namespace engine;

namespace {

class TileMapTest : public rendertest::RenderFixture {
protected:
    // A 2 × 2 tileset of 10 px cells with 1 px spacing: red, green / blue, white. The right
    // half of the red cell is darker, to see mirroring.
    static Tileset tileset() {
        Bitmap img = rendertest::solidImage(21, 21, 0, 0, 0, 0);
        auto fill = [&](int x0, int y0, uint8_t r, uint8_t g, uint8_t b) {
            for (int y = y0; y < y0 + 10; ++y)
                for (int x = x0; x < x0 + 10; ++x) {
                    uint8_t* p = img.at(x, y);
                    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
                }
        };
        fill(0, 0, 255, 0, 0);
        fill(11, 0, 0, 255, 0);
        fill(0, 11, 0, 0, 255);
        fill(11, 11, 255, 255, 255);
        for (int y = 0; y < 10; ++y)
            for (int x = 5; x < 10; ++x) img.at(x, y)[0] = 100;
        Tileset t;
        t.texture = makeTexture(img, "tiles", false);
        t.tileWidth = t.tileHeight = 10;
        t.spacing = 1;
        return t;
    }

    TileMap* map_ = nullptr;
    void showMap(int w, int h, std::vector<uint32_t> ids, Vec2 origin) {
        show([&](Scene& s) {
            GameObject& o = s.createObject("map");
            o.setPosition(origin);
            map_ = &o.addComponent<TileMap>();
            map_->tileset = tileset();
            map_->setTiles(w, h, std::move(ids));
        });
    }
};

TEST_F(TileMapTest, IdsPickCellsRowByRowFromTheTopAndZeroIsEmpty) {
    EXPECT_EQ(tileset().columns(), 2);
    EXPECT_EQ(tileset().tileCount(), 4);
    // 3 × 2 map whose top-left corner is at the world origin (pixel 100, 50).
    showMap(3, 2, {1, 2, 0,  //
                   3, 4, 9},  // 9: beyond the tileset, drawn as empty
            {0.0f, 0.0f});
    EXPECT_EQ(pixel(102, 52), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(112, 52), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(122, 52), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(102, 62), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(112, 62), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(122, 62), (Rgb{0, 0, 0}));
    EXPECT_EQ(map_->drawnLastFrame(), 4);
    Vec2 c = map_->cellCenter(1, 1);
    EXPECT_FLOAT_EQ(c.x, 1.5f);
    EXPECT_FLOAT_EQ(c.y, -1.5f);
}

TEST_F(TileMapTest, MirrorBitsFlipTheCellAndDoNotChangeWhichCell) {
    showMap(2, 1, {1, 1 | TileMap::kFlipX}, {0.0f, 0.0f});
    EXPECT_EQ(pixel(101, 52).r, 255);
    EXPECT_EQ(pixel(108, 52).r, 100);
    EXPECT_EQ(pixel(111, 52).r, 100);  // mirrored: the dark half comes first
    EXPECT_EQ(pixel(118, 52).r, 255);
}

TEST_F(TileMapTest, OnlyCellsInViewAreDrawnAndNeighboursLeaveNoSeam) {
    // A 100 × 100 map of white cells whose top-left is far up-left: the 20 × 10 unit view
    // sees about 21 × 11 of them.
    std::vector<uint32_t> ids(100 * 100, 4);
    renderer_->setView({{0.0f, 0.0f}, 5.0f});
    showMap(100, 100, ids, {-50.3f, 50.7f});
    EXPECT_LE(map_->drawnLastFrame(), 21 * 12);
    EXPECT_GE(map_->drawnLastFrame(), 20 * 10);
    for (int x = 0; x < kW; ++x) ASSERT_EQ(pixel(x, 50), (Rgb{255, 255, 255})) << "column " << x;
    for (int y = 0; y < kH; ++y) ASSERT_EQ(pixel(37, y), (Rgb{255, 255, 255})) << "row " << y;
}

}  // namespace
