#include "game/scenes/ArenaScene.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "game/hud/OnScreenControls.h"
#include "game/player/CameraController.h"
#include "game/player/Gun.h"
#include "game/player/PlayerController.h"
#include "game/content/ContentTable.h"
#include "game/scenes/Layers.h"
#include "game/scenes/MenuScenes.h"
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

    // Interface: the ammunition label, the on-screen controls and the desktop key line.
    engine::GameObject& canvas = s.createObject("HUD");
    canvas.addComponent<engine::ui::Canvas>();
    engine::GameObject& ammo = kit::image(s, canvas, "AmmoPanel", "ui_panel", {1, 0}, {-24, 24}, {250, 64});
    kit::image(s, ammo, "AmmoIcon", "icon_ammo", {0, 0.5f}, {14, 0}, {40, 40});
    auto& ammoText = kit::text(s, ammo, "AmmoText", "", 30, {1, 0.5f}, {-16, 0}, {180, 56},
                               engine::ui::TextAnchor::MiddleRight);

    engine::GameObject& controls = s.createObject("Controls", &canvas);
    controls.setTag("GameController");
    controls.addComponent<engine::ui::RectTransform>().stretch();
    // Child 0 must be the joystick.
    engine::GameObject& base = kit::image(s, controls, "Joystick", "ui_joystick_base", {0, 1}, {60, -50}, {230, 230});
    auto& stick = base.addComponent<engine::ui::Joystick>();
    engine::GameObject& handle = kit::image(s, base, "Handle", "ui_joystick_handle", {0.5f, 0.5f}, {0, 0}, {100, 100});
    handle.getComponent<engine::ui::Image>()->raycastTarget = false;
    stick.handle = handle.getComponent<engine::ui::RectTransform>();
    stick.deadZone = 0.1f;

    auto* gun = player.child(0)->getComponent<Gun>();
    auto* pc = player.getComponent<PlayerController>();
    gun->ammoText = ammoText;
    gun->cameraController = shaker;
    auto& fire = kit::iconButton(s, controls, "btnFire", "icon_fire", {1, 1}, {-60, -60}, 170);
    fire.onClick.add(kit::call(*gun, &Gun::FireBullet));
    auto& change = kit::iconButton(s, controls, "btnChangeGun", "icon_gun_change", {1, 1}, {-250, -40}, 110);
    change.onClick.add(kit::call(*pc, &PlayerController::changeGun));
    auto& bomb = kit::iconButton(s, controls, "btnBomb", "icon_grenade", {1, 1}, {-80, -250}, 110);
    bomb.onClick.add(kit::call(*gun, &Gun::thrownBomb));

    auto& keys = controls.addComponent<OnScreenControls>();
    keys.gun = *gun;
    keys.player = *pc;
    keys.helpLine = kit::text(s, canvas, "KeysHelp",
                              "Move: WASD / arrows    Fire: Space / J    Change gun: Q    Grenade: G", 20,
                              {0.5f, 1}, {0, -12}, {900, 30}, engine::ui::TextAnchor::MiddleCenter,
                              {1, 1, 1, 0.75f});
    addPauseMenu(s, canvas, canvas.addComponent<engine::ui::CanvasGroup>(), {0, 0}, {24, 24});
}
