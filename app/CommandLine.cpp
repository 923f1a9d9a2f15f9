/*
 * Turns the argument list into a CommandLine in one pass from left to right, then checks the
 * combinations that make no sense together. Flags with a value fetch it through two local helpers
 * that also move the index past it, and numbers go on through parseNumber for syntax and range.
 * The first problem fills the error and ends the parse. Combination checks wait until the loop is
 * over, so the order of the flags does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace {

// The whole text must be a number within min and max, both included: "12x" fails because parsing
// stops at the x, and leading spaces or a plus sign are refused too. On failure out keeps its old
// value.
template <class T>
bool parseNumber(const std::string& text, T& out, T min, T max) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return false;
    if (value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

// The defaults quoted here are plain text, so a default changed elsewhere has to be changed here
// by hand.
std::string usageText() {
    return "Usage: deadtown [options]\n"
           "Dead Town, a top-down zombie shooter. With no options it opens a window at the main menu.\n"
           "\n"
           "  --headless          run without a window or sound device (needs --frames or --autoplay)\n"
           "  --scene N           start in scene N instead of the main menu\n"
           "  --map FILE          play FILE (a Tiled .tmj map) as a mission; saving it restarts it\n"
           "  --watch             maps chosen from the maps folder restart when saved, too\n"
           "  --frames N          stop after N frames\n"
           "  --size WxH          window (or headless picture) size in pixels (default 1280x720)\n"
           "  --fps N             frames a second of the headless clock (default 60)\n"
           "  --seed N            seed the random source (default: from the clock)\n"
           "  --data-dir DIR      keep the preference store in DIR\n"
           "                      (default $XDG_DATA_HOME/deadtown or ~/.local/share/deadtown)\n"
           "  --report FILE       write a JSON report of the game state when the run ends\n"
           "  --screenshot FILE   save the last frame as PNG\n"
           "  --record FILE       write each frame's input to FILE\n"
           "  --replay FILE       play input recorded with --record instead of the devices, from the\n"
           "                      recording's seed, start scene and size\n"
           "  --autoplay [BOT]    let the autoplayer play (headless it stops when it is done;\n"
           "                      --frames then only caps the run). BOT: stick (the default, an\n"
           "                      analogue stick), keys (eight directions and the fire key) or\n"
           "                      mouse (keys to walk, the pointer to aim); keys and mouse react\n"
           "                      0.25 s late, aim a few degrees off and see only the screen\n"
           "  --autoplay endless  the autoplayer plays the game, then the endless night until\n"
           "                      its survivor falls (from scene 13, the night at once)\n"
           "  --loops N           with --autoplay: play the whole game N times, a new seed each;\n"
           "                      with --autoplay endless: N runs of the endless night\n"
           "  --autoplay-gameover M  with --autoplay: die three times in mission M, then stop\n"
           "  --shots DIR         save a picture of each scene visited in DIR\n"
           "  --touch             behave as a handheld touch device\n"
           "  --verbose           echo the debug log to stderr\n"
           "  --timings           print how long each step of the start took, up to the first frame\n"
           "  --version           print the version and stop\n"
           "  --help              show this text\n";
}

// DEADTOWN_RELEASE has to be a string literal, since it is joined to its neighbours at compile
// time.
std::string versionText() { return "deadtown " DEADTOWN_RELEASE "\n"; }

// Expects the arguments without the program's name, which main leaves out. The error is written
// only on failure.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            // A next argument that starts with two dashes counts as another flag, so "--report
            // --verbose" says that --report needs a value. A single dash passes: "-5" reaches the
            // number check and is refused there.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = flag + " needs a value";
                return false;
            }
            // Moving i keeps the loop from reading the value as a flag. The reference flag stays
            // bound to the earlier element, so later messages still name the flag.
            out = args[++i];
            // An empty value is refused because an empty string in CommandLine means that the flag
            // was not given.
            if (out.empty()) {
                error = flag + " needs a value";
                return false;
            }
            return true;
        };
        // Fetches the value, then parses it as the type of out, to which both limits are cast.
        // With "--loops 0" the message becomes "--loops: '0' is not a positive number of games".
        auto number = [&](auto& out, auto min, auto max, const char* what) {
            std::string text;
            if (!value(text)) return false;
            using T = std::remove_reference_t<decltype(out)>;
            T parsed{};
            if (!parseNumber<T>(text, parsed, static_cast<T>(min), static_cast<T>(max))) {
                error = flag + ": '" + text + "' is not " + what;
                return false;
            }
            out = parsed;
            return true;
        };
        // Parsing goes on after this, so an unknown flag later in the line is still an error.
        if (flag == "--help" || flag == "-h") {
            cl.help = true;
        } else if (flag == "--version") {
            cl.version = true;
        } else if (flag == "--headless") {
            cl.headless = true;
        } else if (flag == "--touch") {
            cl.platform.touch = true;
        } else if (flag == "--autoplay") {
            cl.autoplay = true;
            // "endless" after it: the endless night once the game is finished; or the bot.
            if (i + 1 < args.size() && args[i + 1] == "endless") {
                // The bot is left alone here, so "--autoplay endless --autoplay keys" gives the
                // endless night played with keys.
                cl.autoplayEndless = true;
                ++i;
            } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // Any following word without two leading dashes is taken as the bot, so a misspelt
                // one is an error; "--autoplay --headless" keeps stick.
                const std::string& bot = args[++i];
                if (bot != "stick" && bot != "keys" && bot != "mouse") {
                    error = "--autoplay: '" + bot + "' is not a bot (stick, keys or mouse)";
                    return std::nullopt;
                }
                cl.autoplayBot = bot;
            }
        } else if (flag == "--loops") {
            if (!number(cl.loops, 1, 1000000, "a positive number of games")) return std::nullopt;
        } else if (flag == "--autoplay-gameover") {
            // The lower limit of 1 leaves 0 free to mean that no mission was asked for.
            if (!number(cl.autoplayGameOver, 1, 4, "a mission from 1 to 4")) return std::nullopt;
        } else if (flag == "--shots") {
            if (!value(cl.shotsDir)) return std::nullopt;
        } else if (flag == "--verbose") {
            cl.verbose = true;
        } else if (flag == "--timings") {
            cl.timings = true;
        } else if (flag == "--scene") {
            // Parsed into a plain int because number needs an arithmetic type, not the optional.
            // The optional then tells scene 0 from no --scene. The range is only a coarse one:
            // main checks that the scene exists.
            int s = 0;
            if (!number(s, 0, 1000, "a scene index")) return std::nullopt;
            cl.scene = s;
        } else if (flag == "--map") {
            if (!value(cl.mapPath)) return std::nullopt;
        } else if (flag == "--watch") {
            cl.watch = true;
        } else if (flag == "--frames") {
            if (!number(cl.platform.frames, 1, std::numeric_limits<int>::max(), "a positive frame count"))
                return std::nullopt;
        } else if (flag == "--size") {
            std::string text;
            if (!value(text)) return std::nullopt;
            // Splits at the first x: "960x540" gives "960" and "540", while "960x540x2" leaves
            // "540x2", which parseNumber refuses.
            const size_t x = text.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !parseNumber<int>(text.substr(0, x), w, 160, 7680) ||
                !parseNumber<int>(text.substr(x + 1), h, 120, 4320)) {
                error = flag + ": '" + text + "' is not a size such as 960x540 (160x120 to 7680x4320)";
                return std::nullopt;
            }
            // Stored only once both halves have passed, so a bad height never leaves a new width
            // behind.
            cl.platform.width = w;
            cl.platform.height = h;
            // Lets main tell a size that was typed, even one equal to the default, from none: a
            // replay's recorded size applies only without it.
            cl.sizeGiven = true;
        } else if (flag == "--fps") {
            if (!number(cl.platform.fps, 1, 1000, "a frame rate from 1 to 1000")) return std::nullopt;
        } else if (flag == "--seed") {
            uint64_t s = 0;
            if (!number(s, uint64_t{0}, std::numeric_limits<uint64_t>::max(), "a whole number")) return std::nullopt;
            cl.seed = s;
        } else if (flag == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (flag == "--report") {
            if (!value(cl.reportPath)) return std::nullopt;
        } else if (flag == "--screenshot") {
            if (!value(cl.platform.screenshotPath)) return std::nullopt;
        } else if (flag == "--record") {
            if (!value(cl.platform.recordPath)) return std::nullopt;
        } else if (flag == "--replay") {
            if (!value(cl.platform.replayPath)) return std::nullopt;
        } else {
            // Stray words end here as well, such as a map's file name without --map before it.
            error = "unknown flag '" + flag + "'";
            return std::nullopt;
        }
    }
    // Help skips the combination checks, so "--help --headless" shows the text instead of asking
    // for --frames.
    if (cl.help) return cl;
    if (!cl.mapPath.empty() && cl.scene) {
        error = "--map and --scene cannot be used together: the map is the scene";
        return std::nullopt;
    }
    // Presence is judged by comparing with the defaults, so "--loops 1" passes without --autoplay.
    // With both flags given, the message names --loops.
    if (!cl.autoplay && (cl.loops != 1 || cl.autoplayGameOver != 0)) {
        error = std::string(cl.loops != 1 ? "--loops" : "--autoplay-gameover") + " needs --autoplay";
        return std::nullopt;
    }
    if (cl.autoplayEndless && cl.autoplayGameOver != 0) {
        error = "--autoplay endless and --autoplay-gameover cannot be used together";
        return std::nullopt;
    }
    if (cl.autoplay && !cl.platform.replayPath.empty()) {
        error = "--autoplay and --replay cannot be used together";
        return std::nullopt;
    }
    // The autoplayer is excused because main then sets a cap itself: 60 * 60 * fps frames, 216000
    // at 60 fps, and more for endless runs.
    if (cl.headless && cl.platform.frames == 0 && !cl.autoplay) {
        error = "--headless needs --frames N";
        return std::nullopt;
    }
    if (!cl.platform.recordPath.empty() && !cl.platform.replayPath.empty()) {
        error = "--record and --replay cannot be used together";
        return std::nullopt;
    }
    return cl;
}
