/*
 * Turns names into the game's pictures and sounds. The tables pair a name with a maker and are
 * filled once, on first use; lookups search them from the front. Library keeps what has been made:
 * prepare starts images on helper threads, image collects such a result or draws on the spot, and
 * sprite wraps the image in a texture. Long sounds are handed out as clips whose samples follow
 * later. The hash functions reduce an image or a clip to one number for comparison.
 */
#include "game/content/ContentTable.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <future>
#include <system_error>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif
#include <cstdio>
#include <cstdlib>

#include "game/content/Painter.h"
#include "game/content/Generators.h"
#include "game/content/Synth.h"

namespace content {

namespace {

// addTiles gets both lists because makeTileset finds a tile's picture by its name among the
// sprites.
struct Tables {
    std::vector<SpriteDef> sprites;
    std::vector<SoundDef> sounds;
    std::vector<TileDef> tiles;
    Tables() {
        detail::addSprites(sprites);
        detail::addTiles(sprites, tiles);
        detail::addInterface(sprites);
        detail::addMenuArt(sprites);
        detail::addSounds(sounds);
        detail::addSongs(sounds);
    }
};

// Adds the time from its making to its end to a running total.
class Stopwatch {
public:
    explicit Stopwatch(double& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    // Adding in the destructor means the time is counted however the scope is left. total_ is a
    // reference, so the total must outlive the watch.
    ~Stopwatch() { total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    double& total_;
    std::chrono::steady_clock::time_point start_;
};

// The language makes the first call build a local static exactly once even when threads race for
// it, which matters because helper threads reach the tables through makeSprite.
const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

const std::vector<SpriteDef>& spriteTable() { return tables().sprites; }
const std::vector<SoundDef>& soundTable() { return tables().sounds; }
const std::vector<TileDef>& tileTable() { return tables().tiles; }

// The pointer leads into a table that does not change once built, so it stays good after the call.
// Null means the name is unknown.
const SpriteDef* findSprite(const std::string& name) {
    for (auto& d : spriteTable())
        if (d.name == name) return &d;
    return nullptr;
}

const SoundDef* findSound(const std::string& name) {
    for (auto& d : soundTable())
        if (d.name == name) return &d;
    return nullptr;
}

// Counts up from 0 and stops at the first gap: with walk_0, walk_1 and walk_3 in the table, "walk"
// gives the first two. Without a frame 0 the list is empty.
std::vector<std::string> animationFrames(const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 0;; ++i) {
        std::string n = prefix + "_" + std::to_string(i);
        if (!findSprite(n)) break;
        out.push_back(std::move(n));
    }
    return out;
}

std::vector<std::string> songNames() {
    std::vector<std::string> out;
    for (auto& d : soundTable())
        if (d.song) out.push_back(d.name);
    return out;
}

std::vector<std::string> interfaceArt() {
    std::vector<std::string> out;
    for (auto& d : spriteTable())
        for (const char* prefix : {"menu_", "ui_", "icon_"})
            if (d.name.rfind(prefix, 0) == 0) out.push_back(d.name);
    // The backdrop fills the title screen: the longest to make goes first.
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        // True just when a is the backdrop and b is not, so with a stable sort the other names
        // keep their table order.
        return (a == "menu_backdrop") > (b == "menu_backdrop");
    });
    return out;
}

// An unknown name ends the program with a message, so callers that may hold one must ask
// findSprite first, as prepare does.
engine::Bitmap makeSprite(const std::string& name) {
    const SpriteDef* d = findSprite(name);
    if (!d) {
        std::fprintf(stderr, "content: no sprite is named \"%s\"\n", name.c_str());
        std::abort();
    }
    return d->make();
}

engine::AudioClip makeSound(const std::string& name) {
    const SoundDef* d = findSound(name);
    if (!d) {
        std::fprintf(stderr, "content: no sound is named \"%s\"\n", name.c_str());
        std::abort();
    }
    engine::AudioClip c = d->make();
    // The clip takes its name from the table, whatever the maker put there.
    c.name = name;
    return c;
}

engine::Bitmap makeTileset() {
    const auto& tiles = tileTable();
    // Rounds up so that a partly filled last row still gets its place: if there were 8 columns, 17
    // tiles would need (17 + 7) / 8 = 3 rows.
    const int rows = static_cast<int>((tiles.size() + kTilesetColumns - 1) / kTilesetColumns);
    Painter sheet(kTilesetColumns * kTileSize, rows * kTileSize);
    for (size_t i = 0; i < tiles.size(); ++i) {
        engine::Bitmap tile = makeSprite(tiles[i].name);
        // Table order decides the place in the sheet: the remainder of the index gives the column
        // and the quotient the row. Reordering the table therefore moves tiles.
        const int x = static_cast<int>(i % kTilesetColumns) * kTileSize;
        const int y = static_cast<int>(i / kTilesetColumns) * kTileSize;
        // Copied, not blended: a tile's own pixels go into the sheet unchanged.
        for (int ty = 0; ty < kTileSize && ty < tile.height; ++ty)
            for (int tx = 0; tx < kTileSize && tx < tile.width; ++tx)
                for (int k = 0; k < 4; ++k) sheet.image().at(x + tx, y + ty)[k] = tile.at(tx, ty)[k];
    }
    return sheet.take();
}

// The tables are made before the library, so they outlive it and the helpers it waits for.
Library::Library() { (void)tables(); }

Library::~Library() {
    // Raised before the members go, since the future of a std::async task waits in its destructor
    // for the task to end. The image helpers do not look at this flag: join waits until they have
    // finished their shares, and a thread left unjoined would terminate the program.
    stopSongs_->store(true);
    for (std::thread& t : helpers_) t.join();
}

void Library::prepare(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::promise<engine::Bitmap>>> work;
    for (const std::string& name : names) {
        // Skips images already made or promised, and unknown names, on which makeSprite would
        // abort. A name given twice is caught as well, because its first turn has put it in
        // early_.
        if (images_.count(name) || early_.count(name) || !findSprite(name)) continue;
        work.emplace_back(name, std::promise<engine::Bitmap>());
        // The future is taken before the promise moves into a share; moving a promise leaves its
        // future connected.
        early_.emplace(name, work.back().second.get_future());
    }
    if (work.empty()) return;
    // A few helpers share the list, in its order: what is asked for first is ready first.
    size_t count = 1;
#ifndef __EMSCRIPTEN__
    // Half the hardware threads, held between 1 and 3: 4 threads give 2 helpers, 16 give 3, and an
    // unknown count, reported as 0, gives 1.
    count = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 3);
#endif
    count = std::min(count, work.size());
    std::vector<std::vector<std::pair<std::string, std::promise<engine::Bitmap>>>> shares(count);
    // Dealt out in turn: with three shares, names 0, 3 and 6 go to the first and 1, 4 and 7 to the
    // second, so early names lead every share.
    for (size_t i = 0; i < work.size(); ++i) shares[i % count].push_back(std::move(work[i]));
    for (auto& share : shares) {
        auto job = [share = std::make_shared<decltype(work)>(std::move(share))] {
            for (auto& [name, done] : *share) done.set_value(makeSprite(name));
        };
#ifndef __EMSCRIPTEN__
        try {
            helpers_.emplace_back(std::move(job));
            continue;
        } catch (const std::system_error&) {
            // No thread to be had: made here and now.
        }
#endif
        job();
    }
}

// A promised image is waited for if its helper is not done yet, and that wait counts into
// secondsMaking_. The future gives its value once, so its entry is erased as the image moves into
// images_.
const engine::Bitmap& Library::image(const std::string& name) {
    auto it = images_.find(name);
    if (it == images_.end()) {
        Stopwatch watch(secondsMaking_);
        if (auto early = early_.find(name); early != early_.end()) {
            it = images_.emplace(name, early->second.get()).first;
            early_.erase(early);
        } else {
            it = images_.emplace(name, makeSprite(name)).first;
        }
    }
    return it->second;
}

// engine::makeSprite wraps a texture, while the makeSprite of this namespace draws a picture. The
// fallback scale does not rescue an unknown name, as image aborts on it.
engine::SpritePtr Library::sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        const SpriteDef* d = findSprite(name);
        const float ppu = d ? d->pixelsPerUnit : kPixelsPerUnit;
        it = sprites_.emplace(name, engine::makeSprite(engine::makeTexture(image(name), name), ppu)).first;
    }
    return it->second;
}

const engine::Tileset& Library::tileset() {
    // An empty texture marks the set as not made yet, so later calls return at once.
    if (!tileset_.texture) {
        Stopwatch watch(secondsMaking_);
        tileset_.texture = engine::makeTexture(makeTileset(), "tileset", /*smooth=*/false);
        tileset_.tileWidth = kTileSize;
        tileset_.tileHeight = kTileSize;
    }
    return tileset_;
}

namespace {

// The samples of a sound made later, as promised: as long as the table says.
std::vector<int16_t> makeSamples(const std::string& name, size_t frames) {
    engine::AudioClip c = makeSound(name);
    // The length was announced before the samples existed, so it has to match exactly. Where
    // assert is compiled out, frames would be unused without the cast below.
    assert(c.sampleRate == engine::AudioClip::kDefaultSampleRate && c.samples.size() == frames);
    (void)frames;
    return std::move(c.samples);
}

#ifndef __EMSCRIPTEN__
// A helper thread gives way to the game's own (the first frames are drawn meanwhile).
void yieldToTheGame() {
#ifdef __linux__
    // Given a thread's id, Linux changes that thread alone; a higher number means a lower
    // priority. Elsewhere the helper keeps the priority it started with.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}
#endif

std::shared_future<std::vector<int16_t>> makeLater(const std::string& name, size_t frames, bool inBackground,
                                                   std::shared_ptr<std::atomic<bool>> stop) {
#ifndef __EMSCRIPTEN__
    // A page has no threads to spare: there it is always made when first heard.
    if (inBackground) {
        try {
            // The task holds the flag by shared pointer, so the flag lives as long as the task
            // that watches it.
            return std::async(std::launch::async, [name, frames, stop] {
                       yieldToTheGame();
                       stopSynthWhen(stop.get());
                       return makeSamples(name, frames);
                   })
                .share();
        } catch (const std::system_error&) {
            // No thread to be had: made when first heard instead.
        }
    }
#else
    (void)inBackground;
    (void)stop;
#endif
    // A deferred task runs in the thread that first asks for the result, and that thread waits for
    // the whole sound.
    return std::async(std::launch::deferred, [name, frames] { return makeSamples(name, frames); }).share();
}

}  // namespace

engine::AudioClipPtr Library::sound(const std::string& name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        Stopwatch watch(secondsMaking_);
        const SoundDef* d = findSound(name);
        // A table entry with a length gives a clip at once, its frame count known and its samples
        // still to come. Other sounds are made here in full, and an unknown name aborts in
        // makeSound.
        if (d && d->frames > 0) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = name;
            clip->laterFrames = d->frames;
            clip->later = makeLater(name, d->frames, songsInBackground_, stopSongs_);
            it = sounds_.emplace(name, std::move(clip)).first;
        } else {
            it = sounds_.emplace(name, std::make_shared<engine::AudioClip>(makeSound(name))).first;
        }
    }
    return it->second;
}

Library& Library::shared() {
    static Library library;
    return library;
}

// Xor before multiply makes the order of the bytes count. Passing an earlier result as h continues
// that hash over further data.
uint64_t hashBytes(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t hashImage(const engine::Bitmap& image) {
    // The size goes in first, so a 2 by 8 and a 4 by 4 image with the same pixel bytes are not
    // hashed from the same input.
    uint64_t h = hashBytes(&image.width, sizeof image.width);
    h = hashBytes(&image.height, sizeof image.height, h);
    return hashBytes(image.pixels.data(), image.pixels.size(), h);
}

uint64_t hashClip(const engine::AudioClip& clip) {
    // The sample rate is hashed with the samples; the clip's name is not.
    uint64_t h = hashBytes(&clip.sampleRate, sizeof clip.sampleRate);
    return hashBytes(clip.samples.data(), clip.samples.size() * sizeof(int16_t), h);
}

}  // namespace content
