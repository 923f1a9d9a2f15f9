#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/nav/NavGrid.h"
#include "engine/ui/Rect.h"

namespace engine {
class Engine;
}

namespace autoplay {

// One active scene object of the world (not of the interface), as a player would see it.
struct ObjectView {
    uint64_t id = 0;      // the object's own id: the same object keeps it from frame to frame
    std::string name;
    std::string tag;
    engine::Vec2 position{};
    float rotation = 0.0f;  // degrees counter-clockwise
    int layer = 0;
    float radius = 0.0f;    // half the size of its first collider; 0 without one
    bool trigger = false;   // that collider is a trigger (a zone to walk into)
    bool solid = false;     // has a solid collider
};

// A button or other widget on screen that a press would reach now.
struct ButtonView {
    std::string name;
    std::string label;           // the first text under it, if any
    engine::ui::Rect screen;     // output pixels
    bool reachable = false;      // a press at its centre lands on it (nothing covers it)
    bool focused = false;        // keyboard focus is on it
    bool isButton = false;       // a push button (not a slider or a joystick)
    bool held = false;           // a pointer holds it down now
};

// A text label on screen.
struct TextView {
    std::string name;
    std::string text;
    engine::ui::Rect screen;
};

// What a player sees of the scene in one frame: world objects, the interface's buttons and
// texts, and the walkable grid of the level. Made by capture(); nothing in it points into the
// scene, so holding it changes nothing.
struct SceneView {
    int scene = -1;
    int64_t frame = 0;
    double gameTime = 0.0;
    double realTime = 0.0;
    float timeScale = 1.0f;
    engine::Vec2 screenSize{1280.0f, 720.0f};
    // The part of the world the screen shows (world units), when there is a camera.
    bool hasCamera = false;
    engine::Vec2 viewMin{}, viewMax{};
    bool handheld = false;
    std::vector<ObjectView> objects;
    std::vector<ButtonView> buttons;
    std::vector<TextView> texts;

    const ObjectView* withTag(const std::string& tag) const;
    const ObjectView* named(const std::string& name) const;
    std::vector<const ObjectView*> allWithTag(const std::string& tag) const;
    // The first reachable button whose name or label contains `word` (case ignored).
    const ButtonView* button(const std::string& word) const;
    // The text of the first label whose name contains `word` (case ignored); empty if none.
    std::string text(const std::string& word) const;
    // Any on-screen text contains `word` (case ignored).
    bool showsText(const std::string& word) const;
    // A world point is on screen, `margin` world units inside its edges; anywhere without a camera.
    bool onScreen(engine::Vec2 world, float margin = 0.0f) const;
    // A world point in output pixels (origin top-left, y down), and back.
    engine::Vec2 toScreen(engine::Vec2 world) const;
    engine::Vec2 toWorld(engine::Vec2 screen) const;
};

// Reads the engine's loaded scene into a view. Only reads: no hook runs, nothing is created.
SceneView capture(engine::Engine& engine);

// Case-insensitive "contains".
bool containsWord(const std::string& text, const std::string& word);

// The walkable grid of the loaded scene's walls, for a body of `clearance` radius. Empty when
// the scene has no physics. Reads the physics world only.
engine::NavGrid walkableGrid(engine::Engine& engine, float clearance);

}  // namespace autoplay
