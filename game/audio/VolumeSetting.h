#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Slider.h"

class MusicBGList;

// The music volume slider: shows the music list's volume whenever its panel is shown, and
// hands every change to the music list, which stores it as a whole number 0 to 100.
class VolumeSetting final : public engine::Component {
public:
    engine::ComponentRef<engine::ui::Slider> slider;

    // Bound to the slider's value change: the value truncated toward zero (37.8 gives 37).
    void onValueChange();

    void onStart() override;
    void onEnable() override;

private:
    void showVolume();
    engine::ComponentRef<MusicBGList> bgMusic;
};
