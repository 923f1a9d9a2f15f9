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
    // World units a target may move, in sight of the cell its field leads to, before the
    // field is built again (TargetField).
    float fieldSlack = 1.0f;
};

// A grid of walkable cells made from the static solid fixtures of a Box2D world. A cell is
// blocked when a disc of the clearance (at least half a cell, so no wall slips between
// cell centres) around its centre touches a wall. Moves go to the 8 neighbours; a diagonal
// move needs both cells beside it open, so paths never cut a wall's corner.
class FlowField;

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
    // The cell's centre lies inside a wall (a blocked cell that is not only a wall's margin).
    bool solid(int cell) const { return solid_[cell] != 0; }
    // The nearest open cell (by steps), or -1 when every cell is blocked. The steps go round
    // walls, through their margins only (a passage narrower than the clearance leads out
    // along itself, not to open ground beyond a wall, which nothing could walk to); only
    // when no such way leads out do they cross walls.
    int nearestOpen(int cell) const { return nearestOpen(cell, nullptr); }
    // The same, among the open cells from which `field` leads to its target (the target's
    // own cell too): where an agent cut off from the field should make for.
    int nearestOpen(int cell, const FlowField* leadingOn) const;
    // True when every cell the segment crosses is open.
    bool lineClear(Vec2 a, Vec2 b) const;

    // A* over the grid from one point to another: the centres of the cells on the way,
    // the last being the goal's cell; empty when there is no way.
    std::vector<Vec2> findPath(Vec2 from, Vec2 to) const;

    // Calls fn(neighbour, cost) for every open neighbour reachable from `cell`.
    template <class Fn>
    void forNeighbours(int cell, Fn&& fn) const;

    // The eight moves in the order forNeighbours reports them: row below, own row, row above.
    static constexpr int kMoveDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int kMoveDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    static constexpr float kDiagonalStep = 1.41421356f;

private:
    friend class FlowField;

    int width_ = 0, height_ = 0;
    float cellSize_ = 1.0f;
    Vec2 origin_;
    std::vector<uint8_t> blocked_;
    std::vector<uint8_t> solid_;
    std::vector<uint8_t> moves_;  // per cell, bit k: move k is allowed
    std::vector<uint8_t> room_;    // per cell, king's moves to the nearest blocked cell (at most 255)
    std::vector<int> blockedRim_;  // blocked cells with an open cell among their 8 neighbours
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

    struct Entry {
        float f;
        int cell;
    };

private:
    int target_ = -1;
    std::vector<float> cost_;
    std::vector<int> next_;
    std::vector<Entry> straight_, diagonal_;  // kept between builds
};

template <class Fn>
void NavGrid::forNeighbours(int cell, Fn&& fn) const {
    constexpr float kDiag = kDiagonalStep;
    const int w = width_;
    const int offset[8] = {-w - 1, -w, -w + 1, -1, 1, w - 1, w, w + 1};
    constexpr float step[8] = {kDiag, 1.0f, kDiag, 1.0f, 1.0f, kDiag, 1.0f, kDiag};
    for (unsigned m = moves_[cell]; m != 0; m &= m - 1) {
        const int k = __builtin_ctz(m);
        fn(cell + offset[k], step[k]);
    }
}

}  // namespace engine
