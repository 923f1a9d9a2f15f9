/*
 * Compares the label with the previous frame; hiding it empties the remembered text, so its return
 * counts as new.
 */
#include "game/audio/SoundOnTextChange.h"

void SoundOnTextChange::onFrame() {
    const engine::ui::Text* t = label.get();
    const bool showing = t && t->enabled() && !t->text.empty();
    if (showing && (!wasShown_ || t->text != shown_))
        if (engine::AudioSource* s = sound.get()) s->play();
    wasShown_ = showing;
    shown_ = showing ? t->text : std::string();
}
