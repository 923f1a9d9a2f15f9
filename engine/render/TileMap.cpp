/*
 * Draws a grid of tiles cut from one tileset texture, visiting only the cells in view. Cells are
 * stored row by row from the top, each integer holding a tile id together with its flip flags, and
 * id 0 is empty. draw() turns the screen's corners into a range of cells, rounds their edges to
 * pixels, then draws each tile in screen space.
 */
#include "engine/render/TileMap.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

int Tileset::columns() const {
    if (!texture || tileWidth <= 0) return 0;
    // The last tile has no spacing after it, so one spacing is added back: width 68, margin 1,
    // spacing 2 and tiles of 32 give 68 / 34 = 2 columns.
    return std::max(0, (texture->width() - 2 * margin + spacing) / (tileWidth + spacing));
}

int Tileset::tileCount() const {
    if (!texture || tileHeight <= 0) return 0;
    int rows = std::max(0, (texture->height() - 2 * margin + spacing) / (tileHeight + spacing));
    return rows * columns();
}

Tileset::Cell Tileset::cell(int index) const {
    // At least one column, so the division below stays valid without a texture.
    int cols = std::max(1, columns());
    int cx = index % cols, cy = index / cols;
    return {margin + cx * (tileWidth + spacing), margin + cy * (tileHeight + spacing), tileWidth, tileHeight};
}

void TileMap::resize(int width, int height) {
    assert(width >= 0 && height >= 0);
    width_ = width;
    height_ = height;
    tiles_.assign(static_cast<size_t>(width) * height, 0);
}

void TileMap::setTiles(int width, int height, std::vector<uint32_t> tiles) {
    assert(width >= 0 && height >= 0 && tiles.size() == static_cast<size_t>(width) * height);
    width_ = width;
    height_ = height;
    tiles_ = std::move(tiles);
}

uint32_t TileMap::tile(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return tiles_[static_cast<size_t>(y) * width_ + x];
}

void TileMap::setTile(int x, int y, uint32_t id) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    tiles_[static_cast<size_t>(y) * width_ + x] = id;
}

Vec2 TileMap::cellCenter(int x, int y) const {
    Vec2 origin = gameObject().position();
    return {origin.x + (x + 0.5f) * tileSize.x, origin.y - (y + 0.5f) * tileSize.y};
}

void TileMap::draw(Renderer& renderer) {
    drawn_ = 0;
    if (!tileset.texture || width_ == 0 || height_ == 0 || tileSize.x <= 0.0f || tileSize.y <= 0.0f) return;
    const int count = tileset.tileCount();
    const Vec2 origin = gameObject().position();
    const Vec2 out = renderer.outputSize();
    // The cells under the screen's corners bound what can be seen.
    Vec2 topLeft = renderer.screenToWorld({0.0f, 0.0f});
    Vec2 bottomRight = renderer.screenToWorld(out);
    int x0 = std::max(0, static_cast<int>(std::floor((topLeft.x - origin.x) / tileSize.x)));
    // floor, not truncation: a right edge half a cell left of the map gives -1 and an empty range,
    // where a plain cast would give column 0.
    int x1 = std::min(width_ - 1, static_cast<int>(std::floor((bottomRight.x - origin.x) / tileSize.x)));
    // Rows grow downward while world y grows upward, so the subtraction is reversed.
    int y0 = std::max(0, static_cast<int>(std::floor((origin.y - topLeft.y) / tileSize.y)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::floor((origin.y - bottomRight.y) / tileSize.y)));
    if (x0 > x1 || y0 > y1) return;

    // Cell edges rounded to whole pixels once, so neighbours share an edge and no seam opens.
    std::vector<float> xs(static_cast<size_t>(x1 - x0 + 2));
    // One more edge than cells: rows 3 to 5 need 4 entries.
    std::vector<float> ys(static_cast<size_t>(y1 - y0 + 2));
    for (int i = 0; i < static_cast<int>(xs.size()); ++i)
        xs[i] = std::round(renderer.worldToScreen({origin.x + (x0 + i) * tileSize.x, 0.0f}).x);
    for (int j = 0; j < static_cast<int>(ys.size()); ++j)
        ys[j] = std::round(renderer.worldToScreen({0.0f, origin.y - (y0 + j) * tileSize.y}).y);

    DrawOptions o;
    o.tint = color;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            uint32_t raw = tiles_[static_cast<size_t>(y) * width_ + x];
            uint32_t id = raw & kIdMask;
            // Stored ids start at 1, so an id equal to count is still valid.
            if (id == 0 || static_cast<int>(id) > count) continue;
            Tileset::Cell c = tileset.cell(static_cast<int>(id) - 1);
            o.flipX = (raw & kFlipX) != 0;
            o.flipY = (raw & kFlipY) != 0;
            float sx = xs[x - x0], sy = ys[y - y0];
            // Sizes come from the rounded edges and may differ by a pixel: edges 10.4, 20.8 and
            // 31.2 become 10, 21 and 31, giving widths 11 and 10.
            renderer.drawTexture(*tileset.texture, PixelRect{c.x, c.y, c.w, c.h}, {sx, sy},
                                 {xs[x - x0 + 1] - sx, ys[y - y0 + 1] - sy}, o);
            ++drawn_;
        }
    }
}

}  // namespace engine
