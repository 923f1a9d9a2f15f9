#pragma once

// The one way damage reaches anything that can be hurt: the survivor, zombies, the boss,
// crates and fuel cans. Blasts find their targets by tag and call blasted, so they need not
// know the classes behind it. Each implementer keeps its own one-way flag, so dying,
// breaking or exploding happens once however many hits land.
class Damageable {
public:
    virtual void hurt(int damage) = 0;
    // A blast of `damage` reaches it: a hit like any other, unless the target takes blasts
    // its own way (the survivor loses 1 whatever the blast; a fuel can goes off later).
    virtual void blasted(int damage) { hurt(damage); }

protected:
    ~Damageable() = default;
};
