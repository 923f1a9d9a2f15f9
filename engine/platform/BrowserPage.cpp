#include "engine/platform/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

// Copies the in-memory files back to IndexedDB. A copy asked for while one is under way is
// run once that one is done, so no write is left behind and no two copies overlap.
EM_JS(void, copyFilesToBrowserStorage, (), {
    if (Module.storeCopyBusy) {
        Module.storeCopyAgain = true;
        return;
    }
    Module.storeCopyBusy = true;
    FS.syncfs(false, function done(err) {
        if (err) console.error("deadtown: cannot save progress in the browser's storage: " + err);
        if (Module.storeCopyAgain) {
            Module.storeCopyAgain = false;
            FS.syncfs(false, done);
            return;
        }
        Module.storeCopyBusy = false;
        Module.storeCopies = (Module.storeCopies || 0) + 1;
    });
});

class BrowserPrefStore final : public PrefStore {
public:
    explicit BrowserPrefStore(std::unique_ptr<PrefStore> inner) : inner_(std::move(inner)) {}
    bool hasKey(const std::string& key) const override { return inner_->hasKey(key); }
    int32_t getInt(const std::string& key, int32_t defaultValue) const override {
        return inner_->getInt(key, defaultValue);
    }
    void setInt(const std::string& key, int32_t value) override {
        inner_->setInt(key, value);
        copyFilesToBrowserStorage();
    }
    std::map<std::string, int32_t> all() const override { return inner_->all(); }
    std::string location() const override { return inner_->location(); }

private:
    std::unique_ptr<PrefStore> inner_;
};

Engine* attached = nullptr;

void appendQuoted(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

}  // namespace

std::unique_ptr<PrefStore> keepStoreInBrowser(std::unique_ptr<PrefStore> store) {
    return std::make_unique<BrowserPrefStore>(std::move(store));
}

void attachBrowserPage(Engine& engine) { attached = &engine; }

}  // namespace engine

// The running scene as JSON: its index, the frame count, every active object that has a tag
// or a place on the interface, with its world position and (on the interface) its rectangle
// on screen in output pixels ("widget" when a press there reaches a widget that takes it now:
// a button, a slider, a joystick), the text of every active label, and the preference store.
// Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_debug_state() {
    static std::string out;
    out = "{";
    engine::Engine* e = engine::attached;
    if (e && e->hasScene()) {
        engine::Scene& scene = e->scene();
        out += "\"scene\":" + std::to_string(scene.index());
        out += ",\"frame\":" + std::to_string(e->time().frameCount());
        out += ",\"objects\":[";
        bool first = true;
        char num[160];
        for (auto& o : scene.objects()) {
            if (o->isDestroyed() || !o->activeInHierarchy()) continue;
            auto* rt = o->getComponent<engine::ui::RectTransform>();
            if (o->tag().empty() && !rt) continue;
            if (!first) out += ',';
            first = false;
            out += "{\"name\":";
            engine::appendQuoted(out, o->name());
            out += ",\"tag\":";
            engine::appendQuoted(out, o->tag());
            std::snprintf(num, sizeof num, ",\"x\":%.4f,\"y\":%.4f", o->position().x, o->position().y);
            out += num;
            if (rt) {
                engine::ui::Rect r = rt->screenRect();
                std::snprintf(num, sizeof num, ",\"rect\":[%.1f,%.1f,%.1f,%.1f]", r.x, r.y, r.w, r.h);
                out += num;
                auto* widget = o->getComponent<engine::ui::Selectable>();
                if (widget && widget->enabled() && widget->isInteractable()) out += ",\"widget\":true";
            }
            out += '}';
        }
        out += "],\"texts\":[";
        first = true;
        for (auto& o : scene.objects()) {
            if (o->isDestroyed() || !o->activeInHierarchy()) continue;
            auto* text = o->getComponent<engine::ui::Text>();
            if (!text || !text->enabled()) continue;
            if (!first) out += ',';
            first = false;
            engine::appendQuoted(out, text->text);
        }
        out += "],\"prefs\":{";
        first = true;
        for (auto& [key, value] : e->prefs().all()) {
            if (!first) out += ',';
            first = false;
            engine::appendQuoted(out, key);
            out += ':' + std::to_string(value);
        }
        out += "}";
    }
    out += "}";
    return out.c_str();
}

// Writes a value to the preference store the way the game does, for tests of the store.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_debug_set_pref(const char* key, int value) {
    if (engine::attached && key) engine::attached->prefs().setInt(key, value);
}

#else

std::unique_ptr<PrefStore> keepStoreInBrowser(std::unique_ptr<PrefStore> store) { return store; }

void attachBrowserPage(Engine&) {}

}  // namespace engine

#endif
