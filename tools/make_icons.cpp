// Writes the game's icon at the sizes asked for, for the desktop package and the web app:
//   make_icons OUTPUT_DIR SIZE...      writes OUTPUT_DIR/deadtown-SIZE.png for each SIZE
// Exits with 2 on a usage or file error.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ImageIO.h"
#include "game/content/AppIcon.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_DIR SIZE...   (sizes from 16 to 1024 pixels)\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::fprintf(stderr, "make_icons: '%s' is not a size from 16 to 1024\n", text.c_str());
            return 2;
        }
        sizes.push_back(size);
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (int size : sizes) {
        const std::string path = (dir / ("deadtown-" + std::to_string(size) + ".png")).string();
        std::string error;
        if (!engine::savePng(content::appIcon(size), path, error)) {
            std::fprintf(stderr, "make_icons: %s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
    }
    return 0;
}
