#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// What the screen shows this frame: an orthographic view, shake included.
struct CameraView {
    Vec2 center;                    // world point at the middle of the screen
    float orthographicSize = 5.0f;  // world units from the middle to the top edge
    float aspect = 16.0f / 9.0f;    // width over height
    Vec2 halfExtents() const { return {orthographicSize * aspect, orthographicSize}; }
};

// The main camera: an orthographic view of the world. Its place comes from a
// VirtualCamera when one is live (the one set in `virtualCamera`, else the first active
// one in the scene), else from `follow`, else from its own object. Following happens in
// onLateFrame, after everything has moved.
//
// Viewport coordinates run from (0, 0) at the bottom-left of the screen to (1, 1) at the
// top-right; z passes through unchanged.
class Camera final : public Component {
public:
    static constexpr const char* kMainTag = "MainCamera";

    // Cameras are found on the scene's roll, not by walking the scene.
    Camera() { keepOnRoll<Camera>(); }

    float orthographicSize = 5.0f;  // half the view's height in world units
    ObjectRef follow;
    Vec2 followOffset;
    ComponentRef<VirtualCamera> virtualCamera;

    // The platform tells the camera the screen's size in pixels; only the ratio matters.
    void setScreenSize(float width, float height) {
        if (width > 0.0f && height > 0.0f) aspect_ = width / height;
    }
    float aspect() const { return aspect_; }

    // The whole view of this frame in one call: the drawing reads this.
    CameraView view() const {
        CameraView v;
        v.orthographicSize = orthographicSize;
        v.aspect = aspect_;
        if (const VirtualCamera* vc = liveVirtualCamera())
            v.center = vc->basePosition() + vc->shakeOffset();
        else
            v.center = basePosition();
        return v;
    }

    Vec3 worldToViewport(Vec3 world) const {
        CameraView v = view();
        Vec2 h = v.halfExtents();
        return {(world.x - v.center.x + h.x) / (2.0f * h.x), (world.y - v.center.y + h.y) / (2.0f * h.y), world.z};
    }
    Vec3 viewportToWorld(Vec3 viewport) const {
        CameraView v = view();
        Vec2 h = v.halfExtents();
        return {v.center.x + (viewport.x * 2.0f - 1.0f) * h.x, v.center.y + (viewport.y * 2.0f - 1.0f) * h.y,
                viewport.z};
    }

    // The scene's main camera: the first active, enabled Camera on an object tagged
    // "MainCamera", else the first active, enabled Camera; nullptr when there is none.
    static Camera* main(const Scene& scene) {
        Camera* tagged = nullptr;
        Camera* first = nullptr;
        for (Component* c : scene.roll<Camera>()) {
            auto* cam = static_cast<Camera*>(c);
            Camera*& best = cam->gameObject().compareTag(kMainTag) ? tagged : first;
            if (!best || Scene::createdBefore(*cam, *best)) best = cam;
        }
        return tagged ? tagged : first;
    }

    void onStart() override { findVirtualCamera(); }
    void onLateFrame() override {
        findVirtualCamera();
        const VirtualCamera* vc = liveVirtualCamera();
        Vec2 p = vc ? vc->basePosition() : basePosition();
        if (p != gameObject().position()) gameObject().setPosition(p);
    }

private:
    Vec2 basePosition() const {
        if (GameObject* f = follow.get()) return f->position() + followOffset;
        return gameObject().position();
    }
    const VirtualCamera* liveVirtualCamera() const {
        for (const VirtualCamera* vc : {virtualCamera.get(), found_.get()})
            if (vc && vc->isActiveAndEnabled()) return vc;
        return nullptr;
    }
    void findVirtualCamera() {
        if (virtualCamera && virtualCamera->isActiveAndEnabled()) return;
        if (found_ && found_->isActiveAndEnabled()) return;
        // Without a rig, look again now and then rather than walking the scene every frame.
        if (!found_ && searched_ && engine().time().frameCount() % 30 != 0) return;
        searched_ = true;
        found_.reset();
        VirtualCamera* first = nullptr;
        for (Component* c : scene().roll<VirtualCamera>())
            if (!first || Scene::createdBefore(*c, *first)) first = static_cast<VirtualCamera*>(c);
        if (first) found_ = first;
    }

    float aspect_ = 16.0f / 9.0f;
    ComponentRef<VirtualCamera> found_;
    bool searched_ = false;
};

}  // namespace engine
