#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/ClassCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Input;
class Renderer;
}

namespace engine::ui {

class FocusScope;

// One interface object as laid out this moment.
struct UiNode {
    GameObject* object = nullptr;
    Rect local;          // canvas units, before scales
    Rect screen;         // output pixels
    float scale = 1.0f;  // output pixels per canvas unit here
    GroupState group;    // what the canvas groups above allow
    int depth = 0;       // 0 for a canvas
};

// What a pointer at a point would touch.
struct UiHit {
    GameObject* object = nullptr;   // the object of the top-most graphic there; null: nothing
    Graphic* graphic = nullptr;
    Selectable* target = nullptr;   // the widget that would take the press, if any
};

// A text drawn by the immediate-mode overlay this frame, for whoever wants to check it.
struct OverlayLabel {
    Rect rect;
    std::string text;
    int fontSize = 0;
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// The interface: lays out every canvas tree, routes pointers, keyboard and gamepad to its
// widgets (in beginFrame, right after the input snapshot, so a click's handlers run before
// this frame's onFrame hooks) and draws it through the renderer's interface hook.
// A dialog that opens over a screen (its focus scope takes the keys from one still showing)
// takes no pointer press on its widgets for its first 0.35 real seconds.
//
// Order within a canvas: an object draws before its children, children in their order, so a
// later sibling lies on top; hit testing goes the other way, top-most first, and a graphic
// under a canvas group that does not block raycasts is passed over.
class UiSystem final : public EngineSystem {
public:
    UiSystem() = default;
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Provides this as the engine's UiSystem service and adds it as a system. It draws
    // through the interface hook of the engine's Renderer, whenever one is installed (before
    // or after this). It takes the Input snapshot itself, so the order of installing does not
    // matter.
    void install(Engine& engine);
    void uninstall();

    // The screen in output pixels: the renderer's output when there is a renderer, else the
    // size given here (1280 × 720 by default).
    Vec2 screenSize() const;
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // --- layout and hit testing ---------------------------------------------------------
    // Every active interface object, canvases by sorting order, in drawing order.
    std::vector<UiNode> layout() const;
    // The node of one object (its object is null when the object is not laid out).
    UiNode nodeOf(const GameObject& object) const;
    UiHit raycast(Vec2 screenPoint) const;
    // Is pointer `id` over an interface graphic this frame (so the game can ignore the tap)?
    bool pointerOverInterface(int id) const;

    // --- focus and capture --------------------------------------------------------------
    // The widget "Submit" reaches. Focus moves only inside the FocusScope that holds the
    // keys (see FocusScope.h): arrows, d-pad and stick go to the nearest widget that way,
    // "UiNext"/"UiPrevious" through its widgets in screen order (rows top to bottom, each
    // left to right); setFocus sets it; any pointer press ends it. A held direction repeats.
    // When a scope (a dialog) goes, the one beneath gets the keys back with the widget it had
    // focused or last pressed (the one that opened the dialog), or its first; on a desktop
    // this happens even after the mouse opened the dialog, so Return works at once.
    Selectable* focused() const { return focus_.get(); }
    void setFocus(Selectable* s) { focus_ = s; }
    // The widget holding pointer `id`, if any.
    Selectable* captureOf(int id) const;
    // Lets go of every pointer `s` holds (its pointerLost runs).
    void releaseCapture(Selectable& s);

    // --- overlay ------------------------------------------------------------------------
    // Labels drawn by the overlay since this frame began.
    const std::vector<OverlayLabel>& overlayLabels() const { return overlay_; }
    void noteOverlayLabel(OverlayLabel label) { overlay_.push_back(std::move(label)); }

    // --- frame --------------------------------------------------------------------------
    void beginFrame() override;
    void sceneUnloading(Scene& scene) override;
    // Draws every canvas; the renderer calls it through the interface hook.
    void draw(Renderer& renderer);

    // Canvases register themselves while enabled.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);

private:
    // The interface laid out once, with the interface components of every node gathered in
    // the same walk, so routing and drawing ask no object for its components again.
    struct Part {
        Component* component;
        uint8_t kinds;  // the Kind bits it is
    };
    struct Laid {
        std::vector<UiNode> nodes;
        std::vector<int> parent;         // index of each node's parent node, -1 for a canvas
        std::vector<uint32_t> partsEnd;  // node i's parts are [partsEnd[i - 1], partsEnd[i])
        std::vector<Part> parts;
    };
    enum Kind : uint8_t { kRect = 1, kGroup = 2, kGraphic = 4, kSelectable = 8, kScope = 16, kCanvas = 32 };

    void attachRenderer();
    void rootCanvases(std::vector<Canvas*>& out) const;
    void layoutInto(Laid& laid) const;
    uint8_t kindsOf(const Component& c) const;
    // canvasRootOf and groupStateOf, asking the kinds instead of casting.
    const GameObject* rootOf(const GameObject& object) const;
    GroupState groupsFrom(const GameObject& object) const;
    // This frame's layout for the routing in beginFrame; any widget handler may change the
    // interface, so each one that runs marks it for laying out again (changed()).
    const Laid& laid();
    void changed() { laidValid_ = false; }
    UiHit raycastIn(const Laid& laid, Vec2 screenPoint) const;
    UiNode nodeIn(const Laid& laid, const GameObject& object) const;
    void routePointers(Input& input);
    static FocusScope* topScope(const Laid& laid);
    // A press on `target` comes within the guard time of its dialog opening over a screen.
    bool justOpenedOver(const Selectable& target);
    void routeKeys(Input& input);
    void moveFocus(const Laid& laid, FocusScope* scope, int dx, int dy, int step);
    struct Focusable {
        Selectable* widget;
        Vec2 center;
    };
    static std::vector<Focusable> focusablesIn(const Laid& laid, const FocusScope* scope);
    void updateStates(Input* input);
    PointerEvent eventFor(const UiNode& node, int id, Vec2 position, Vec2 pressPosition) const;

    Engine* engine_ = nullptr;
    Renderer* renderer_ = nullptr;
    int drawerId_ = 0;
    Vec2 screenSize_{1280.0f, 720.0f};
    std::vector<ComponentRef<Canvas>> canvases_;
    struct Hold {
        ComponentRef<Selectable> widget;
        Vec2 pressPosition;
    };
    std::map<int, Hold> captures_;
    ComponentRef<Selectable> focus_;
    ComponentRef<Selectable> chosen_;  // the widget last pressed or submitted
    ComponentRef<FocusScope> scope_;  // the scope that held the keys last frame
    double scopeSince_ = 0.0;         // real time it took them
    int scopeFrames_ = 0;             // frames it has held them
    bool scopeOver_ = false;          // it took them from a scope still showing (a dialog opened)
    bool keyboardMode_ = false;             // the keys moved the focus since the last pointer press
    int heldX_ = 0, heldY_ = 0;             // the direction held last frame
    double heldFor_ = 0.0, nextRepeat_ = 0.0;
    std::vector<int> overInterface_;
    std::vector<OverlayLabel> overlay_;
    Laid laid_;                // kept between frames for its capacity only
    bool laidValid_ = false;
    Laid drawn_;               // the layout draw() works from
    mutable Laid scratch_;     // nodeOf's and raycast's, kept for its capacity only
    mutable std::vector<Canvas*> roots_;
    struct Item {
        GameObject* object;
        Rect local;
        LayoutFrame frame;
        GroupState group;
        int depth;
        int parent;
    };
    mutable std::vector<Item> stack_;
    // Which interface kinds each component class is, found once per class.
    mutable ClassCache<uint8_t> kinds_;
};

}  // namespace engine::ui
