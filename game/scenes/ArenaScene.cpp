#include "game/scenes/ArenaScene.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/render/VirtualCamera.h"
#include "game/player/CameraController.h"
#include "game/player/Gun.h"
#include "game/content/ContentTable.h"
#include "game/scenes/Layers.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Templates.h"
#include "game/state/SaveLoadManager.h"

namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 20;

// '#' wall, '.' floor, '=' road marking, 'o' manhole, ',' grass, 'b' low barrier (bullets
// fly over it), 'P' the player's start. Row 0 is the top.
const char* const kLayout[kHeight] = {
    "##############################",
    "#,,,,,,......................#",
    "#,,,,,,......................#",
    "#,,,,,,.....####.............#",
    "#...........####......b......#",
    "#.....................b......#",
    "#............................#",
    "#====....======....======....#",
    "#............................#",
    "#......b.....P.......o.......#",
    "#......b.....................#",
    "#......b..........####.......#",
    "#.................####.......#",
    "#............................#",
    "#====....======....======....#",
    "#............................#",
    "#.......o.........,,,,,,,,,,,#",
    "#.....bbbb........,,,,,,,,,,,#",
    "#.................,,,,,,,,,,,#",
    "##############################",
};

engine::Vec2 cellCenter(int x, int y) { return {x + 0.5f, -(y + 0.5f)}; }

// One static box per horizontal run of cells of `kind`, so a long wall is one collider.
void addRunColliders(engine::Scene& s, engine::GameObject& parent, char kind, int layer) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth;) {
            if (kLayout[y][x] != kind) {
                ++x;
                continue;
            }
            int end = x;
            while (end < kWidth && kLayout[y][end] == kind) ++end;
            engine::GameObject& w = s.createObject(kind == '#' ? "Wall" : "Barrier", &parent);
            w.setLayer(layer);
            w.setPosition({(x + end) / 2.0f, -(y + 0.5f)});
            w.addComponent<engine::Collider>().setBox({static_cast<float>(end - x), 1.0f});
            x = end;
        }
    }
}

}  // namespace

void buildArenaScene(engine::Scene& s) {
    configureLayers(s.engine());
    auto& assets = content::Library::shared();
    s.createObject("SaveLoad").addComponent<SaveLoadManager>();

    // Ground and walls as two tile layers; walls and barriers also get colliders.
    const uint32_t asphalt = kit::tileId("tile_floor_asphalt");
    const uint32_t cracked = kit::tileId("tile_floor_asphalt_cracked");
    const uint32_t line = kit::tileId("tile_floor_asphalt_line");
    const uint32_t manhole = kit::tileId("tile_floor_manhole");
    const uint32_t grass = kit::tileId("tile_floor_grass");
    const uint32_t brick = kit::tileId("tile_wall_brick");
    const uint32_t barrier = kit::tileId("tile_wall_barrier");
    std::vector<uint32_t> ground(kWidth * kHeight), walls(kWidth * kHeight, 0);
    engine::Vec2 start{kWidth / 2.0f, -kHeight / 2.0f};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            char c = kLayout[y][x];
            uint32_t g = ((x * 7 + y * 13) % 11 == 0) ? cracked : asphalt;
            if (c == '=') g = line;
            if (c == 'o') g = manhole;
            if (c == ',') g = grass;
            ground[y * kWidth + x] = g;
            if (c == '#') walls[y * kWidth + x] = brick;
            if (c == 'b') walls[y * kWidth + x] = barrier;
            if (c == 'P') start = cellCenter(x, y);
        }
    engine::GameObject& level = s.createObject("Level");
    auto& floorMap = s.createObject("Ground", &level).addComponent<engine::TileMap>();
    floorMap.tileset = assets.tileset();
    floorMap.setTiles(kWidth, kHeight, ground);
    floorMap.sortingLayer = -2;
    auto& wallMap = s.createObject("Walls", &level).addComponent<engine::TileMap>();
    wallMap.tileset = assets.tileset();
    wallMap.setTiles(kWidth, kHeight, walls);
    wallMap.sortingLayer = -1;
    addRunColliders(s, level, '#', Layers::Default);
    addRunColliders(s, level, 'b', Layers::PassThrough);

    // The player, with the camera rig following it.
    engine::GameObject& player = s.instantiate(*templates::player(), start, 0.0f);
    engine::GameObject& cameraObject = s.createObject("Main Camera");
    cameraObject.setTag(engine::Camera::kMainTag);
    auto& rig = cameraObject.addComponent<engine::VirtualCamera>();
    rig.follow = player;
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = 5.0f;
    camera.virtualCamera = rig;
    auto& shaker = cameraObject.addComponent<CameraController>();
    shaker.VirtualCamera = rig;

    buildMissionHud(s, player);
    player.child(0)->getComponent<Gun>()->cameraController = shaker;
}
