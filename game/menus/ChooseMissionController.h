#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"

namespace engine {
class PrefStore;
}

// Mission selection: shows the buttons "Mission1" to "Mission4" as the missions are
// unlocked, each with the stars it earned, and leads on to the shop with the chosen mission.
//
// A mission button has its star picture as child 1 and, on itself, an animator the scene
// supplies switched off; it runs for a mission not yet finished.
class ChooseMissionController final : public engine::Component {
public:
    engine::ComponentRef<engine::AudioSource> clickSound;
    engine::ComponentRef<engine::Animator> animator;
    // The picture for each stored star count (index 0 is never shown).
    std::vector<engine::SpritePtr> sprites;

    // Bound to the button of mission `mission` (1 to 4).
    void selectMission(int mission);
    // Bound to the card of a map of the player's own (CustomMap): on to the shop as with a
    // mission, which then plays the map.
    void selectMap(const std::string& path, const std::string& name);
    // Bound to the "ENDLESS NIGHT" card (object "EndlessNight", on the last page once mission 1
    // is finished): on to the endless night's choice of map.
    void selectEndless();
    static bool endlessOpen(const engine::PrefStore& prefs);

    void onLoad() override;
    void onStart() override;

private:
    engine::Sequence _loadMission();
    engine::Sequence _loadScene(int index);
};
