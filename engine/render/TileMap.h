#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/render/Drawable.h"
#include "engine/render/Texture.h"

namespace engine {

// The picture a tile map takes its tiles from: equal cells, numbered left to right, then top
// to bottom, from 0.
struct Tileset {
    TexturePtr texture;   // make it with smooth = false, or neighbouring cells bleed in
    int tileWidth = 32;   // pixels of one cell
    int tileHeight = 32;
    int margin = 0;       // pixels around the whole picture
    int spacing = 0;      // pixels between cells

    int columns() const;
    int tileCount() const;
    // Pixel rectangle of cell `index`.
    struct Cell {
        int x, y, w, h;
    };
    Cell cell(int index) const;
};

// A grid of tiles drawn from one tileset, its top-left corner at the object's world position;
// rows go down (−y) and columns right (+x). The object's rotation and scale are not used.
//
// Tile ids follow Tiled with a first id of 1: 0 is an empty cell, n is tileset cell n − 1,
// and the top bits mirror the tile (kFlipX, kFlipY; Tiled's diagonal bit is ignored).
class TileMap final : public Drawable {
public:
    static constexpr uint32_t kFlipX = 0x80000000u;
    static constexpr uint32_t kFlipY = 0x40000000u;
    static constexpr uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr uint32_t kIdMask = 0x1FFFFFFFu;

    Tileset tileset;
    Vec2 tileSize{1.0f, 1.0f};  // world units of one cell
    Color color = Color::white();

    // Sets the grid to `width` × `height` cells, all empty.
    void resize(int width, int height);
    // The grid in one go: `tiles` holds width × height ids, row by row from the top.
    void setTiles(int width, int height, std::vector<uint32_t> tiles);
    int width() const { return width_; }
    int height() const { return height_; }
    // 0 outside the grid.
    uint32_t tile(int x, int y) const;
    void setTile(int x, int y, uint32_t id);
    const std::vector<uint32_t>& tiles() const { return tiles_; }

    // World centre of cell (x, y).
    Vec2 cellCenter(int x, int y) const;

    // Draws only the cells in view.
    void draw(Renderer& renderer) override;
    // Cells drawn by the last draw().
    int drawnLastFrame() const { return drawn_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> tiles_;
    int drawn_ = 0;
};

}  // namespace engine
