#pragma once

// Only the sanitizer build does anything here: after the window and its renderer are open,
// every library then loaded stays loaded, so the leak check names the system library a leak
// comes from and its suppressions (in LeakChecks.cpp) can match it.
void keepSystemLibrariesLoaded();
