#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include <box2d/box2d.h>

namespace engine {

namespace {

bool isWall(const b2Fixture* f) { return !f->IsSensor() && f->GetBody()->GetType() == b2_staticBody; }

struct Open {
    float f;
    int cell;
    bool operator>(const Open& o) const { return f > o.f || (f == o.f && cell > o.cell); }
};
using OpenQueue = std::priority_queue<Open, std::vector<Open>, std::greater<Open>>;

constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

void NavGrid::build(const b2World& world, const NavGridSettings& s) {
    cellSize_ = s.cellSize > 0.0f ? s.cellSize : 0.5f;
    Vec2 lo = s.boundsMin, hi = s.boundsMax;
    if (lo == Vec2{} && hi == Vec2{}) {
        bool any = false;
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                if (!isWall(f)) continue;
                const b2AABB& bb = f->GetAABB(0);
                if (!any) {
                    lo = {bb.lowerBound.x, bb.lowerBound.y};
                    hi = {bb.upperBound.x, bb.upperBound.y};
                    any = true;
                } else {
                    lo = {std::min(lo.x, bb.lowerBound.x), std::min(lo.y, bb.lowerBound.y)};
                    hi = {std::max(hi.x, bb.upperBound.x), std::max(hi.y, bb.upperBound.y)};
                }
            }
        lo -= Vec2{s.margin, s.margin};
        hi += Vec2{s.margin, s.margin};
    }
    origin_ = lo;
    width_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cellSize_)));
    height_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cellSize_)));
    blocked_.assign(static_cast<size_t>(width_) * height_, 0);
    solid_.assign(blocked_.size(), 0);

    const float r = std::max(s.clearance, cellSize_ * 0.5f);
    b2CircleShape disc;
    disc.m_radius = r;
    disc.m_p.SetZero();
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (!isWall(f)) continue;
            // Only cells near the wall's box can be touched by it.
            const b2AABB& bb = f->GetAABB(0);
            int x0 = std::max(0, static_cast<int>(std::floor((bb.lowerBound.x - r - origin_.x) / cellSize_)));
            int y0 = std::max(0, static_cast<int>(std::floor((bb.lowerBound.y - r - origin_.y) / cellSize_)));
            int x1 = std::min(width_ - 1, static_cast<int>(std::floor((bb.upperBound.x + r - origin_.x) / cellSize_)));
            int y1 = std::min(height_ - 1, static_cast<int>(std::floor((bb.upperBound.y + r - origin_.y) / cellSize_)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    int c = y * width_ + x;
                    if (solid_[c]) continue;
                    Vec2 p = cellCenter(c);
                    // A centre inside the wall's box may lie in the wall itself.
                    if (p.x >= bb.lowerBound.x && p.x <= bb.upperBound.x && p.y >= bb.lowerBound.y &&
                        p.y <= bb.upperBound.y && f->TestPoint(b2Vec2(p.x, p.y))) {
                        solid_[c] = blocked_[c] = 1;
                        continue;
                    }
                    if (blocked_[c]) continue;
                    b2Transform xf(b2Vec2(p.x, p.y), b2Rot(0.0f));
                    if (b2TestOverlap(&disc, 0, f->GetShape(), 0, xf, b->GetTransform())) blocked_[c] = 1;
                }
        }

    // The open cells with a closed border round the grid, so that every cell's neighbours can
    // be read without bounds tests.
    const int pw = width_ + 2;
    const size_t padded = static_cast<size_t>(pw) * (height_ + 2);
    std::vector<uint8_t> open(padded, 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            open[static_cast<size_t>(y + 1) * pw + x + 1] = blocked_[static_cast<size_t>(y) * width_ + x] ? 0 : 1;

    // Each cell's allowed moves, worked out once instead of at every visit, and the blocked
    // cells with an open cell beside them: the only blocked cells a field leads out.
    moves_.assign(blocked_.size(), 0);
    blockedRim_.clear();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const uint8_t* o = &open[static_cast<size_t>(y + 1) * pw + x + 1];
            // Neighbours in the order of kMoveDx / kMoveDy.
            const unsigned n0 = o[-pw - 1], n1 = o[-pw], n2 = o[-pw + 1], n3 = o[-1], n4 = o[1];
            const unsigned n5 = o[pw - 1], n6 = o[pw], n7 = o[pw + 1];
            // A diagonal move needs both cells beside it open.
            const unsigned m = (n0 & n1 & n3) | n1 << 1 | (n2 & n1 & n4) << 2 | n3 << 3 | n4 << 4 |
                               (n5 & n3 & n6) << 5 | n6 << 6 | (n7 & n4 & n6) << 7;
            const size_t c = static_cast<size_t>(y) * width_ + x;
            moves_[c] = static_cast<uint8_t>(m);
            if (blocked_[c] && (n0 | n1 | n2 | n3 | n4 | n5 | n6 | n7)) blockedRim_.push_back(static_cast<int>(c));
        }

    // Each cell's distance in cells (king's moves, at most 255) to the nearest blocked cell,
    // in two sweeps; outside the grid counts as open. A line that cannot leave that square of
    // open cells needs no walk.
    // Each sweep takes the row beside it first, a loop without a chain from cell to cell,
    // then runs along the row with its running value in a register.
    std::vector<uint8_t> room(padded, 255);
    std::vector<uint8_t> beside(static_cast<size_t>(pw));
    for (int y = 1; y <= height_; ++y) {
        const uint8_t* above = &room[static_cast<size_t>(y - 1) * pw];
        for (int x = 1; x <= width_; ++x)
            beside[x] = std::min(std::min(above[x - 1], above[x]), above[x + 1]);
        const uint8_t* openRow = &open[static_cast<size_t>(y) * pw];
        uint8_t* row = &room[static_cast<size_t>(y) * pw];
        int run = 255;
        for (int x = 1; x <= width_; ++x) {
            run = std::min(std::min(run, static_cast<int>(beside[x])) + 1, 255);
            if (!openRow[x]) run = 0;
            row[x] = static_cast<uint8_t>(run);
        }
    }
    room_.resize(blocked_.size());
    for (int y = height_; y >= 1; --y) {
        const uint8_t* below = &room[static_cast<size_t>(y + 1) * pw];
        for (int x = 1; x <= width_; ++x)
            beside[x] = std::min(std::min(below[x - 1], below[x]), below[x + 1]);
        uint8_t* row = &room[static_cast<size_t>(y) * pw];
        const size_t out = static_cast<size_t>(y - 1) * width_;
        int run = 255;
        for (int x = width_; x >= 1; --x) {
            run = std::min(static_cast<int>(row[x]), std::min(run, static_cast<int>(beside[x])) + 1);
            row[x] = static_cast<uint8_t>(run);
            room_[out + x - 1] = static_cast<uint8_t>(run);
        }
    }
}

int NavGrid::cellAt(Vec2 p) const {
    int x = static_cast<int>(std::floor((p.x - origin_.x) / cellSize_));
    int y = static_cast<int>(std::floor((p.y - origin_.y) / cellSize_));
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return y * width_ + x;
}

Vec2 NavGrid::cellCenter(int cell) const {
    int x = cell % width_, y = cell / width_;
    return {origin_.x + (x + 0.5f) * cellSize_, origin_.y + (y + 0.5f) * cellSize_};
}

int NavGrid::nearestOpen(int cell, const FlowField* leadingOn) const {
    auto accepted = [&](int c) {
        return !blocked_[c] && (!leadingOn || leadingOn->next(c) >= 0 || c == leadingOn->targetCell());
    };
    if (accepted(cell)) return cell;
    std::vector<uint8_t> seen(blocked_.size(), 0);
    std::vector<int> queue;
    // Round the walls first, then (with nothing found that way) through them.
    for (const bool throughWalls : {false, true}) {
        std::fill(seen.begin(), seen.end(), 0);
        queue.assign(1, cell);
        seen[cell] = 1;
        for (size_t i = 0; i < queue.size(); ++i) {
            int c = queue[i];
            if (accepted(c)) return c;
            int x = c % width_, y = c / width_;
            const int nx[4] = {x + 1, x - 1, x, x};
            const int ny[4] = {y, y, y + 1, y - 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width_ || ny[k] >= height_) continue;
                int n = ny[k] * width_ + nx[k];
                if (!seen[n] && (throughWalls || !solid_[n])) {
                    seen[n] = 1;
                    queue.push_back(n);
                }
            }
        }
    }
    return -1;
}

namespace {
// std::floor to an int for values well inside int's range, without the library call.
inline int floorToInt(float v) {
    const int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i) ? 1 : 0);
}
}  // namespace

bool NavGrid::lineClear(Vec2 a, Vec2 b) const {
    // Walk every cell the segment passes through (Amanatides and Woo).
    const float x0 = (a.x - origin_.x) / cellSize_, y0 = (a.y - origin_.y) / cellSize_;
    const float x1 = (b.x - origin_.x) / cellSize_, y1 = (b.y - origin_.y) / cellSize_;
    int x = floorToInt(x0), y = floorToInt(y0);
    const int xe = floorToInt(x1), ye = floorToInt(y1);
    const unsigned w = static_cast<unsigned>(width_), h = static_cast<unsigned>(height_);
    const uint8_t* const blocked = blocked_.data();
    auto open = [&](int cx, int cy) {
        // Outside the grid no walls are known.
        return static_cast<unsigned>(cx) >= w || static_cast<unsigned>(cy) >= h ||
               blocked[static_cast<unsigned>(cy) * w + static_cast<unsigned>(cx)] == 0;
    };
    // A blocked end cell fails the walk whichever way it goes.
    if (!open(xe, ye)) return false;
    const int maxSteps = std::abs(xe - x) + std::abs(ye - y) + 1;
    // The walk looks at cells at most maxSteps moves of one cell from the start, and one
    // more aside at a corner: with no blocked cell that near the start it cannot fail.
    if (static_cast<unsigned>(x) < w && static_cast<unsigned>(y) < h &&
        room_[static_cast<unsigned>(y) * w + static_cast<unsigned>(x)] > maxSteps + 1)
        return true;
    const float dx = x1 - x0, dy = y1 - y0;
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    const float tdx = dx != 0 ? std::fabs(1.0f / dx) : kInf;
    const float tdy = dy != 0 ? std::fabs(1.0f / dy) : kInf;
    float tx = dx != 0 ? (dx > 0 ? (x + 1 - x0) : (x0 - x)) * tdx : kInf;
    float ty = dy != 0 ? (dy > 0 ? (y + 1 - y0) : (y0 - y)) * tdy : kInf;
    // The walk takes at most maxSteps + 1 moves. It goes in runs along the line's longer
    // axis: within a run the other coordinate stays put, so its bounds and end tests do too.
    int moves = 0;
    if (std::fabs(dx) >= std::fabs(dy)) {
        for (;;) {
            const bool rowIn = static_cast<unsigned>(y) < h;
            const unsigned row = static_cast<unsigned>(y) * w;
            const bool lastRow = y == ye;
            // As at the start: what is left of the walk may fit in the open room around it.
            // Short of that, the run's first `room` cells are open without looking.
            const int room = rowIn && static_cast<unsigned>(x) < w ? room_[row + static_cast<unsigned>(x)] : 0;
            if (room > maxSteps - moves + 1) return true;
            const int unseen = moves + room;
            for (;;) {
                if (moves > maxSteps) return open(xe, ye);
                if (moves >= unseen && rowIn && static_cast<unsigned>(x) < w && blocked[row + static_cast<unsigned>(x)] != 0)
                    return false;
                if (lastRow && x == xe) return true;
                ++moves;
                if (std::fabs(tx - ty) < 1e-6f) {
                    // Through a corner: both cells beside it must be open too.
                    if (!open(x + sx, y) || !open(x, y + sy)) return false;
                    x += sx;
                    y += sy;
                    tx += tdx;
                    ty += tdy;
                    break;
                }
                if (!(tx < ty)) {
                    y += sy;
                    ty += tdy;
                    break;
                }
                x += sx;
                tx += tdx;
            }
        }
    } else {
        const unsigned rowStep = sy > 0 ? w : 0u - w;
        for (;;) {
            const bool colIn = static_cast<unsigned>(x) < w;
            const bool lastCol = x == xe;
            unsigned cell = static_cast<unsigned>(y) * w + static_cast<unsigned>(x);  // while inside
            const int room = colIn && static_cast<unsigned>(y) < h ? room_[cell] : 0;
            if (room > maxSteps - moves + 1) return true;
            const int unseen = moves + room;
            for (;;) {
                if (moves > maxSteps) return open(xe, ye);
                if (moves >= unseen && colIn && static_cast<unsigned>(y) < h && blocked[cell] != 0) return false;
                if (lastCol && y == ye) return true;
                ++moves;
                if (std::fabs(tx - ty) < 1e-6f) {
                    if (!open(x + sx, y) || !open(x, y + sy)) return false;
                    x += sx;
                    y += sy;
                    tx += tdx;
                    ty += tdy;
                    break;
                }
                if (tx < ty) {
                    x += sx;
                    tx += tdx;
                    break;
                }
                y += sy;
                cell += rowStep;
                ty += tdy;
            }
        }
    }
}

std::vector<Vec2> NavGrid::findPath(Vec2 from, Vec2 to) const {
    std::vector<Vec2> path;
    if (empty()) return path;
    int start = nearestOpen(cellAt(from));
    int goal = nearestOpen(cellAt(to));
    if (start < 0 || goal < 0) return path;
    const int gx = goal % width_, gy = goal / width_;
    auto h = [&](int c) {
        // Octile distance: exact on an open grid, so A* stays optimal.
        int ddx = std::abs(c % width_ - gx), ddy = std::abs(c / width_ - gy);
        return static_cast<float>(std::max(ddx, ddy)) + 0.41421356f * static_cast<float>(std::min(ddx, ddy));
    };
    std::vector<float> g(blocked_.size(), kInf);
    std::vector<int> came(blocked_.size(), -1);
    OpenQueue open;
    g[start] = 0.0f;
    open.push({h(start), start});
    while (!open.empty()) {
        Open top = open.top();
        open.pop();
        int c = top.cell;
        if (c == goal) break;
        if (top.f > g[c] + h(c) + 1e-4f) continue;  // a stale entry
        forNeighbours(c, [&](int n, float cost) {
            float ng = g[c] + cost;
            if (ng < g[n]) {
                g[n] = ng;
                came[n] = c;
                open.push({ng + h(n), n});
            }
        });
    }
    if (g[goal] == kInf) return path;
    for (int c = goal; c != -1; c = came[c]) path.push_back(cellCenter(c));
    std::reverse(path.begin(), path.end());
    return path;
}

void FlowField::build(const NavGrid& grid, int targetCell) {
    target_ = targetCell;
    const size_t n = static_cast<size_t>(grid.cellCount());
    cost_.assign(n, kInf);
    next_.assign(n, -1);
    if (targetCell < 0) return;
    // Dijkstra outward from the target. Every move costs 1 or √2 and cells leave in rising
    // order of cost, so the cells reached by each kind of move arrive in rising order too:
    // two first-in-first-out queues stand in for a heap.
    //
    // A heap would settle cells of equal cost by cell number, and where two cells offer a
    // neighbour the same cost the first settled one leads it. The rule below picks that same
    // one whatever the order within a cost: the earlier cost wins, and at an equal cost the
    // lower cell number. So the field is the same to the bit as a heap-ordered search's.
    float* const cost = cost_.data();
    int* const next = next_.data();
    std::vector<Entry>& straight = straight_;
    std::vector<Entry>& diagonal = diagonal_;
    straight.clear();
    diagonal.clear();
    const uint8_t* const moves = grid.moves_.data();
    const int w = grid.width();
    auto relax = [&](std::vector<Entry>& queue, int nb, float c, float f, int from) {
        const float old = cost[nb];
        if (!(c <= old)) return;  // the common case: nb is settled already
        if (c < old) {
            cost[nb] = c;
            // Moves are symmetric: the way back from nb is the cell we came from.
            next[nb] = from;
            queue.push_back({c, nb});
        } else if (from < next[nb] && cost[next[nb]] == f) {
            next[nb] = from;
        }
    };
    constexpr float kDiag = NavGrid::kDiagonalStep;
    cost[targetCell] = 0.0f;
    straight.push_back({0.0f, targetCell});
    size_t si = 0, di = 0;
    for (;;) {
        Entry top;
        if (si < straight.size()) {
            top = di < diagonal.size() && diagonal[di].f < straight[si].f ? diagonal[di++] : straight[si++];
        } else if (di < diagonal.size()) {
            top = diagonal[di++];
        } else {
            break;
        }
        const float f = top.f;
        const int c = top.cell;
        if (f > cost[c]) continue;  // improved since it was queued
        const unsigned m = moves[c];
        if (m == 0xFFu) {
            // Open all round, as most cells are: the eight moves without the mask walk.
            const float s = f + 1.0f, d = f + kDiag;
            relax(straight, c - w, s, f, c);
            relax(straight, c - 1, s, f, c);
            relax(straight, c + 1, s, f, c);
            relax(straight, c + w, s, f, c);
            relax(diagonal, c - w - 1, d, f, c);
            relax(diagonal, c - w + 1, d, f, c);
            relax(diagonal, c + w - 1, d, f, c);
            relax(diagonal, c + w + 1, d, f, c);
        } else {
            grid.forNeighbours(c, [&](int nb, float step) {
                relax(step == 1.0f ? straight : diagonal, nb, f + step, f, c);
            });
        }
    }
    // An agent pressed against a wall can stand in a blocked cell: lead it out to the best
    // open cell beside it.
    const int h = grid.height();
    for (int c : grid.blockedRim_) {
        int x = c % w, y = c / w;
        float best = kInf;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                int nb = ny * w + nx;
                if (!grid.blocked(nb) && cost[nb] < best) {
                    best = cost[nb];
                    next[c] = nb;
                }
            }
    }
}

}  // namespace engine
