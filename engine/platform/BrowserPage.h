#pragma once

#include <memory>

#include "engine/prefs/PrefStore.h"

namespace engine {

class Engine;

// What the engine does differently when it runs in a web page (Emscripten); on other
// platforms these do nothing.
//
// The page mounts the browser's IndexedDB at the data directory before main runs and loads
// what it held. Files written there live in memory until they are copied back to IndexedDB,
// so the store has to be copied back after every write, or a closed tab loses it.

// Wraps a store so that every value written is copied back to the browser's storage once the
// store has committed it. Elsewhere returns `store` as it is.
std::unique_ptr<PrefStore> keepStoreInBrowser(std::unique_ptr<PrefStore> store);

// Lets the page's scripts read the running engine's state (engine_debug_state()) for tests
// and debugging. Called by the window platform while `engine` lives.
void attachBrowserPage(Engine& engine);

}  // namespace engine
