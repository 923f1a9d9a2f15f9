#include "app/LeakChecks.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

// The leak check of the sanitizer build ignores the one block the system's D-Bus library
// (opened by SDL for the screen saver and input methods) keeps for the whole run and never
// frees. Matched by library, so nothing of the game's is hidden. (What Mesa's software GL
// and its LLVM keep is no leak once their libraries stay loaded: see below.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

void keepSystemLibrariesLoaded() {
    // A library unloaded before the leak check (Mesa drops its driver, and LLVM with it, as
    // the renderer closes) leaves its leaks under "unknown module", which no suppression can
    // name: every library loaded so far stays until the process ends.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void keepSystemLibrariesLoaded() {}
#endif
