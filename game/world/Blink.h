#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

// The two ways a world object blinks red. Both tint the SpriteRenderer on `object` itself
// (a sprite already removed shows nothing) and run in game time, so a pause holds them.
// Start them on a component of that same object, so they end with it:
//   startSequence(Blink::out(gameObject(), 10.0f));
class Blink {
public:
    Blink() = delete;

    // Lies `lead` seconds, then five times red 0.1 s and white 0.1 s, then destroys the
    // object: gone lead + 1 s after it starts.
    static engine::Sequence out(engine::GameObject& object, float lead);
    // One blink, red 0.1 s then white 0.1 s: the mark of a bullet hit.
    static engine::Sequence flash(engine::GameObject& object);

    // Seconds of one red or white half of a blink.
    static constexpr float kHalf = 0.1f;
    static constexpr int kBlinks = 5;
};
