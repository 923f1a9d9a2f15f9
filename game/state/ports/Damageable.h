#pragma once

// The one way damage reaches anything that can be hurt: the survivor, zombies, the boss,
// crates and fuel cans. Blasts find their targets by tag and call this, so they need not
// know the classes behind it. Each implementer keeps its own one-way flag, so dying,
// breaking or exploding happens once however many hits land.
class Damageable {
public:
    virtual void hurt(int damage) = 0;

protected:
    ~Damageable() = default;
};
