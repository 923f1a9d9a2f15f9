// Interface parts: buttons, panels, the on-screen joystick and the heads-up icons. Flat,
// high-contrast shapes with a dark rim, so they read over any part of a level.
#include <algorithm>
#include <cmath>

#include "game/content/Painter.h"
#include "game/content/Generators.h"

namespace content::detail {

namespace {

using namespace shape;
const Ink kRim = hex(0x101018);

// Blends from a at top to b at bottom and holds the end colours beyond them. With 4 and 76, y = 40
// gives (40 - 4) / 72 = 0.5, an even mix. The two heights must differ, or the division has no
// meaning.
Paint vertical(float top, float bottom, Ink a, Ink b) {
    return [=](float, float y) { return mix(a, b, std::clamp((y - top) / (bottom - top), 0.0f, 1.0f)); };
}

// A box takes its centre and half its size, so the base spans y 6 to 78. The raised face spans 4
// to 72 and leaves 6 pixels of base showing below it. Pressed, it spans 8.5 to 73.5 and leaves
// 4.5, which reads as the button sinking.
engine::Bitmap button(Ink face, bool pressed) {
    Painter c(240, 80);
    const float dy = pressed ? 3 : 0;
    c.fill(box(120, 42, 116, 36, 16), shade(face, 0.45f));  // base under the face
    c.fill(box(120, 38 + dy, 116, 34 - dy / 2, 15), vertical(4, 76, shade(face, pressed ? 0.9f : 1.15f), shade(face, 0.8f)));
    // The highlight moves down with the face and fades when pressed, so the button seems to turn
    // from the light.
    c.fill(box(120, 16 + dy, 100, 7, 7), Ink{1, 1, 1, pressed ? 0.08f : 0.18f});
    c.outline(kRim, 2.5f);
    return c.take();
}

engine::Bitmap roundButton() {
    Painter c(112, 112);
    // Both colours have an alpha of 0.7, so the level stays visible under the control. The
    // gradient's centre lies up and left of the disc's, as if lit from there.
    c.fill(circle(56, 56, 52), radial(48, 44, 70, Ink{0.25f, 0.27f, 0.32f, 0.7f}, Ink{0.08f, 0.09f, 0.12f, 0.7f}));
    c.fill(ring(56, 56, 50, 2.5f), Ink{1, 1, 1, 0.85f});
    return c.take();
}

engine::Bitmap panel() {
    Painter c(320, 240);
    c.fill(box(160, 120, 156, 116, 18), Ink{0.09f, 0.1f, 0.13f, 0.94f});
    // Intersecting with the panel's own shape keeps the header, y 0 to 44, inside the rounded
    // corners. The thin line that follows is centred on its lower edge.
    c.fill(intersect(box(160, 120, 156, 116, 18), box(160, 22, 160, 22)), hex(0x2D3340));
    c.fill(box(160, 44, 150, 1), Ink{1, 1, 1, 0.15f});
    // The inner box is 3 pixels smaller on every side and its corner radius is 3 less too, 15
    // against 18, so the border keeps its width around the corners.
    c.fill(subtract(box(160, 120, 156, 116, 18), box(160, 120, 153, 113, 15)), hex(0xE69F00));
    return c.take();
}

engine::Bitmap joystickBase() {
    Painter c(192, 192);
    c.fill(circle(96, 96, 90), Ink{0.1f, 0.1f, 0.14f, 0.45f});
    c.fill(ring(96, 96, 88, 3), Ink{1, 1, 1, 0.7f});
    c.fill(ring(96, 96, 40, 1.5f), Ink{1, 1, 1, 0.25f});
    for (int k = 0; k < 4; ++k) {
        // Four arrowheads, a quarter turn apart and 68 pixels from the centre. u points outward
        // and v lies across it: the tip is 9 pixels out, the base 5 back and 10 to either side.
        // For k = 0 the corners are (173, 96), (159, 106) and (159, 86).
        const float a = k * kPi / 2, x = 96 + 68 * std::cos(a), y = 96 + 68 * std::sin(a);
        const float ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
        c.fill(polygon({x + ux * 9, y + uy * 9, x - ux * 5 + vx * 10, y - uy * 5 + vy * 10, x - ux * 5 - vx * 10,
                        y - uy * 5 - vy * 10}),
               Ink{1, 1, 1, 0.75f});
    }
    return c.take();
}

engine::Bitmap joystickHandle() {
    Painter c(96, 96);
    // The shadow reaches y = 92 and the cap, drawn over it, y = 86, so a dark crescent remains
    // below and lifts the handle off its base.
    c.fill(circle(48, 50, 42), Ink{0, 0, 0, 0.35f});
    c.fill(circle(48, 46, 40), radial(38, 34, 60, hex(0xF4F4F0), hex(0xA8ACB4)));
    c.fill(ring(48, 46, 26, 1.5f), hex(0x8A8E96));
    c.fill(ring(48, 46, 16, 1.5f), hex(0x8A8E96));
    c.outline(kRim, 2);
    return c.take();
}

// The mouse's crosshair: a ring with four ticks and a dot, light with a dark rim so it
// shows on any floor.
engine::Bitmap crosshair() {
    Painter c(64, 64);
    auto marks = [&](Ink ink, float grow) {
        c.fill(ring(32, 32, 17, 2.0f + grow), ink);
        c.fill(box(32, 7, 2.0f + grow, 6 + grow), ink);
        c.fill(box(32, 57, 2.0f + grow, 6 + grow), ink);
        c.fill(box(7, 32, 6 + grow, 2.0f + grow), ink);
        c.fill(box(57, 32, 6 + grow, 2.0f + grow), ink);
        c.fill(circle(32, 32, 2.5f + grow), ink);
    };
    // The dark pass must come first, since the light one covers its middle. Growing by 1.5 takes a
    // tick's half width from 2 to 3.5 and leaves that much rim on either side.
    marks(Ink{0.05f, 0.05f, 0.07f, 0.85f}, 1.5f);
    marks(Ink{1.0f, 0.92f, 0.55f, 1.0f}, 0.0f);
    return c.take();
}

engine::Bitmap bar(bool fill) {
    Painter c(256, 32);
    if (fill) {
        // Uses the same box as the trough of the empty bar below, so the fill covers it exactly
        // when the two pictures are laid over each other. Notches start at x = 16, 32 and so on to
        // 240 and cut it into 16 segments.
        c.fill(box(128, 16, 124, 12, 5), [](float x, float y) {
            const bool notch = std::fmod(x, 16.0f) < 1.5f;  // segments show the amount without colour
            return notch ? hex(0x7A1410) : mix(hex(0xF05A3C), hex(0xB0241A), y / 32);
        });
    } else {
        c.fill(box(128, 16, 127, 15, 7), hex(0x15151C));
        c.fill(box(128, 16, 124, 12, 5), hex(0x33333D));
    }
    return c.take();
}

engine::Bitmap sliderTrack() {
    Painter c(256, 24);
    c.fill(box(128, 12, 124, 6, 6), hex(0x15151C));
    c.fill(box(128, 12, 121, 3.5f, 3.5f), hex(0x4A4E58));
    // Eleven marks bound ten steps of 24 pixels, from x = 8 to 248: the mark for 0.3 is at 8 + 3 ×
    // 24 = 80.
    for (int k = 0; k <= 10; ++k) c.fill(box(8 + k * 24.0f, 12, 0.8f, 2.5f), Ink{1, 1, 1, 0.35f});  // tenths
    return c.take();
}

engine::Bitmap sliderKnob() {
    Painter c(40, 40);
    // The gradient's centre is up and left of the knob's, which makes the flat disc look round.
    c.fill(circle(20, 21, 16), radial(15, 14, 26, hex(0xFFD37A), hex(0xE69F00)));
    c.fill(box(20, 21, 1.2f, 7), hex(0x8A5A00));
    c.outline(kRim, 2);
    return c.take();
}

// A kind that matches no branch draws no shape and raises no error, so a name added to the list in
// addInterface needs its branch here too.
engine::Bitmap icon(const std::string& kind) {
    Painter c(64, 64);
    const Ink white = hex(0xF4F4F0);
    if (kind == "coin") {
        drawCoin(c, 32, 32, 24);
    } else if (kind == "heart") {
        drawHeart(c, 32, 32, 24, hex(0xE0453A));
        c.fill(circle(22, 22, 5), Ink{1, 1, 1, 0.45f});
    } else if (kind == "grenade") {
        drawGrenade(c, 32, 35, 20);
    } else if (kind == "ammo") {
        drawBullets(c, 32, 30, 2.0f);
    } else if (kind == "star" || kind == "star_empty") {
        if (kind == "star") {
            c.fill(star(32, 34, 28, 12, 5), radial(26, 24, 40, hex(0xFFE68A), hex(0xE6A300)));
        } else {
            // Growing by -4 shrinks the star, and taking that away leaves a hollow border. The
            // outer shape is that of the gold star, so a full and an empty one line up in a row.
            c.fill(subtract(star(32, 34, 28, 12, 5), grow(star(32, 34, 28, 12, 5), -4)), hex(0x8A8A90));
        }
    } else if (kind == "pause") {
        c.fill(box(22, 32, 6, 20, 2), white);
        c.fill(box(42, 32, 6, 20, 2), white);
    } else if (kind == "fire") {
        c.fill(ring(32, 32, 20, 3), white);
        for (int k = 0; k < 4; ++k) {
            // Each tick runs from 10 to 29 pixels out and so crosses the ring at 20, leaving the
            // middle free for the dot.
            const float a = k * kPi / 2;
            c.fill(capsule(32 + 10 * std::cos(a), 32 + 10 * std::sin(a), 32 + 29 * std::cos(a), 32 + 29 * std::sin(a), 2.6f),
                   white);
        }
        c.fill(circle(32, 32, 3.5f), hex(0xE0453A));
    } else if (kind == "gun_change") {
        // The arcs leave gaps of 40 degrees at the right and left for the arrowheads. The second
        // head is the first turned by half a circle, (x, y) becoming (64 - x, 64 - y): (50, 16)
        // gives (14, 48).
        c.fill(arc(32, 32, 20, 3.5f, 200, 340), white);
        c.fill(arc(32, 32, 20, 3.5f, 20, 160), white);
        c.fill(polygon({50, 16, 56, 34, 42, 30}), white);
        c.fill(polygon({14, 48, 8, 30, 22, 34}), white);
    } else if (kind == "lock") {
        // With y growing downward, 180 to 360 degrees is the upper half of the circle. Its ends
        // lie at y = 26, which is also the top of the body, 40 - 14.
        c.fill(arc(32, 26, 12, 3.5f, 180, 360), hex(0xB9BEC4));
        c.fill(box(32, 40, 18, 14, 3), hex(0xD9A928));
        c.fill(unite(circle(32, 37, 4), box(32, 44, 2, 6)), hex(0x1A1A1A));
    } else if (kind == "music") {
        c.fill(ellipse(22, 46, 8, 6, -20), white);
        c.fill(ellipse(46, 40, 8, 6, -20), white);
        c.fill(box(29, 29, 2, 17), white);
        c.fill(box(53, 23, 2, 17), white);
        c.fill(polygon({27, 10, 55, 4, 55, 12, 27, 18}), white);
    } else if (kind == "skull") {
        c.fill(unite(circle(32, 28, 20), box(32, 46, 11, 9, 3)), white);
        c.fill(circle(24, 28, 6), hex(0x1A1A1A));
        c.fill(circle(40, 28, 6), hex(0x1A1A1A));
        c.fill(polygon({32, 34, 36, 41, 28, 41}), hex(0x1A1A1A));
        for (int k = -1; k <= 1; ++k) c.fill(box(32 + k * 5.5f, 51, 0.9f, 4), hex(0x1A1A1A));
    } else if (kind == "level") {
        // Three chevrons, 8 pixels thick and 12 apart, so 4 pixels stay clear between them. The
        // top one, k = 0, is gold.
        for (int k = 0; k < 3; ++k)
            c.fill(polygon({10, 30.0f + k * 12 - 4, 32, 14.0f + k * 12 - 4, 54, 30.0f + k * 12 - 4, 54, 38.0f + k * 12 - 4,
                            32, 22.0f + k * 12 - 4, 10, 38.0f + k * 12 - 4}),
                   k == 0 ? hex(0xFFE68A) : white);
    } else if (kind == "shake") {  // the camera shake of each shot
        c.fill(box(32, 32, 11, 18, 3, -12), white);
        c.fill(box(32, 32, 7, 13, 1.5f, -12), hex(0x3A3D42));
        // Arcs at radii 20 and 26 on both sides, the left ones centred on 180 degrees and the
        // right ones on 0, mirror each other around the tilted phone shape.
        for (int side : {-1, 1})
            for (int k = 0; k < 2; ++k)
                c.fill(arc(32, 32, 20.0f + k * 6, 1.6f, side < 0 ? 150 : -30, side < 0 ? 210 : 30), white);
    } else if (kind == "warning") {  // a map that cannot be played
        c.fill(polygon({32, 6, 60, 56, 4, 56}), hex(0xF2C230));
        c.fill(box(32, 32, 3.5f, 10, 2), hex(0x1A1A1A));
        c.fill(circle(32, 49, 3.8f), hex(0x1A1A1A));
    } else if (kind == "back") {
        c.fill(polygon({8, 32, 30, 12, 30, 24, 56, 24, 56, 40, 30, 40, 30, 52}), white);
    } else if (kind == "goal") {  // points right (+x): the objective arrow turns it
        c.fill(polygon({6, 14, 60, 32, 6, 50, 18, 32}), hex(0xFFD34D));
        c.fill(polygon({14, 22, 46, 32, 18, 32}), Ink{1, 1, 1, 0.55f});
    } else if (kind == "map") {  // a folded map, for the minimap's button
        c.fill(polygon({6, 14, 22, 8, 42, 14, 58, 8, 58, 50, 42, 56, 22, 50, 6, 56}), white);
        c.fill(box(22, 32, 1.2f, 20), hex(0x8A8F96));
        c.fill(box(42, 32, 1.2f, 20), hex(0x8A8F96));
        c.fill(circle(33, 30, 5), hex(0xE0453A));
    } else if (kind == "pistol") {
        c.fill(polygon({8, 22, 52, 22, 52, 30, 26, 30, 22, 50, 12, 50, 14, 30, 8, 30}), hex(0x3A3D42));
    } else if (kind == "shotgun") {
        c.fill(polygon({2, 30, 14, 26, 62, 26, 62, 31, 24, 32, 20, 40, 4, 40}), hex(0x7A4A22));
        c.fill(box(44, 26, 18, 2.5f), hex(0x2A2C30));
    } else if (kind == "rifle") {
        c.fill(polygon({2, 30, 14, 26, 62, 27, 62, 30, 36, 31, 34, 42, 28, 42, 26, 32, 18, 33, 4, 40}), hex(0x3A3D42));
        c.fill(box(28, 21, 9, 2.5f, 1), hex(0x15161A));
    }
    // Shared by all kinds and drawn last, so the rim follows the finished shape and is equally
    // wide on every icon.
    c.outline(kRim, 2.2f);
    return c.take();
}

}  // namespace

// Stores makers and paints nothing yet: a picture is drawn when makeSprite calls its maker. The
// prefixes ui_ and icon_ matter, because interfaceArt picks its names by them.
void addInterface(std::vector<SpriteDef>& out) {
    auto add = [&](std::string name, std::string use, std::function<engine::Bitmap()> make) {
        out.push_back({std::move(name), std::move(use), std::move(make)});
    };
    add("ui_button", "menu and dialog button", [] { return button(hex(0xE69F00), false); });
    add("ui_button_pressed", "menu button held down", [] { return button(hex(0xE69F00), true); });
    add("ui_button_secondary", "secondary button (back, cancel)", [] { return button(hex(0x5A6A80), false); });
    add("ui_button_round", "round on-screen control (fire, grenade, gun change)", [] { return roundButton(); });
    add("ui_panel", "dialog and menu panel", [] { return panel(); });
    add("ui_joystick_base", "on-screen joystick base", [] { return joystickBase(); });
    add("ui_joystick_handle", "on-screen joystick handle", [] { return joystickHandle(); });
    add("ui_crosshair", "the mouse's crosshair in a mission", [] { return crosshair(); });
    add("ui_bar_back", "health bar frame (the boss)", [] { return bar(false); });
    add("ui_bar_fill", "health bar fill", [] { return bar(true); });
    add("ui_slider_track", "volume slider track", [] { return sliderTrack(); });
    add("ui_slider_knob", "volume slider knob", [] { return sliderKnob(); });
    // The maker owns a copy of the kind, as it runs long after this loop has ended.
    for (const char* i : {"coin", "heart", "grenade", "ammo", "star", "star_empty", "pause", "fire", "gun_change", "lock",
                          "music", "shake", "skull", "level", "warning", "back", "pistol", "shotgun", "rifle", "goal",
                          "map"})
        add(std::string("icon_") + i, std::string("interface icon: ") + i, [i = std::string(i)] { return icon(i); });
}

}  // namespace content::detail
