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
#include "game/enemies/EnemyTemplates.h"
#include "game/enemies/ZombieController.h"
#include "game/enemies/ZombieStatus.h"
#include "game/world/BoxScript.h"
#include "game/world/FuelCanScript.h"
#include "game/world/WorldTemplates.h"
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

// --- the arena's population (the mission maps replace all of this) ----------------------
//
// A dozen zombies of the three kinds at varied wake-up ranges, some carrying drops;
// pickups lying about; crates with different drop tables; three groups of fuel cans close
// enough to set each other off. Cells are (column, row) of kLayout.
void populateArena(engine::Scene& s) {
    using templates::pickup;
    struct Zombie {
        int x, y, health;
        float range;
        std::vector<engine::TemplatePtr> drops;
    };
    const Zombie zombies[] = {
        {3, 2, 3, 9.0f, {}},
        {5, 5, 2, 12.0f, {pickup("money"), pickup("money")}},
        {24, 2, 4, 8.0f, {pickup("restore_ammo"), pickup("money"), pickup("money")}},
        {27, 5, 3, 10.0f, {}},
        {20, 4, 2, 14.0f, {}},
        {9, 12, 3, 7.0f, {pickup("restore_hp"), pickup("money")}},
        {4, 15, 4, 10.0f, {}},
        {12, 17, 2, 9.0f, {pickup("bomb_item"), pickup("money")}},
        {22, 16, 3, 11.0f, {}},
        {27, 12, 4, 12.0f, {pickup("snow"), pickup("money"), pickup("money")}},
        {10, 13, 2, 6.0f, {}},
        {26, 7, 3, 13.0f, {pickup("money"), pickup("restore_hp"), pickup("money")}},
    };
    for (const Zombie& z : zombies) {
        engine::GameObject& o = s.instantiate(*templates::zombie(z.health), cellCenter(z.x, z.y));
        auto* zc = o.getComponent<ZombieController>();
        zc->activeRange = z.range;
        zc->items = z.drops;
    }
    // Old kills, for the look of the street.
    s.instantiate(*templates::zombieRemains(), cellCenter(11, 4), 30.0f);
    s.instantiate(*templates::zombieRemains(), cellCenter(21, 13), 200.0f);

    const struct {
        int x, y;
        const char* tag;
    } pickups[] = {{10, 6}, {16, 12}, {6, 9}, {22, 6}, {15, 6}};
    const char* kinds[] = {"money", "restore_hp", "restore_ammo", "bomb_item", "money"};
    for (size_t i = 0; i < std::size(pickups); ++i)
        s.instantiate(*pickup(kinds[i]), cellCenter(pickups[i].x, pickups[i].y));

    // Crates: full ones with the whole table, one of grenades and health only, one that
    // always gives coins, two empty ones.
    auto crate = [&](int x, int y, bool empty) -> BoxScript& {
        return *s.instantiate(*(empty ? templates::emptyCrate() : templates::crate()), cellCenter(x, y)).getComponent<BoxScript>();
    };
    crate(2, 8, false);
    crate(28, 1, false);
    crate(24, 9, false);  // in the line of fire from the start
    crate(15, 15, false).items = {pickup("bomb_item"), pickup("restore_hp"), pickup("money")};
    crate(8, 3, false).items = {pickup("money")};
    crate(26, 18, true);
    crate(1, 12, true).health = 3;

    // Fuel cans in three groups, each can within the next one's reach.
    const engine::Vec2 cans[] = {
        {17.5f, -5.5f}, {18.7f, -5.2f}, {19.9f, -5.6f}, {18.3f, -6.4f},                    // by the block north-east
        {3.5f, -17.5f}, {4.6f, -18.4f}, {9.5f, -18.4f}, {11.5f, -18.3f}, {13.2f, -17.7f},  // along the south barrier
        {22.5f, -10.5f}, {23.6f, -11.2f}, {23.5f, -12.6f},                                 // beside the east block
    };
    for (engine::Vec2 at : cans) s.instantiate(*templates::fuelCan(), at);

    // The kill readout, top left: its label is child 0.
    if (engine::GameObject* canvas = s.find("HUD")) {
        engine::GameObject& kills = kit::image(s, *canvas, "KillPanel", "ui_panel", {0, 0}, {24, 24}, {170, 64});
        kit::text(s, kills, "KillText", "0", 30, {1, 0.5f}, {-16, 0}, {100, 56}, engine::ui::TextAnchor::MiddleRight);
        kit::image(s, kills, "KillIcon", "icon_skull", {0, 0.5f}, {14, 0}, {40, 40});
        kills.addComponent<ZombieStatus>();
    }
}
