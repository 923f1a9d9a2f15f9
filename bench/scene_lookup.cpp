// What finding the main camera and the drawables costs a frame in a scene of many objects:
// the survivor's facing asks for the camera every physics step and the drawing twice a
// frame; the drawing then gathers and sorts every drawable. One line per figure.
//
//   scene_lookup            all figures
//   scene_lookup --quick    fewer frames, for a smoke run
#include <algorithm>
#include <vector>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// The lookups as a walk of the whole scene would do them, for the ratio.
Camera* scanForCamera(const Scene& scene) {
    Camera* first = nullptr;
    for (auto& o : scene.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (Camera* c : o->getComponents<Camera>()) {
            if (!c->enabled()) continue;
            if (o->compareTag(Camera::kMainTag)) return c;
            if (!first) first = c;
        }
    }
    return first;
}
size_t scanForDrawables(Engine& engine) {
    std::vector<Drawable*> list;
    engine.forEachActiveComponent([&](Component& c) {
        if (auto* d = dynamic_cast<Drawable*>(&c)) list.push_back(d);
    });
    std::stable_sort(list.begin(), list.end(), [](const Drawable* a, const Drawable* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    });
    return list.size();
}

// Microseconds a frame for the lookups of one frame at 60 frames a second, by the scene's
// rolls (or by a walk of the whole scene).
double lookupFrame(int objects, int frames, bool scan) {
    Engine engine;
    Renderer renderer(nullptr);
    renderer.install(engine);
    engine.scenes().add(0, [objects](Scene& s) {
        for (int i = 0; i < objects; ++i) {
            GameObject& o = s.createObject("thing");
            o.setPosition({static_cast<float>(i % 50), static_cast<float>(i / 50)});
            o.addComponent<SpriteRenderer>().sortingOrder = i % 7;
        }
        GameObject& cam = s.createObject("Main Camera");
        cam.setTag(Camera::kMainTag);
        cam.addComponent<Camera>();
    });
    engine.loadSceneNow(0);
    engine.frame(1.0 / 60.0);  // every component started, as in play
    size_t seen = 0;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        auto t0 = Clock::now();
        for (int f = 0; f < frames; ++f) {
            for (int k = 0; k < 3; ++k)
                seen += (scan ? scanForCamera(engine.scene()) : Camera::main(engine.scene())) != nullptr;
            seen += scan ? scanForDrawables(engine) : renderer.drawOrder().size();
        }
        best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / frames);
    }
    if (seen != static_cast<size_t>(frames) * 5 * (3 + objects)) std::printf("(not everything was found)\n");
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    for (int n : {200, 2000}) {
        const double roll = lookupFrame(n, quick ? 20 : 200, false);
        const double scan = lookupFrame(n, quick ? 20 : 200, true);
        std::printf("lookup camera+drawables N=%d: %.2f us/frame\n", n, roll);
        std::printf("lookup by scene walk N=%d: %.2f us/frame\n", n, scan);
        std::printf("lookup ratio walk/roll N=%d: %.1f\n", n, scan / roll);
        std::fflush(stdout);
    }
    return 0;
}
