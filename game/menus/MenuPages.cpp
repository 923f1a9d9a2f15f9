/*
 * Every page change goes through turnTo, which clamps the index, shows that page alone and updates
 * the buttons and label. The scene start uses it too, but leaves the focus where it is.
 */
#include "game/menus/MenuPages.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

void MenuPages::onStart() { turnTo(current_, false); }

void MenuPages::show(int index) { turnTo(index, true); }

void MenuPages::turnTo(int index, bool moveFocus) {
    const int count = static_cast<int>(pages.size());
    // Clamped at both ends: with 3 pages, index 3 becomes 2 and -1 becomes 0, so next and previous
    // need no check of their own. No pages gives 0.
    current_ = count == 0 ? 0 : (index < 0 ? 0 : (index >= count ? count - 1 : index));
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* p = pages[static_cast<size_t>(i)].root.get()) p->setActive(i == current_);
    if (engine::GameObject* b = previousButton.get()) b->setActive(current_ > 0);
    if (engine::GameObject* b = nextButton.get()) b->setActive(current_ + 1 < count);
    // Counted from 1 for the player; a single page needs no number.
    if (label) label->text = count > 1 ? std::to_string(current_ + 1) + " / " + std::to_string(count) : "";
    if (count == 0 || !moveFocus) return;
    // The focus stays in the menu: on the page's first widget, not on a button just hidden.
    if (auto* ui = engine().find<engine::ui::UiSystem>())
        if (auto* first = pages[static_cast<size_t>(current_)].first.get()) ui->setFocus(first);
}

void MenuPages::next() {
    if (clickSound) clickSound->play();
    show(current_ + 1);
}

void MenuPages::previous() {
    if (clickSound) clickSound->play();
    show(current_ - 1);
}
