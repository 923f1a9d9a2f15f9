#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// The notification line, as the survivor and the world see it: they post a short message
// without knowing the interface that shows it.
class Notifier {
public:
    virtual void showMessage(const std::string& message) = 0;

    // Shows `message` on the object tagged "notification"; nothing when the scene has none.
    static void post(engine::Scene& scene, const std::string& message) {
        if (engine::GameObject* o = scene.findWithTag("notification"))
            if (auto* n = o->getComponent<Notifier>()) n->showMessage(message);
    }

protected:
    ~Notifier() = default;
};
