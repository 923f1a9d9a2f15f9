// Characters, world objects and effects, drawn top-down and facing +x (the engine's facing).
#include <cmath>
#include <string>

#include "game/content/ContentTable.h"
#include "game/content/Painter.h"
#include "game/content/Generators.h"

namespace content::detail {

namespace {

using namespace shape;

const Ink kInk = hex(0x15151C);  // outline of everything that stands in the world

// The finishing touch of every body: an outline, then a soft shadow falling down-right.
engine::Bitmap finish(Painter& c, float outline = 1.6f, float shadowOpacity = 0.45f) {
    // The outline goes on first so that it follows the body alone; after the shadow it would have
    // the shadow's soft edge to follow as well.
    c.outline(kInk, outline);
    c.shadow(2.5f, 3.5f, 5.0f, shadowOpacity);
    return c.take();
}

// --- survivor -------------------------------------------------------------------------

const Ink kRingLight = hex(0xF4F1E4);

enum class Gun { Pistol, Shotgun, Rifle };

// phase: walk cycle 0..1 (negative: standing still); shooting adds the muzzle flash.
engine::Bitmap survivor(Gun gun, float phase, bool shooting) {
    // The body sits 4 pixels left of the middle of the canvas, which leaves more room ahead for
    // the gun.
    Painter c(96, 96);
    const float cx = 44, cy = 48;
    // A ring on the ground round him, pale inside dark: one of the two stands out from any
    // floor, so he reads without his blue (a colour-blind player, a phone in the sun).
    const GroundRing& g = kSurvivorRing;
    c.fill(ring(g.cx, g.cy, g.radius, g.dark), kInk);
    c.fill(ring(g.cx, g.cy, g.radius, g.pale), kRingLight);
    // A negative phase freezes the legs. The four walk frames use phases 0, 0.25, 0.5 and 0.75,
    // which give steps of 0, 1, 0 and -1, so frames 0 and 2 look like the standing pose and 1 and
    // 3 are opposite strides.
    const float step = phase < 0 ? 0.0f : std::sin(phase * 2 * kPi);
    const float sway = step * 3.0f;
    // Feet peek out ahead of and behind the shoulders as the legs swing.
    const Ink boot = hex(0x2B2622);
    // The feet move against each other by up to 15 pixels. At step 0 both lie under the torso
    // drawn later and vanish.
    c.fill(ellipse(cx + 15 * step, cy + 7, 6, 4), boot);
    c.fill(ellipse(cx - 15 * step, cy - 7, 6, 4), boot);

    // Arms and hands to the gun, drawn under the gun.
    const Ink sleeve = hex(0x2C5F93), skin = hex(0xE2B48C);
    // Offsets from the body's centre along the facing: where each hand grips, then where the gun
    // begins and ends. These are the pistol's values, with both hands at 20; the long guns spread
    // the hands apart.
    float hand1 = 20, hand2 = 20, gunFrom = 18, gunTo = 32, gunHalf = 2.6f;
    if (gun == Gun::Shotgun) hand1 = 12, hand2 = 26, gunFrom = 4, gunTo = 40, gunHalf = 3.0f;
    if (gun == Gun::Rifle) hand1 = 10, hand2 = 28, gunFrom = 2, gunTo = 46, gunHalf = 2.4f;
    const float gy = cy + 3;
    // The arms go under the gun and the hands are filled after it, so the fingers seem to close
    // over the gun. The sway shifts both shoulders sideways with the stride.
    c.fill(capsule(cx + 2, cy + 14 + sway * 0.3f, cx + hand1, gy + 2, 4), sleeve);
    c.fill(capsule(cx + 2, cy - 14 - sway * 0.3f, cx + hand2, gy - 1, 4), sleeve);

    // The gun: each has its own silhouette so it reads without colour.
    const Ink metal = hex(0x2A2C30), wood = hex(0x7A4A22);
    if (gun == Gun::Pistol) {
        // A box takes its centre and half its size, so a gun from 18 to 32 becomes a centre at 25
        // and a half-length of 7.
        c.fill(box(cx + (gunFrom + gunTo) / 2, gy, (gunTo - gunFrom) / 2, gunHalf, 1), metal);
    } else if (gun == Gun::Shotgun) {
        c.fill(box(cx + gunFrom + 8, gy, 8, 3.6f, 2), wood);                // stock
        // The barrel starts where the 16 pixel stock ends: with a gun from 4 to 40 it covers 20 to
        // 40, so its centre is 30 and its half-length 10.
        c.fill(box(cx + (gunFrom + 16 + gunTo) / 2, gy, (gunTo - gunFrom - 16) / 2, 2.6f, 1), metal);
        c.fill(box(cx + 30, gy, 5, 3.4f, 1.5f), wood);                      // pump
    } else {
        c.fill(box(cx + gunFrom + 7, gy, 7, 3.2f, 1.5f), hex(0x4B5320));    // stock
        // Both the centre and the half-length are shifted by 4, which moves only the rear end: the
        // barrel runs from 10 to 46 and tucks under nothing but the stock's last 6 pixels.
        c.fill(box(cx + (gunFrom + gunTo) / 2 + 4, gy, (gunTo - gunFrom) / 2 - 4, gunHalf, 1), metal);
        c.fill(box(cx + 20, gy, 6, 2.0f, 1), hex(0x101114));                // scope
        c.fill(box(cx + 24, gy + 4, 2.2f, 3.5f, 1), metal);                  // magazine
    }
    c.fill(circle(cx + hand1, gy + 2, 3.4f), skin);
    c.fill(circle(cx + hand2, gy - 1, 3.4f), skin);

    // Body: shoulders across the facing, a backpack behind.
    c.fill(box(cx - 12, cy, 5, 10, 3, -sway), hex(0x8A6A3A));
    // The torso covers the front of the backpack and the inner ends of the arms, so it has to
    // follow both. The light spot of the gradient lies off centre, toward the upper left.
    c.fill(ellipse(cx - 1, cy, 11, 17, sway), radial(cx - 4, cy - 6, 22, hex(0x4A86C2), sleeve));
    c.fill(capsule(cx - 1, cy - 12, cx - 1, cy + 12, 1.2f), withAlpha(hex(0x1C3F66), 0.6f));  // collar seam
    // Head: face forward, hair behind.
    c.fill(circle(cx + 2, cy, 8.5f), skin);
    // The hair is the head cut by a circle set further back. That circle reaches only to cx + 5
    // while the head reaches about cx + 10, so the front stays bare as the face.
    c.fill(intersect(circle(cx + 2, cy, 8.8f), circle(cx - 5, cy, 10)), hex(0x4A2E1A));
    c.fill(ring(cx + 2, cy, 8.6f, 0.7f), withAlpha(kInk, 0.6f));
    if (shooting) {
        // The flash follows the end of the gun in use: for the pistol the tip lies at 44 + 32 + 2
        // = 78 and the star is centred at 84. It is drawn before finish and so gets the outline
        // too.
        const float tip = cx + gunTo + 2;
        c.fill(star(tip + 6, gy, 9, 3.5f, 6), hex(0xFFD34D));
        c.fill(circle(tip + 5, gy, 3.2f), hex(0xFFF6D0));
    }
    return finish(c);
}

// --- zombies --------------------------------------------------------------------------

// The three zombie kinds share one body; each has its own mark so that the kinds read apart
// by shape as well as by the tint the game gives them: the tough one wears a helmet and
// shoulder plates, the common one a torn shirt, the weak one is thin with spiky hair.
enum class Kind { Green, White, Red };

// Drawn in light greys so that the game's multiplying tint shows strongly.
engine::Bitmap zombie(Kind kind, float phase, int attackFrame, float scale = 1.0f, bool boss = false) {
    const int size = boss ? 160 : 80;
    Painter c(size, size);
    // Body measures below are in units of s, so one set of numbers serves the small zombies and
    // the boss, who is drawn twice as large on a canvas of twice the size.
    const float s = scale * (boss ? 2.0f : 1.0f);
    const float cx = size / 2.0f - 2 * s, cy = size / 2.0f;
    // Half the torso's breadth across the facing, before scaling. The arms start 4 units inside
    // it, so they stay attached when a kind's width changes.
    const float width = kind == Kind::Green ? 19.0f : (kind == Kind::Red ? 14.0f : 16.5f);
    // Uses the same cycle as the survivor, including a negative phase for standing still.
    const float step = phase < 0 ? 0.0f : std::sin(phase * 2 * kPi);
    const Ink skin = boss ? hex(0x8C7A9A) : hex(0xD8DDD2);
    // The weak one's back is pale, so its dark marks show under its red tint.
    const Ink cloth = boss ? hex(0x4A3B55) : (kind == Kind::Red ? hex(0xD2D5CC) : hex(0x84867F));
    const Ink dark = boss ? hex(0x2A1F33) : hex(0x5E605B);

    c.fill(ellipse(cx + 14 * s * step, cy + 7 * s, 6 * s, 4 * s), dark);
    c.fill(ellipse(cx - 14 * s * step, cy - 7 * s, 6 * s, 4 * s), dark);

    // Arms reach for the player; an attack swings them in three beats.
    float reach = 22, spread = 9, lift = 0;
    // Frame 0 draws the arms back and wide, frame 1 lunges to the longest reach, and frame 2
    // brings the hands together in front. An attackFrame of -1 matches none of these and keeps the
    // resting reach.
    if (attackFrame == 0) reach = 12, spread = 15, lift = -3;
    if (attackFrame == 1) reach = 27, spread = 12, lift = 2;
    if (attackFrame == 2) reach = 24, spread = 2, lift = 0;
    const float armSway = step * 3;
    // The sway pushes both hands to the same side, while lift moves them apart or together. At
    // scale 1 with a step of 1, a resting zombie's hands lie at +12 and -6 from the centre line
    // instead of +9 and -9.
    const float ax1 = cx + reach * s, ay1 = cy + (spread + armSway) * s + lift;
    const float ax2 = cx + (reach - 2) * s, ay2 = cy - (spread - armSway) * s - lift;
    c.fill(capsule(cx, cy + (width - 4) * s, ax1, ay1, 3.6f * s), skin);
    c.fill(capsule(cx, cy - (width - 4) * s, ax2, ay2, 3.6f * s), skin);
    // Claws show in the lunge and the closing beat, not in the wind-up. They are filled before the
    // hands so that the hands cover their roots.
    if (attackFrame >= 1) {  // claws
        for (int k = -1; k <= 1; ++k) {
            c.fill(capsule(ax1, ay1, ax1 + 6 * s, ay1 + k * 3 * s, 1.1f * s), hex(0xF4F1E6));
            c.fill(capsule(ax2, ay2, ax2 + 6 * s, ay2 + k * 3 * s, 1.1f * s), hex(0xF4F1E6));
        }
    }
    c.fill(circle(ax1, ay1, 3.8f * s), skin);
    c.fill(circle(ax2, ay2, 3.8f * s), skin);

    // Torso: a hunched back, torn shirt.
    c.fill(ellipse(cx - 2 * s, cy, 11 * s, width * s), radial(cx - 5 * s, cy - 5 * s, 22 * s, shade(cloth, 1.15f), cloth));
    // The boss is drawn with the White kind, so without the boss test he would wear this torn
    // shirt as well.
    if (kind == Kind::White && !boss) {
        c.paintOver(polygon({cx - 4 * s, cy + 4 * s, cx + 6 * s, cy + 9 * s, cx - 1 * s, cy + 13 * s}), skin);
        c.paintOver(capsule(cx - 9 * s, cy - 8 * s, cx - 3 * s, cy - 3 * s, 1.2f * s), dark);
    }
    // A marking on the back for each kind that reads without colour: the game's tint
    // multiplies, so only a dark mark on a light ground survives every tint. Two broad bands
    // across the tough one, none on the common one, dark holes in the weak one's pale back.
    if (kind == Kind::Green && !boss)
        for (float k : {-5.0f, 1.0f})
            c.paintOver(box(cx + k * s - 2 * s, cy, 2.0f * s, (width - 2) * s, 1.0f * s), kInk);
    // Three holes form a triangle, two far back on either side and one further forward on the
    // centre line.
    if (kind == Kind::Red && !boss)
        for (auto [dx, dy] : {std::pair{-8.0f, -6.0f}, {-8.0f, 6.0f}, {-2.0f, 0.0f}})
            c.paintOver(circle(cx + dx * s, cy + dy * s, 2.4f * s), kInk);
    if (kind == Kind::Green && !boss) {  // shoulder plates
        // The plates sit 14 units to each side, over the bands already painted and the inner ends
        // of the arms.
        c.fill(ellipse(cx - 2 * s, cy + 14 * s, 7 * s, 5 * s), hex(0x6C6E68));
        c.fill(ellipse(cx - 2 * s, cy - 14 * s, 7 * s, 5 * s), hex(0x6C6E68));
    }
    if (boss) {  // bone spikes along the shoulders
        for (int k = -2; k <= 2; ++k) {
            // Five spikes spaced 7 units apart. Their tips also move outward by 1.5 units per step
            // from the middle, so the row fans out while the central spike points straight back.
            const float y = cy + k * 7 * s;
            c.fill(polygon({cx - 8 * s, y - 3 * s, cx - 20 * s, y + k * 1.5f * s, cx - 8 * s, y + 3 * s}), hex(0xE8E0C8));
        }
    }

    // Head.
    const float hx = cx + 3 * s, hr = (kind == Kind::Red ? 7.0f : 8.0f) * s;
    // The star is filled before the head, which hides its middle, so only the nine points show as
    // spikes; they reach 6 units past the head.
    if (kind == Kind::Red && !boss) c.fill(star(hx - 1 * s, cy, hr + 6 * s, hr - 1 * s, 9), dark);
    c.fill(circle(hx, cy, hr), radial(hx + 2 * s, cy - 2 * s, hr * 1.3f, shade(skin, 1.1f), shade(skin, 0.85f)));
    c.fill(ring(hx, cy, hr, 0.7f * s), withAlpha(kInk, 0.5f));
    if (kind == Kind::Green && !boss) {  // helmet
        // The helmet is a slightly enlarged head cut by a circle set 6 units back. With a head
        // radius of 8 units that circle ends at hx + 5, leaving about 3 units of face free. The
        // eyes come later, so the rim cannot cover them.
        c.fill(intersect(circle(hx, cy, hr + 1.5f * s), circle(hx - 6 * s, cy, hr + 3 * s)), hex(0x7D8078));
        c.fill(capsule(hx - 6 * s, cy, hx + 2 * s, cy, 1.3f * s), hex(0x5A5C57));
    }
    // Eyes toward the front.
    const Ink eye = boss ? hex(0xFFE14D) : hex(0x2B0A0A);
    c.fill(circle(hx + hr * 0.55f, cy - hr * 0.35f, 1.5f * s), eye);
    c.fill(circle(hx + hr * 0.55f, cy + hr * 0.35f, 1.5f * s), eye);
    // A single slanted bar on one side crosses the edge of that eye, so the boss's face is not
    // symmetrical.
    if (boss) c.fill(capsule(hx + hr * 0.3f, cy - hr * 0.6f, hx + hr * 0.9f, cy - hr * 0.1f, 1.2f * s), dark);
    return finish(c, boss ? 2.4f : 1.6f);
}

// One body serves as the remains of any zombie kind. It uses the same light skin grey as the
// living ones and gets a thinner outline and a weaker shadow than they do.
engine::Bitmap zombieDead() {
    Painter c(80, 80);
    // The pool goes down first, so the limbs, torso and head all lie in it.
    c.fill(blob(42, 44, 20, 0.25f, 77), withAlpha(hex(0x6A0C10), 0.8f));
    const Ink skin = hex(0xD8DDD2), cloth = hex(0x8A8C86);
    c.fill(capsule(34, 30, 56, 22, 3.5f), skin);
    c.fill(capsule(30, 50, 50, 62, 3.5f), skin);
    c.fill(capsule(24, 44, 10, 36, 4), hex(0x5E605B));
    c.fill(capsule(24, 40, 8, 50, 4), hex(0x5E605B));
    c.fill(ellipse(34, 40, 14, 11, 20), cloth);
    c.fill(circle(52, 42, 7.5f), skin);
    c.fill(capsule(49, 40, 55, 44, 1), hex(0x2B0A0A));
    return finish(c, 1.4f, 0.3f);
}

// --- world objects --------------------------------------------------------------------

engine::Bitmap crate() {
    Painter c(64, 64);
    const Ink wood = hex(0xB9823F), dark = hex(0x6E4622);
    // The noise is sampled quickly along x and slowly along y, which stretches it into streaks
    // that read as wood grain.
    c.fill(box(32, 32, 25, 25, 3), [&](float x, float y) {
        return shade(wood, 0.9f + 0.2f * valueNoise(x * 3, y * 0.4f, 6, 11));
    });
    // The three seams divide the 50 pixel face, from 7 to 57, into four planks of 12.5, at 19.5,
    // 32 and 44.5.
    for (int k = 1; k < 4; ++k) c.paintOver(box(32, 7 + k * 12.5f, 24, 0.6f), dark);
    // Cutting the smaller box out of the larger leaves a frame 5 pixels wide. The diagonal braces
    // follow and overlap its corners, and the bolts go on last.
    c.fill(subtract(box(32, 32, 25, 25, 3), box(32, 32, 20, 20, 1)), shade(wood, 0.75f));
    c.fill(capsule(14, 14, 50, 50, 3.2f), shade(wood, 0.8f));
    c.fill(capsule(14, 50, 50, 14, 3.2f), shade(wood, 0.8f));
    for (float x : {11.0f, 53.0f})
        for (float y : {11.0f, 53.0f}) c.fill(circle(x, y, 1.8f), hex(0x3A3A3A));
    return finish(c);
}

// What an empty crate leaves: a few loose planks and splinters.
engine::Bitmap crateBroken() {
    Painter c(64, 64);
    const Ink wood = hex(0xB9823F), dark = hex(0x6E4622);
    // Each row is a plank's two end points and its radius.
    const float planks[][5] = {{12, 20, 40, 14, 3.4f}, {18, 44, 50, 50, 3.4f}, {30, 26, 52, 36, 3.0f}, {10, 34, 22, 54, 2.6f}};
    for (auto& p : planks) {
        c.fill(capsule(p[0], p[1], p[2], p[3], p[4]), [&](float x, float y) {
            return shade(wood, 0.8f + 0.25f * valueNoise(x * 2, y * 2, 6, 12));
        });
        c.paintOver(capsule(p[0], p[1], p[2], p[3], 0.6f), dark);
    }
    // A fixed seed keeps the splinters the same on every run. Adding or removing a draw inside the
    // loop would move all the splinters after it.
    Rng r(31);
    for (int i = 0; i < 10; ++i) {
        // Separate declarators are evaluated from left to right, so x, y and the angle take their
        // random numbers in a fixed order.
        const float x = r.range(8, 56), y = r.range(8, 56), a = r.range(0, 2 * kPi);
        c.fill(capsule(x, y, x + 5 * std::cos(a), y + 5 * std::sin(a), 0.9f), shade(wood, 0.7f));
    }
    return finish(c);
}

// The jerrycan carries a flame mark, so it reads as explosive without its red.
engine::Bitmap fuelCan(bool burnt) {
    Painter c(64, 64);
    if (!burnt) {
        const Ink red = hex(0xC8321E);
        c.fill(box(32, 34, 17, 22, 4), radial(26, 26, 34, hex(0xE4553A), red));
        // The body minus a box 4 pixels smaller on each side leaves a darker rim.
        c.fill(subtract(box(32, 34, 17, 22, 4), box(32, 34, 13, 18, 3)), shade(red, 0.8f));
        c.fill(box(25, 9, 7, 3.5f, 2), hex(0x2A2A2A));  // handle
        c.fill(circle(41, 11, 4.5f), hex(0xE8C33A));    // cap
        // The mark is built up in layers: a pale triangle as ground, then a dark irregular blob
        // with a pointed triangle on top that together form the flame.
        c.fill(polygon({32, 22, 44, 44, 20, 44}), hex(0xF6F2E4));
        c.fill(blob(32, 37, 5, 0.3f, 5), hex(0x1E1E1E));
        c.fill(polygon({32, 30, 36, 40, 28, 40}), hex(0x1E1E1E));
    } else {
        // Soot first, then the bent shell with uneven corners, then a nearly black patch for the
        // opening. The shell differs in outline from the intact can, so the two states can be told
        // apart without colour.
        c.fill(blob(32, 34, 27, 0.18f, 3), withAlpha(hex(0x1A1614), 0.7f));
        c.fill(polygon({16, 14, 47, 12, 50, 54, 30, 58, 13, 52}), hex(0x2F2926));
        c.fill(polygon({24, 12, 40, 20, 34, 28, 22, 22}), hex(0x0E0C0B));  // torn open
        Rng r(9);
        for (int i = 0; i < 9; ++i) c.paintOver(circle(r.range(16, 48), r.range(20, 54), r.range(0.8f, 1.8f)), hex(0xFF8A2A));
        c.paintOver(capsule(18, 40, 46, 36, 1.2f), hex(0x57312A));
    }
    return finish(c);
}

// Pickups sit on a pale halo so they stand out from any floor; each has its own shape.
void halo(Painter& c, float cx, float cy, float r) {
    c.fill(circle(cx, cy, r), [=](float x, float y) {
        // d is 0 at the centre and 1 at the rim. Opacity falls with its square, from 0.35 through
        // about 0.26 halfway to 0, so the halo ends without a visible edge.
        const float d = std::hypot(x - cx, y - cy) / r;
        return Ink{1, 1, 0.9f, 0.35f * (1 - d * d)};
    });
}

void coin(Painter& c, float cx, float cy, float r) {
    c.fill(circle(cx, cy, r), radial(cx - r / 3, cy - r / 3, r * 1.6f, hex(0xFFE27A), hex(0xD79A12)));
    c.fill(ring(cx, cy, r * 0.78f, r * 0.06f), hex(0xA8740B));
    // The sign is laid out for a coin of radius 15, so u is 1 on the pickup and scales the strokes
    // for other sizes.
    const float u = r / 15;
    const Ink mark = hex(0x7A5208);
    // Two open arcs, one above the other and open on opposite sides, form an S; the vertical bar
    // through both completes the dollar sign.
    c.fill(arc(cx, cy - 3.5f * u, 3.6f * u, 1.5f * u, 90, 330), mark);
    c.fill(arc(cx, cy + 3.5f * u, 3.6f * u, 1.5f * u, 270, 150), mark);
    c.fill(capsule(cx, cy - 10 * u, cx, cy + 10 * u, 1.1f * u), mark);
}

void heart(Painter& c, float cx, float cy, float r, Ink col) {
    // Two round lobes and a triangle are united before filling, so a translucent colour does not
    // darken where they overlap. The point ends 1.05 r below the centre.
    c.fill(unite(unite(circle(cx - r * 0.5f, cy - r * 0.2f, r * 0.55f), circle(cx + r * 0.5f, cy - r * 0.2f, r * 0.55f)),
                 polygon({cx - r * 1.02f, cy, cx + r * 1.02f, cy, cx, cy + r * 1.05f})),
           col);
}

// Every measure is a fraction of r, so one drawing serves the pickup, the thrown grenade and the
// interface icon. The cap, lever and pin ring are filled after the body, as they lie on top of it.
void grenadeShape(Painter& c, float cx, float cy, float r, float angle) {
    const Ink body = hex(0x4F6B2C);
    c.fill(ellipse(cx, cy + r * 0.15f, r * 0.8f, r, angle), radial(cx - r / 3, cy - r / 4, r * 1.6f, hex(0x7D9B4C), body));
    for (int k = -1; k <= 1; ++k) c.paintOver(box(cx, cy + r * 0.15f + k * r * 0.45f, r, r * 0.05f, 0, angle), hex(0x34471C));
    c.fill(box(cx, cy - r * 0.9f, r * 0.35f, r * 0.22f, 1), hex(0x5B5E60));
    c.fill(capsule(cx + r * 0.2f, cy - r * 0.95f, cx + r * 0.65f, cy - r * 0.2f, r * 0.1f), hex(0x8A8D90));
    c.fill(ring(cx - r * 0.5f, cy - r * 1.0f, r * 0.25f, r * 0.07f), hex(0xC9CCCF));
}

void bullets(Painter& c, float cx, float cy, float u) {
    for (int k = -1; k <= 1; ++k) {
        // The rounds stand 7u apart and are 5.2u wide, which leaves a gap of 1.8u between
        // neighbours.
        const float x = cx + k * 7 * u;
        c.fill(box(x, cy + 3 * u, 2.6f * u, 8 * u, 1), hex(0xD9A441));
        c.fill(ellipse(x, cy - 5 * u, 2.6f * u, 4 * u), hex(0xB5652C));
        c.paintOver(box(x, cy + 10 * u, 2.6f * u, 0.8f * u), hex(0x8F6A20));
    }
}

void snowflake(Painter& c, float cx, float cy, float r, Ink col) {
    for (int k = 0; k < 6; ++k) {
        // Arms stand 60 degrees apart. The quarter turn subtracted here makes the first one point
        // straight up, since y grows downward.
        const float a = k * kPi / 3 - kPi / 2;
        const float ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
        c.fill(capsule(cx, cy, ex, ey, r * 0.09f), col);
        for (int side : {-1, 1}) {
            // Twigs branch off at 60% of the arm, 45 degrees to either side. With r at 12 they
            // start 7.2 from the centre and are 3.6 long.
            const float mx = cx + r * 0.6f * std::cos(a), my = cy + r * 0.6f * std::sin(a);
            const float b = a + side * kPi / 4;
            c.fill(capsule(mx, my, mx + r * 0.3f * std::cos(b), my + r * 0.3f * std::sin(b), r * 0.07f), col);
        }
    }
}

// The kind is matched by its text. An unknown kind does not fail but yields the bare halo, so a
// new tag in addSprites needs its own branch here.
engine::Bitmap pickup(const std::string& kind) {
    Painter c(48, 48);
    halo(c, 24, 24, 23);
    if (kind == "money") {
        coin(c, 24, 24, 15);
    } else if (kind == "restore_hp") {
        c.fill(box(24, 12, 6, 3, 1.5f), hex(0x555555));
        c.fill(box(24, 26, 16, 13, 3), radial(18, 18, 28, hex(0xFFFFFF), hex(0xD8D8D8)));
        c.fill(unite(box(24, 26, 9, 3.2f), box(24, 26, 3.2f, 9)), hex(0xD03A1E));
    } else if (kind == "restore_ammo") {
        c.fill(box(24, 28, 17, 11, 2), hex(0x6F7433));
        c.paintOver(box(24, 28, 17, 1), hex(0x4B4F22));
        // The rounds come after the box, so they stand in front of it with their tips above its
        // lid.
        bullets(c, 24, 18, 1.0f);
    } else if (kind == "snow") {
        // The polygon takes a flat list, x then y for each corner, so the two pushes must stay
        // paired and in this order.
        std::vector<float> hexagon;
        for (int k = 0; k < 6; ++k) {
            hexagon.push_back(24 + 17 * std::cos(k * kPi / 3));
            hexagon.push_back(24 + 17 * std::sin(k * kPi / 3));
        }
        c.fill(polygon(hexagon), radial(20, 18, 26, hex(0x9BD7F5), hex(0x3B92C8)));
        snowflake(c, 24, 24, 12, hex(0xFFFFFF));
    } else if (kind == "bomb_item") {
        c.fill(circle(24, 24, 17), hex(0xE9E2C8));
        c.fill(ring(24, 24, 15.5f, 1.4f), hex(0x9C8F5E));
        grenadeShape(c, 24, 26, 10, 0);
    }
    return finish(c, 1.6f, 0.35f);
}

engine::Bitmap bullet() {
    Painter c(24, 12);
    // The tail fades in along the flight: opacity is x / 16, half at x = 8 and full from 16 on.
    // The bright core and tip are laid over its front end. The bullet skips finish and so has
    // neither outline nor shadow.
    c.fill(capsule(1, 6, 18, 6, 2.4f), [](float x, float) { return Ink{1.0f, 0.62f, 0.15f, std::min(1.0f, x / 16)}; });
    c.fill(capsule(12, 6, 20, 6, 2.2f), hex(0xFFF1A8));
    c.fill(circle(20, 6, 2.0f), hex(0xFFFFFF));
    return c.take();
}

engine::Bitmap grenade() {
    Painter c(28, 28);
    grenadeShape(c, 14, 15, 9, 0);
    return finish(c, 1.2f, 0.4f);
}

// Frame k of n: a fireball that blooms and turns to smoke.
engine::Bitmap explosion(int k, int n) {
    Painter c(128, 128);
    // Runs from 0 on the first frame to 1 on the last, so n must be at least 2 or this divides by
    // zero.
    const float t = static_cast<float>(k) / (n - 1);
    const float smokeR = 20 + 40 * std::sqrt(t);
    // The sine swells the fire until t is 0.625, while the last factor shrinks it ever faster.
    // With eight frames the radius starts at 16, peaks near 49 around frame 3 and would be 27 at
    // the end.
    const float fireR = 16 + 44 * std::sin(std::min(1.0f, t * 1.6f) * kPi / 2) * (1 - 0.75f * t * t);
    // The smoke stays at full strength for the first half; at t = 1 the factor is 0.2, which
    // leaves an opacity of 0.15.
    const float fade = 1 - std::max(0.0f, t - 0.5f) * 1.6f;  // the last frame keeps a wisp
    // The outline's seed changes with k, so the edge billows from frame to frame. The noise inside
    // keeps one seed, so the smoke's texture stays in place.
    c.fill(blob(64, 64, smokeR, 0.12f, 40 + k), [=](float x, float y) {
        const float v = valueNoise(x, y, 9, 3);
        return Ink{0.22f + 0.1f * v, 0.2f + 0.1f * v, 0.2f + 0.1f * v, 0.75f * fade};
    });
    // With eight frames this leaves out only the last, where t is 1; frame 6, at about 0.86, still
    // shows a faint fire over the smoke.
    if (t < 0.9f) {
        c.fill(blob(64, 64, fireR, 0.2f, 7 + k), [=](float x, float y) {
            const float d = std::hypot(x - 64, y - 64) / fireR;
            const float v = valueNoise(x, y, 7, 5);
            Ink core = hex(0xFFF6C8), mid = hex(0xFFB02E), edge = hex(0xD8401C);
            // The gradient has two halves: from pale core to orange up to half the radius, then
            // from orange to red at the rim.
            Ink col = d < 0.5f ? mix(core, mid, d * 2) : mix(mid, edge, (d - 0.5f) * 2);
            col = shade(col, 0.85f + 0.3f * v);
            col.a = 1 - t * 0.9f;
            return col;
        });
    }
    if (k < n / 2) {  // sparks flying out
        // The same seed in every frame gives each spark the same direction throughout, so it
        // appears to fly outward and not to jump about.
        Rng r(100);
        for (int i = 0; i < 10; ++i) {
            // Sparks start just inside the fire's edge, at 0.9 of its radius, so no gap shows.
            // Their outer end moves on with t, and their colour fades by 1 - t.
            const float a = r.range(0, 2 * kPi), d0 = fireR * 0.9f, d1 = fireR + 6 + 14 * t + r.range(0, 8);
            c.fill(capsule(64 + d0 * std::cos(a), 64 + d0 * std::sin(a), 64 + d1 * std::cos(a), 64 + d1 * std::sin(a), 1.3f),
                   hex(0xFFE07A, 1 - t));
        }
    }
    return c.take();
}

engine::Bitmap scorch() {
    Painter c(96, 96);
    c.fill(blob(48, 48, 36, 0.2f, 21), [](float x, float y) {
        // The distance is divided by 40 though the blob's radius is 36, so the burn is still about
        // 0.37 opaque at its rim, against 0.85 in the centre.
        const float d = std::hypot(x - 48, y - 48) / 40;
        return Ink{0.08f, 0.07f, 0.07f, 0.85f * (1 - d * d * 0.7f)};
    });
    Rng r(4);
    for (int i = 0; i < 7; ++i) {
        // Streaks start 8 pixels from the centre and end 22 to 34 out, so the longer ones can
        // reach past the main burn.
        const float a = r.range(0, 2 * kPi), len = r.range(22, 34);
        c.fill(capsule(48 + 8 * std::cos(a), 48 + 8 * std::sin(a), 48 + len * std::cos(a), 48 + len * std::sin(a), 0.8f),
               hex(0x050505, 0.45f));
    }
    c.paintOver(circle(48, 48, 12), hex(0x3A1F12, 0.6f));
    return c.take();
}

engine::Bitmap blood(int variant) {
    Painter c(64, 64);
    Rng r(500 + variant);
    const Ink red = hex(0x8E0E14), dark = hex(0x5A070B);
    // The variant changes the seeds of pool, drops and stain, and also the pool's size: its radius
    // is 15 for variant 0 and 19.5 for variant 3.
    c.fill(blob(32, 32, 15 + variant * 1.5f, 0.35f, 600 + variant), red);
    for (int i = 0; i < 9; ++i) {
        // Drops land at most 28 from the centre with a radius of at most 4, so they just fit the
        // 32 pixels to the canvas edge.
        const float a = r.range(0, 2 * kPi), d = r.range(16, 28), s = r.range(1.5f, 4.0f);
        c.fill(circle(32 + d * std::cos(a), 32 + d * std::sin(a), s), red);
    }
    c.paintOver(blob(30, 30, 7, 0.4f, 700 + variant), dark);
    c.paintOver(circle(27, 27, 2.5f), hex(0xC7333A, 0.6f));
    return c.take();
}

engine::Bitmap key() {
    Painter c(48, 48);
    halo(c, 24, 24, 23);
    // Bow, shaft and teeth share one gradient with fixed coordinates, so the light runs across the
    // whole key and does not restart in each part.
    const Paint gold = radial(14, 16, 40, hex(0xFFE68A), hex(0xC8901A));
    c.fill(subtract(circle(14, 24, 9), circle(14, 24, 4)), gold);
    c.fill(box(28, 24, 14, 2.6f, 1), gold);
    c.fill(box(36, 29, 2, 4, 0.5f), gold);
    c.fill(box(41, 28.5f, 2, 3.5f, 0.5f), gold);
    return finish(c, 1.5f, 0.35f);
}

engine::Bitmap gate() {
    Painter c(128, 48);
    const Ink steel = hex(0x6D747C), dark = hex(0x3B4046);
    c.fill(box(62, 10, 56, 4, 1.5f), steel);
    c.fill(box(62, 36, 56, 4, 1.5f), steel);
    // Nine bars stand 13 apart, from x = 10 to 114, and are laid over both rails.
    for (int k = 0; k < 9; ++k) c.fill(box(10 + k * 13, 23, 2.6f, 17, 1), dark);
    // The plate spans x from 49 to 75. It hides the middle of the fifth bar and half the width of
    // its two neighbours, so it must be filled after the bars.
    c.fill(box(62, 23, 13, 13, 3), hex(0xD9A928));  // lock plate: the same gold as the key
    c.fill(unite(circle(62, 20, 3.5f), polygon({59.5f, 21, 64.5f, 21, 66, 30, 58, 30})), hex(0x1A1A1A));
    return finish(c, 1.6f, 0.4f);
}

engine::Bitmap flashlight() {
    Painter c(48, 48);
    halo(c, 24, 24, 23);
    // The beam lies under the torch: the head, filled later, covers its narrow start.
    c.fill(polygon({30, 20, 47, 11, 47, 37, 30, 28}), hex(0xFFF3A0, 0.45f));
    c.fill(box(18, 24, 11, 4.5f, 2), hex(0x2A2B30));
    c.paintOver(box(14, 24, 0.8f, 4.5f), hex(0x55575E));
    c.paintOver(box(18, 24, 0.8f, 4.5f), hex(0x55575E));
    c.fill(box(31, 24, 4, 7, 1.5f), hex(0xB9BEC4));
    c.fill(box(35.5f, 24, 1.2f, 5.5f), hex(0xFFF3A0));
    c.fill(box(20, 19, 2.5f, 1.2f), hex(0xD03A1E));  // switch
    return finish(c, 1.4f, 0.35f);
}

// Zones are painted on the ground: translucent, with a pattern of their own.
engine::Bitmap zone(bool finishZone) {
    Painter c(128, 128);
    if (finishZone) {
        c.fill(circle(64, 64, 60), [](float x, float y) {
            // Twelve pixel squares, dark where column and row add up to an even number. The cast
            // drops the fraction, which is the floor only because coordinates in the circle are
            // positive.
            const bool dark = (static_cast<int>(x / 12) + static_cast<int>(y / 12)) % 2 == 0;
            return dark ? Ink{0.05f, 0.05f, 0.05f, 0.35f} : Ink{1, 1, 1, 0.35f};
        });
        c.fill(ring(64, 64, 58, 3), hex(0xFFFFFF, 0.9f));
        c.fill(capsule(56, 36, 56, 92, 2.5f), hex(0xEEEEEE));
        c.fill(box(72, 46, 16, 10), [](float x, float y) {
            // Measured from the flag's own corner at 56, 36, so a full square starts at the pole.
            const bool dark = (static_cast<int>((x - 56) / 5) + static_cast<int>((y - 36) / 5)) % 2 == 0;
            return dark ? hex(0x111111) : hex(0xFFFFFF);
        });
    } else {
        c.fill(circle(64, 64, 60), hex(0x009E73, 0.22f));
        // Sixteen dashes, one every 22.5 degrees and 13 degrees long, leave gaps of 9.5 and read
        // as a broken ring, unlike the solid ring of the finish zone.
        for (int k = 0; k < 16; ++k)
            c.fill(arc(64, 64, 57, 3, k * 22.5f, k * 22.5f + 13), hex(0x7FE0C0, 0.9f));
        c.fill(polygon({64, 34, 88, 44, 84, 74, 64, 92, 44, 74, 40, 44}), hex(0xE8FFF6, 0.75f));  // shield
        c.fill(unite(box(64, 62, 12, 3.5f), box(64, 62, 3.5f, 14)), hex(0x009E73, 0.9f));
    }
    return c.take();
}

}  // namespace

void addSprites(std::vector<SpriteDef>& out) {
    // Keeps the drawing function and runs nothing yet. Since makers are called after addSprites
    // has returned, each must hold copies of what it needs and no references to locals.
    auto add = [&](std::string name, std::string use, std::function<engine::Bitmap()> make) {
        out.push_back({std::move(name), std::move(use), std::move(make)});
    };
    const struct {
        const char* name;
        Gun gun;
    } guns[] = {{"pistol", Gun::Pistol}, {"shotgun", Gun::Shotgun}, {"rifle", Gun::Rifle}};
    for (auto& g : guns) {
        const std::string base = std::string("survivor_") + g.name;
        // Copied out of the table row because the table is gone by the time the maker runs.
        const Gun gun = g.gun;
        add(base, std::string("the player standing, holding the ") + g.name, [gun] { return survivor(gun, -1, false); });
        // Four frames cover one full stride; k / 4.0f stops at 0.75, since 1 would repeat frame 0.
        for (int k = 0; k < 4; ++k)
            add(base + "_walk_" + std::to_string(k), "the player walking, frame " + std::to_string(k),
                [gun, k] { return survivor(gun, k / 4.0f, false); });
        add(base + "_shoot", std::string("the player firing the ") + g.name, [gun] { return survivor(gun, -1, true); });
    }
    const struct {
        const char* name;
        Kind kind;
        float scale;
    } kinds[] = {{"green", Kind::Green, 1.06f}, {"white", Kind::White, 1.0f}, {"red", Kind::Red, 0.94f}};
    for (auto& z : kinds) {
        const std::string base = std::string("zombie_") + z.name;
        const Kind kind = z.kind;
        // The kinds also differ in size: the tough one is drawn 6% larger and the weak one 6%
        // smaller than the common one.
        const float scale = z.scale;
        add(base, std::string("zombie idle, drawn for the ") + z.name + " tint", [=] { return zombie(kind, -1, -1, scale); });
        for (int k = 0; k < 4; ++k)
            add(base + "_walk_" + std::to_string(k), "zombie chasing, frame " + std::to_string(k),
                [=] { return zombie(kind, k / 4.0f, -1, scale); });
        for (int k = 0; k < 3; ++k)
            add(base + "_attack_" + std::to_string(k), "zombie attacking, frame " + std::to_string(k),
                [=] { return zombie(kind, -1, k, scale); });
    }
    add("zombie_dead", "dead-zombie leftover", [] { return zombieDead(); });
    // The boss borrows the White kind for its body width; the final argument switches the canvas,
    // size, colours and spikes.
    add("boss", "the zombie boss idle", [] { return zombie(Kind::White, -1, -1, 1.0f, true); });
    for (int k = 0; k < 4; ++k)
        add("boss_walk_" + std::to_string(k), "the boss chasing, frame " + std::to_string(k),
            [k] { return zombie(Kind::White, k / 4.0f, -1, 1.0f, true); });
    for (int k = 0; k < 3; ++k)
        add("boss_attack_" + std::to_string(k), "the boss attacking, frame " + std::to_string(k),
            [k] { return zombie(Kind::White, -1, k, 1.0f, true); });

    add("crate", "supply crate", [] { return crate(); });
    add("crate_broken", "the planks an empty crate leaves", [] { return crateBroken(); });
    add("fuel_can", "fuel can, intact", [] { return fuelCan(false); });
    add("fuel_can_burnt", "fuel can after its explosion", [] { return fuelCan(true); });
    // Each string is both the end of the sprite's name and the kind that pickup compares, so it
    // has to be spelled the same in both places. The maker keeps it as a std::string of its own.
    for (const char* p : {"money", "restore_hp", "restore_ammo", "snow", "bomb_item"})
        add(std::string("pickup_") + p, std::string("pickup tagged \"") + p + "\"", [p = std::string(p)] { return pickup(p); });
    add("bullet", "bullet in flight", [] { return bullet(); });
    add("grenade", "thrown grenade", [] { return grenade(); });
    // The count is passed to explosion as n as well, so changing it respaces the whole bloom over
    // the new number of frames.
    constexpr int kExplosionFrames = 8;
    for (int k = 0; k < kExplosionFrames; ++k)
        add("explosion_" + std::to_string(k), "explosion effect, frame " + std::to_string(k),
            [k] { return explosion(k, kExplosionFrames); });
    add("scorch", "what an explosion leaves on the ground", [] { return scorch(); });
    for (int k = 0; k < 4; ++k) add("blood_" + std::to_string(k), "blood splat", [k] { return blood(k); });
    add("key", "the key that opens the gate", [] { return key(); });
    add("gate", "the locked gate", [] { return gate(); });
    add("flashlight", "the flashlight that removes the dark wall", [] { return flashlight(); });
    add("safe_zone", "safe zone marking", [] { return zone(false); });
    add("finish_zone", "finish zone marking", [] { return zone(true); });
}

// Shared with the interface icons.
void drawCoin(Painter& c, float cx, float cy, float r) { coin(c, cx, cy, r); }
// The shapes themselves are local to this source, so these thin wrappers are the way in from
// outside. Here the colour is left to the caller, while the coin, grenade and bullets bring their
// own.
void drawHeart(Painter& c, float cx, float cy, float r, Ink col) { heart(c, cx, cy, r, col); }
void drawGrenade(Painter& c, float cx, float cy, float r) { grenadeShape(c, cx, cy, r, 0); }
void drawBullets(Painter& c, float cx, float cy, float u) { bullets(c, cx, cy, u); }

}  // namespace content::detail
