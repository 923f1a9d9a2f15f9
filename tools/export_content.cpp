// Writes the game's generated art and sound to a folder, for looking at and listening to,
// and for the Tiled map editor:
//   sprites/<name>.png      every sprite
//   contact_sheet.png       every sprite on one sheet, labelled
//   mockup.png              a phone-sized mock-up of play, to judge readability
//   tileset.png, tileset.tsj   the level tiles (Tiled tileset; tile property "solid")
//   sounds/<name>.wav       every sound effect and song
// and checks every sound for length, level and silence at its ends. Exits with 1 when a
// check fails, 2 on a usage or file error.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/Wav.h"
#include "engine/render/FontCache.h"
#include "engine/render/ImageIO.h"
#include "game/content/Painter.h"
#include "game/content/ContentTable.h"
#include "game/content/SoundCheck.h"

namespace fs = std::filesystem;
using namespace content;

namespace {


// Bilinear resample, so big sprites shrink into a cell and small ones grow.
engine::Bitmap scaled(const engine::Bitmap& src, float scale) {
    // Rounding can take a small side to 0, so each side is kept at 1 pixel or more: 3 pixels at
    // scale 0.1 round to 0 and become 1.
    const int w = std::max(1, static_cast<int>(std::lround(src.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(src.height * scale)));
    engine::Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Output pixels map to the source by their centres, which is what the two halves are
            // for. At scale 2, output column 1 samples 1.5 / 2 - 0.5 = 0.25, while column 0 gives
            // -0.25 and is clamped to 0. As the clamp leaves nothing negative, the casts below
            // round down.
            const float sx = std::clamp((x + 0.5f) / scale - 0.5f, 0.0f, src.width - 1.0f);
            const float sy = std::clamp((y + 0.5f) / scale - 0.5f, 0.0f, src.height - 1.0f);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            // In the last column or row there is no next pixel to blend with, so the neighbour
            // falls back to the pixel itself instead of reading past the edge.
            const int x1 = std::min(x0 + 1, src.width - 1), y1 = std::min(y0 + 1, src.height - 1);
            const float fx = sx - x0, fy = sy - y0;
            // The four channels, alpha included, are blended alike: along x on the upper and lower
            // rows, then between those two along y. The weights stay from 0 to 1, so the result
            // lies between the source bytes and fits in a byte.
            for (int k = 0; k < 4; ++k) {
                const float a = src.at(x0, y0)[k] + (src.at(x1, y0)[k] - src.at(x0, y0)[k]) * fx;
                const float b = src.at(x0, y1)[k] + (src.at(x1, y1)[k] - src.at(x0, y1)[k]) * fx;
                out.at(x, y)[k] = static_cast<uint8_t>(std::lround(a + (b - a) * fy));
            }
        }
    return out;
}

// The game's multiplying tint, for previews of the tinted zombies.
engine::Bitmap tinted(engine::Bitmap img, float r, float g, float b) {
    // The image came in by value, so the caller's copy keeps its colours. Steps of 4 leave the
    // alpha byte alone. Factors must be from 0 to 1 for the products to fit a byte; (0, 1, 0)
    // turns the pixel (200, 180, 90) into (0, 180, 0).
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = static_cast<uint8_t>(img.pixels[i] * r);
        img.pixels[i + 1] = static_cast<uint8_t>(img.pixels[i + 1] * g);
        img.pixels[i + 2] = static_cast<uint8_t>(img.pixels[i + 2] * b);
    }
    return img;
}

// Centres the text on cx with its top edge at y. Text that cannot be rendered or converted is left
// out, and the caller is not told.
void drawText(Painter& c, TTF_Font* font, const std::string& text, int cx, int y) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{235, 235, 235, 255});
    if (!s) return;
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, the four-byte layout the
    // row copy below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The first surface is released before the conversion is checked, so the early return below
    // has nothing left to free.
    SDL_FreeSurface(s);
    if (!rgba) return;
    engine::Bitmap img(rgba->w, rgba->h);
    // Copied row by row because a surface's pitch may be larger than its width times 4.
    for (int row = 0; row < rgba->h; ++row)
        std::copy_n(static_cast<uint8_t*>(rgba->pixels) + row * rgba->pitch, rgba->w * 4, img.at(0, row));
    SDL_FreeSurface(rgba);
    c.draw(img, cx - img.width / 2, y);
}

// Writes the tileset description as JSON by hand; the sheet is used for its size alone. Names go
// in as they stand, so a tile name must hold no quote or backslash. Returns false if the file
// cannot be opened or the stream has failed by the end.
bool writeTsj(const fs::path& path, const engine::Bitmap& sheet) {
    std::ofstream out(path);
    if (!out) return false;
    const auto& tiles = tileTable();
    out << "{\n  \"type\": \"tileset\",\n  \"name\": \"deadtown\",\n  \"image\": \"tileset.png\",\n"
        << "  \"imagewidth\": " << sheet.width << ",\n  \"imageheight\": " << sheet.height << ",\n"
        << "  \"tilewidth\": " << kTileSize << ",\n  \"tileheight\": " << kTileSize << ",\n"
        << "  \"columns\": " << kTilesetColumns << ",\n  \"tilecount\": " << tiles.size() << ",\n"
        << "  \"margin\": 0,\n  \"spacing\": 0,\n  \"tiles\": [\n";
    // A tile's id is its index in tileTable(), so reordering that table renumbers the tiles. The
    // comma is left off after the last entry, as JSON requires.
    for (size_t i = 0; i < tiles.size(); ++i) {
        out << "    {\"id\": " << i << ", \"type\": \"" << tiles[i].name << "\", \"properties\": [{\"name\": \"solid\", "
            << "\"type\": \"bool\", \"value\": " << (tiles[i].solid ? "true" : "false") << "}]}"
            << (i + 1 < tiles.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return static_cast<bool>(out);
}

// Rotated copy (degrees, counter-clockwise on screen) about the centre, for the mock-up.
engine::Bitmap rotated(const engine::Bitmap& src, float degrees) {
    // The angle is negated because y grows downwards here: at 90 degrees, what pointed right in
    // the source points up in the result.
    const float a = -degrees * 3.14159265f / 180, c = std::cos(a), sn = std::sin(a);
    // The output is a square as wide as the source's diagonal, so no angle cuts off a corner: a 30
    // x 40 source gives 50 x 50.
    const int size = static_cast<int>(std::ceil(std::hypot(src.width, src.height)));
    engine::Bitmap out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Works backwards, from each output pixel to the source pixel it shows, so the turned
            // image has no holes. Offsets are taken from the centre of the square.
            const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            // Rounds down rather than towards zero: -0.3 becomes -1 and is rejected below, where a
            // plain cast would make it 0 and smear the edge column outwards.
            const int sx = static_cast<int>(std::floor(c * dx + sn * dy + src.width / 2.0f));
            const int sy = static_cast<int>(std::floor(-sn * dx + c * dy + src.height / 2.0f));
            if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
            std::copy_n(src.at(sx, sy), 4, out.at(x, y));
        }
    return out;
}

// A phone-sized (960 x 540) mock-up of play: tiles, bodies and the interface at game scale,
// to judge what reads at a glance.
engine::Bitmap mockup() {
    Painter c(960, 540);
    // Places an image by its centre, turned first and scaled after. With angle 0 and scale 1
    // neither resampling runs, so the pixels are drawn unchanged. Later calls paint over earlier
    // ones, which makes the order of the calls below the stacking order.
    auto put = [&](const engine::Bitmap& img, float cx, float cy, float angle = 0, float scale = 1) {
        engine::Bitmap shown = angle != 0 ? rotated(img, angle) : img;
        if (scale != 1) shown = scaled(shown, scale);
        c.draw(shown, static_cast<int>(cx - shown.width / 2.0f), static_cast<int>(cy - shown.height / 2.0f));
    };
    auto sprite = [](const char* name) { return makeSprite(name); };
    // Made once here, since the loop below draws 135 tiles from these few images.
    const engine::Bitmap floorA = sprite("tile_floor_asphalt"), floorL = sprite("tile_floor_asphalt_line"),
                        side = sprite("tile_floor_sidewalk"), brick = sprite("tile_wall_brick"),
                        metal = sprite("tile_wall_metal"), barrier = sprite("tile_wall_barrier"), dark = sprite("dark_wall");
    for (int ty = 0; ty < 9; ++ty)
        for (int tx = 0; tx < 15; ++tx) {
            // The row picks the floor, then each later test overrides the ones before it. Tile (0,
            // 4) starts as the lined asphalt and ends as brick; tile (0, 7) stays sidewalk,
            // because the left wall stops above row 7.
            const engine::Bitmap* t = ty == 4 ? &floorL : (ty >= 7 ? &side : &floorA);
            if (ty == 0 || (tx == 0 && ty < 7)) t = &brick;
            if (tx == 9 && ty >= 1 && ty <= 3) t = &metal;
            if (ty == 6 && tx >= 3 && tx <= 5) t = &barrier;
            if (tx >= 13 && ty >= 1 && ty <= 3) t = &dark;
            c.draw(*t, tx * kTileSize, ty * kTileSize);
        }
    // Ground marks come first so that the bodies and items that follow lie over them.
    put(sprite("finish_zone"), 800, 400);
    put(sprite("blood_1"), 560, 300);
    put(sprite("scorch"), 200, 120);
    put(sprite("zombie_dead"), 640, 120, 30);
    put(sprite("crate"), 120, 200);
    put(sprite("fuel_can"), 700, 200);
    put(sprite("fuel_can_burnt"), 250, 120);
    put(sprite("pickup_money"), 330, 300);
    put(sprite("pickup_restore_hp"), 380, 360);
    put(sprite("pickup_restore_ammo"), 260, 360);
    put(sprite("pickup_snow"), 430, 420);
    put(sprite("pickup_bomb_item"), 500, 470);
    put(sprite("key"), 150, 300);
    put(sprite("survivor_rifle_shoot"), 440, 290, 15);
    put(sprite("bullet"), 520, 268, 15);
    put(sprite("grenade"), 480, 200, 40);
    // The green and red zombies need the tint to show their colour in play; the white one below is
    // drawn as it is.
    put(tinted(sprite("zombie_green_walk_1"), 0, 1, 0), 600, 240, 200);
    put(sprite("zombie_white_attack_1"), 540, 360, 160);
    put(tinted(sprite("zombie_red_walk_2"), 1, 0, 0), 680, 330, 190);
    put(sprite("boss_walk_0"), 820, 170, 200);
    put(sprite("explosion_2"), 300, 200);
    // interface
    put(sprite("ui_joystick_base"), 110, 430, 0, 0.8f);
    put(sprite("ui_joystick_handle"), 125, 420, 0, 0.8f);
    // Each button is drawn before its icon, and both share a centre.
    put(sprite("ui_button_round"), 880, 460, 0, 0.8f);
    put(sprite("icon_fire"), 880, 460, 0, 0.8f);
    put(sprite("ui_button_round"), 790, 490, 0, 0.6f);
    put(sprite("icon_grenade"), 790, 490, 0, 0.55f);
    put(sprite("ui_button_round"), 880, 370, 0, 0.6f);
    put(sprite("icon_gun_change"), 880, 370, 0, 0.55f);
    put(sprite("icon_heart"), 30, 28, 0, 0.5f);
    put(sprite("ui_bar_back"), 120, 28, 0, 0.5f);
    put(sprite("ui_bar_fill"), 110, 28, 0, 0.42f);
    put(sprite("icon_coin"), 230, 28, 0, 0.5f);
    put(sprite("icon_grenade"), 290, 28, 0, 0.5f);
    put(sprite("icon_skull"), 350, 28, 0, 0.5f);
    put(sprite("icon_pause"), 930, 28, 0, 0.6f);
    return c.take();
}

// Returns the exit code, so main can end with `return usage()`. Asking for --help takes the same
// way out and so also exits with 2.
int usage() {
    std::fprintf(stderr, "usage: export_content OUTPUT_DIR [--font FILE.ttf]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, fontPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A --font with no value after it fails this test and is reported as an unknown flag
        // further down.
        if (a == "--font" && i + 1 < argc) {
            fontPath = argv[++i];
        } else if (a == "--help" || a == "-h") {
            return usage();
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "export_content: unknown flag %s\n", a.c_str());
            return usage();
        } else if (outDir.empty()) {
            // The first plain argument is the folder; a second one ends in the usage message.
            outDir = a;
        } else {
            return usage();
        }
    }
    if (outDir.empty()) return usage();
    const fs::path root(outDir);
    std::error_code ec;
    // Folders that already exist are no error, so a second run can write into the same place. The
    // root itself is made on the way, as the parent.
    fs::create_directories(root / "sprites", ec);
    fs::create_directories(root / "sounds", ec);
    if (ec) {
        std::fprintf(stderr, "export_content: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 2;
    }
    // No SDL subsystem is asked for, so this needs no display or sound device; SDL_ttf is here for
    // the sheet's labels.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "export_content: cannot start SDL: %s\n", SDL_GetError());
        return 2;
    }
    if (fontPath.empty()) {
        // Without --font the labels use the sans font that FontCache finds, which reports failure
        // by throwing.
        try {
            fontPath = engine::FontCache::findFont(engine::FontCache::kSans);
        } catch (const engine::FontError& e) {
            std::fprintf(stderr, "export_content: %s\n", e.what());
            return 2;
        }
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 10);
    if (!font) {
        std::fprintf(stderr, "export_content: cannot open the font %s: %s\n", fontPath.c_str(), TTF_GetError());
        return 2;
    }
    std::string error;

    // Sprites, and the sheet that shows them all.
    struct Cell {
        std::string label;
        engine::Bitmap image;
    };
    // Cells are gathered first because the sheet's height depends on how many there are.
    std::vector<Cell> cells;
    for (const SpriteDef& d : spriteTable()) {
        engine::Bitmap img = d.make();
        if (!engine::savePng(img, (root / "sprites" / (d.name + ".png")).string(), error)) {
            std::fprintf(stderr, "export_content: %s\n", error.c_str());
            return 2;
        }
        // Tinted previews are added just ahead of their plain sprite. They must be made before the
        // move below, which empties img.
        if (d.name == "zombie_green_walk_0") cells.push_back({"zombie_green (tinted)", tinted(img, 0, 1, 0)});
        if (d.name == "zombie_red_walk_0") cells.push_back({"zombie_red (tinted)", tinted(img, 1, 0, 0)});
        cells.push_back({d.name, std::move(img)});
    }
    // Of the 152 pixels of a cell's height, 4 are a gap, 128 hold the image, and the label starts
    // at 134, which leaves it 18.
    constexpr int kCols = 12, kCellW = 160, kCellH = 152, kBox = 128;
    // Division rounded up, so a part-filled last row still counts: 25 cells give 36 / 12 = 3 rows.
    const int rows = static_cast<int>((cells.size() + kCols - 1) / kCols);
    Painter sheet(kCols * kCellW, rows * kCellH);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int x0 = static_cast<int>(i % kCols) * kCellW, y0 = static_cast<int>(i / kCols) * kCellH;
        // Column plus row gives a chequerboard. The index alone would give stripes, as 12 columns
        // is an even number: cells 0 and 12 are both even yet sit one above the other.
        const bool odd = ((i % kCols) + (i / kCols)) % 2 == 1;
        sheet.fill(shape::box(x0 + kCellW / 2.0f, y0 + kCellH / 2.0f, kCellW / 2.0f, kCellH / 2.0f),
                   odd ? hex(0x55585E) : hex(0x62656B));
        const engine::Bitmap& img = cells[i].image;
        // Fits the image inside the box with its proportions kept, and enlarges it at most twice:
        // 256 x 128 gets 0.5, while 32 x 32 could take 4 but gets 2.
        const float scale = std::min({static_cast<float>(kBox) / img.width, static_cast<float>(kBox) / img.height, 2.0f});
        const engine::Bitmap shown = scale == 1.0f ? img : scaled(img, scale);
        sheet.draw(shown, x0 + (kCellW - shown.width) / 2, y0 + 4 + (kBox - shown.height) / 2);
        drawText(sheet, font, cells[i].label, x0 + kCellW / 2, y0 + kBox + 6);
    }
    if (!engine::savePng(sheet.image(), (root / "contact_sheet.png").string(), error)) {
        std::fprintf(stderr, "export_content: %s\n", error.c_str());
        return 2;
    }

    if (!engine::savePng(mockup(), (root / "mockup.png").string(), error)) {
        std::fprintf(stderr, "export_content: %s\n", error.c_str());
        return 2;
    }

    // Kept in a variable because the description written below takes its image size from this same
    // bitmap.
    const engine::Bitmap tileset = makeTileset();
    if (!engine::savePng(tileset, (root / "tileset.png").string(), error)) {
        std::fprintf(stderr, "export_content: %s\n", error.c_str());
        return 2;
    }
    if (!writeTsj(root / "tileset.tsj", tileset)) {
        std::fprintf(stderr, "export_content: cannot write %s\n", (root / "tileset.tsj").string().c_str());
        return 2;
    }
    std::printf("%zu sprites, contact sheet %dx%d, tileset %dx%d (%zu tiles)\n", spriteTable().size(),
                sheet.width(), sheet.height(), tileset.width, tileset.height, tileTable().size());

    // Sounds, each written and checked.
    int failed = 0;
    // These widths match the row format below; the onset's 7 are 5 digits and the letters "ms".
    std::printf("%-22s %7s %8s %8s %8s %8s %7s %6s\n", "sound", "seconds", "peak dB", "rms dB", "start dB", "end dB",
                "onset", "seam");
    for (const SoundDef& d : soundTable()) {
        const engine::AudioClip clip = makeSound(d.name);
        // Written before it is checked, so a sound that fails can still be listened to.
        if (!engine::writeWav((root / "sounds" / (d.name + ".wav")).string(), clip, error)) {
            std::fprintf(stderr, "export_content: %s\n", error.c_str());
            return 2;
        }
        // These figures are for the printed row; whether the sound passes is decided by checkClip,
        // which is also told if it is a song.
        const ClipStats s = measure(clip);
        std::printf("%-22s %7.3f %8.1f %8.1f %8.1f %8.1f %5.0fms %6.3f\n", d.name.c_str(), s.seconds, s.peakDb, s.rmsDb,
                    s.startDb, s.endDb, s.onsetMs, s.seamJump);
        // A failed check does not stop the run, so one pass lists the problems of the whole table.
        // The count is of problems, and one sound can add several.
        for (const std::string& p : checkClip(clip, d.song)) {
            std::printf("  FAIL %s: %s\n", d.name.c_str(), p.c_str());
            ++failed;
        }
    }
    std::printf("%zu sounds written; %d problem(s)\n", soundTable().size(), failed);
    // The font has to be closed while SDL_ttf is still running, hence before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return failed ? 1 : 0;
}
