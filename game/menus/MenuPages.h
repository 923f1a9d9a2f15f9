#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

// A menu with more than one screenful: one page shown at a time, turned by a previous and a
// next button, which the arrows, the pad, the mouse and a finger all reach. The buttons of
// the end pages hide what leads nowhere; focus goes to the first widget of the page shown.
class MenuPages final : public engine::Component {
public:
    struct Page {
        engine::ObjectRef root;
        engine::ComponentRef<engine::ui::Selectable> first;  // where the focus goes; may be empty
    };
    std::vector<Page> pages;
    engine::ObjectRef previousButton, nextButton;
    // Shows "2 / 3"; may be empty.
    engine::ComponentRef<engine::ui::Text> label;
    engine::ComponentRef<engine::AudioSource> clickSound;

    int page() const { return current_; }
    // Shows page `index` (clamped to the pages there are).
    void show(int index);
    void next();
    void previous();

    void onStart() override;

private:
    void turnTo(int index, bool moveFocus);

    int current_ = 0;
};
