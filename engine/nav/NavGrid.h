#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"

class b2World;

namespace engine {

struct NavGridSettings {
    float cellSize = 0.5f;    // world units per cell side
    float clearance = 0.4f;   // agents' radius: cells closer than this to a wall are blocked
    float margin = 1.0f;      // world units added around the walls' bounds
    // When both are zero the grid covers the walls' bounds plus the margin.
    Vec2 boundsMin;
    Vec2 boundsMax;
};

// A grid of walkable cells made from the static solid fixtures of a Box2D world. A cell is
// blocked when a disc of the clearance (at least half a cell, so no wall slips between
// cell centres) around its centre touches a wall. Moves go to the 8 neighbours; a diagonal
// move needs both cells beside it open, so paths never cut a wall's corner.
class NavGrid {
public:
    void build(const b2World& world, const NavGridSettings& settings);

    int width() const { return width_; }
    int height() const { return height_; }
    int cellCount() const { return width_ * height_; }
    float cellSize() const { return cellSize_; }
    bool empty() const { return width_ == 0; }

    // The cell holding p, clamped to the grid.
    int cellAt(Vec2 p) const;
    Vec2 cellCenter(int cell) const;
    bool blocked(int cell) const { return blocked_[cell] != 0; }
    // The nearest open cell (by steps), or -1 when every cell is blocked.
    int nearestOpen(int cell) const;
    // True when every cell the segment crosses is open.
    bool lineClear(Vec2 a, Vec2 b) const;

    // A* over the grid from one point to another: the centres of the cells on the way,
    // the last being the goal's cell; empty when there is no way.
    std::vector<Vec2> findPath(Vec2 from, Vec2 to) const;

    // Calls fn(neighbour, cost) for every open neighbour reachable from `cell`.
    template <class Fn>
    void forNeighbours(int cell, Fn&& fn) const;

private:
    int width_ = 0, height_ = 0;
    float cellSize_ = 1.0f;
    Vec2 origin_;
    std::vector<uint8_t> blocked_;
};

// Distances over a grid to one target cell, and for every cell the neighbour that leads
// there. Built once and shared by every agent heading for that target.
class FlowField {
public:
    void build(const NavGrid& grid, int targetCell);
    int targetCell() const { return target_; }
    // Steps (1 straight, 1.414 diagonal) from the cell to the target; infinity when cut off.
    float cost(int cell) const { return cost_[cell]; }
    // The next cell on the way to the target, or -1 at the target or when cut off.
    int next(int cell) const { return next_[cell]; }

private:
    int target_ = -1;
    std::vector<float> cost_;
    std::vector<int> next_;
};

template <class Fn>
void NavGrid::forNeighbours(int cell, Fn&& fn) const {
    const int x = cell % width_, y = cell / width_;
    constexpr float kDiag = 1.41421356f;
    bool open[3][3] = {};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            open[dy + 1][dx + 1] = nx >= 0 && ny >= 0 && nx < width_ && ny < height_ && !blocked_[ny * width_ + nx];
        }
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || !open[dy + 1][dx + 1]) continue;
            if (dx != 0 && dy != 0) {
                if (!open[1][dx + 1] || !open[dy + 1][1]) continue;
                fn((y + dy) * width_ + (x + dx), kDiag);
            } else {
                fn((y + dy) * width_ + (x + dx), 1.0f);
            }
        }
}

}  // namespace engine
