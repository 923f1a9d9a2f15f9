/*
 * Builds the equipment shop: headings, the coin count, the survivor's standing, three goods cards,
 * two navigation buttons and three dialogs. One EquipmentController is made near the start, and
 * the rest of the build fills its fields with references to labels, sounds and dialogs. Clicks and
 * cancel presses then flow back into that controller's methods, so the widgets carry no shop rules
 * themselves. The helpers make the repeated pieces and return the parts that the builder still has
 * to link. Pieces that move on an upright screen get a second placement beside their first.
 */
#include <algorithm>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/menus/EquipmentController.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/SceneKit.h"
#include "game/state/CustomMap.h"
#include "game/state/Guns.h"
#include "game/state/KEY.h"
#include "game/state/SaveLoadManager.h"

namespace {

using engine::ui::TextAnchor;
const engine::Color kGold{1.0f, 0.82f, 0.35f, 1.0f};
const engine::Color kSoft{0.85f, 0.85f, 0.85f, 1.0f};

// A price: a coin and the amount, with an optional note above it.
engine::GameObject& priceTag(engine::Scene& s, engine::GameObject& card, const std::string& name, const std::string& note,
                             const std::string& icon, int price) {
    // Vertical anchors run downward, 0 at the top and 1 at the bottom, so the tag ends 22 above
    // the card's lower edge.
    engine::GameObject& tag = kit::rect(s, card, name, {0.5f, 1.0f}, {0, -22}, {230, 96});
    if (!note.empty()) {
        engine::GameObject& row = menukit::iconLabel(s, tag, name + "Note", icon, note, 24, {0.5f, 0.0f}, {0, 0},
                                                     {200, 36});
        (void)row;
    }
    engine::GameObject& cost = kit::image(s, tag, name + "Cost", "ui_button", {0.5f, 1.0f}, {0, 0}, {200, 54},
                                          {1.0f, 1.0f, 1.0f, 1.0f});
    // The plate is a picture of a button, not a button: it lets the pointer through, so that a
    // press on the price reaches the card's own button.
    cost.getComponent<engine::ui::Image>()->raycastTarget = false;
    menukit::iconLabel(s, cost, name + "Amount", "icon_coin", std::to_string(price), 30, {0.5f, 0.5f}, {0, -2},
                       {130, 40});
    // The whole tag is returned, so that a caller can show or hide the note and the price as one.
    return tag;
}

// The parts of a goods card that the builder links afterwards. The pointers own nothing; they
// point into objects held by the scene.
struct Card {
    engine::ui::Button* button;
    engine::ui::Text* count;
    engine::GameObject* root;
};

// A goods card: picture, name, what is owned, and (added by the caller) its price tags. It sits
// at `along` of the row's width (0 its left end, 1 its right), so the cards spread over
// whatever width the row has.
Card goodsCard(engine::Scene& s, engine::GameObject& parent, const std::string& name, const std::string& caption,
               const std::string& picture, const std::string& countIcon, float along) {
    const engine::Vec2 size{250, 400};
    engine::GameObject& card = kit::image(s, parent, name, "ui_panel", {along, 0.0f}, {0, 0}, size);
    auto& b = card.addComponent<engine::ui::Button>();
    b.targetGraphic = card.getComponent<engine::ui::Image>();
    kit::text(s, card, name + "Caption", caption, 32, {0.5f, 0.0f}, {0, 8}, {230, 40}, TextAnchor::MiddleCenter, kGold);
    auto& pic = kit::image(s, card, name + "Picture", picture, {0.5f, 0.0f}, {0, 62}, {200, 120});
    pic.getComponent<engine::ui::Image>()->preserveAspect = true;
    pic.getComponent<engine::ui::Image>()->raycastTarget = false;
    engine::GameObject& owned = menukit::iconLabel(s, card, name + "Owned", countIcon, "0", 30, {0.5f, 0.0f}, {0, 196},
                                                   {140, 44});
    kit::focusRing(s, card, b, size);
    // The count is found as the last child of the icon row, so this depends on the text being
    // added after the icon.
    return {&b, owned.child(owned.childCount() - 1)->getComponent<engine::ui::Text>(), &card};
}

// One row of the standing panel, `y` below its top. The text starts empty and is returned for the
// controller to fill; like goodsCard, this expects the row's last child to be the text.
engine::ui::Text& standingLine(engine::Scene& s, engine::GameObject& panel, const std::string& name,
                               const std::string& icon, float y) {
    engine::GameObject& row = menukit::iconLabel(s, panel, name, icon, "", 28, {0.0f, 0.0f}, {28, y}, {300, 40});
    return *row.child(row.childCount() - 1)->getComponent<engine::ui::Text>();
}

// A message dialog with one OK button.
engine::ui::Button& notice(engine::Scene& s, engine::GameObject& canvas, engine::GameObject*& out,
                           const std::string& name, const std::string& heading, const std::string& message) {
    menukit::Dialog d = menukit::dialog(s, canvas, name, heading, {600, 320});
    kit::text(s, d.panel, name + "Message", message, 28, {0.5f, 0.0f}, {0, 100}, {540, 80},
              TextAnchor::MiddleCenter);
    auto& ok = kit::button(s, d.panel, name + "OK", "OK", {0.5f, 1.0f}, {0, -30}, {220, kit::kTouch}, 32);
    d.frame.defaultButton = ok;
    // The button is the return value, so the root goes out through the parameter: the caller needs
    // it for the cancel handler and for the shop's reference.
    out = &d.root;
    return ok;
}

}  // namespace

void buildShopScene(engine::Scene& s) {
    // The lasting state is read first: the labels show it.
    s.createObject("SaveLoad").addComponent<SaveLoadManager>();
    engine::GameObject& root = s.createObject("Shop");
    // The controller exists before the widgets, so that each can be assigned to its field, or
    // bound to its methods, as soon as it is made.
    auto& shop = root.addComponent<EquipmentController>();

    engine::GameObject& canvas = menukit::canvas(s, "ShopCanvas");
    menukit::backdrop(s, canvas, 0.7f);
    menukit::hasUprightLayout(canvas);
    auto& title = menukit::title(s, canvas, "Title", "EQUIPMENT", 56, {0.0f, 0.0f}, {40, 24}, {400, 70});
    // Upright, one column: the headings, the standing, the goods a little smaller, the buttons.
    menukit::uprightTitle(title, {0.5f, 0.0f}, {0, 24}, {400, 70}, 56);
    // Written now as the shop will show it, so the title's shadow says the same; a long map
    // name in a smaller size, to stay on one line.
    const std::string heading = CustomMap::missionTitle(KEY::currentMission);
    // About 600 units are shared among the characters, within 24 to 56. "MISSION 1" has 9, giving
    // 66, cut to 56; a name of 20 gets 30; from 25 on it stays at 24. Counting at least one
    // character avoids a division by zero for an empty name.
    const int headingSize = std::clamp(static_cast<int>(600 / std::max<size_t>(heading.size(), 1)), 24, 56);
    shop.txtMission = menukit::title(s, canvas, "Mission", heading, headingSize, {0.5f, 0.0f}, {0, 24}, {420, 70},
                                     engine::Color::white());
    menukit::uprightTitle(*shop.txtMission, {0.5f, 0.0f}, {0, 100}, {640, 70}, headingSize);
    engine::GameObject& coins = kit::image(s, canvas, "Coins", "ui_panel", {1.0f, 0.0f}, {-40, 24}, {250, 70});
    menukit::upright(coins, {0.5f, 0.0f}, {0, 180}, {250, 70});
    engine::GameObject& coinRow = menukit::iconLabel(s, coins, "CoinRow", "icon_coin", "0", 36, {0.5f, 0.5f}, {0, 0},
                                                     {200, 50});
    shop.txtCoin = *coinRow.child(1)->getComponent<engine::ui::Text>();
    shop.clickSoundItem = menukit::sound(s, canvas, "ClickItem", "button_click");
    shop.clickSoundMenu = menukit::sound(s, canvas, "ClickMenu", "button_click");
    shop.cashSound = menukit::sound(s, canvas, "Cash", "pickup_money");

    // The survivor's standing.
    engine::GameObject& standing = kit::image(s, canvas, "Standing", "ui_panel", {0.0f, 0.0f}, {40, 120}, {360, 420});
    menukit::upright(standing, {0.5f, 0.0f}, {0, 266}, {360, 420});
    kit::text(s, standing, "StandingCaption", "SURVIVOR", 32, {0.5f, 0.0f}, {0, 8}, {320, 40},
              TextAnchor::MiddleCenter, kGold);
    shop.txtLevel = standingLine(s, standing, "Level", "icon_level", 70);
    shop.txtHP = standingLine(s, standing, "HP", "icon_heart", 122);
    shop.txtSpeed = standingLine(s, standing, "Speed", "icon_shake", 174);
    auto& exp = menukit::slider(s, standing, "EXP", {0.5f, 0.0f}, {0, 262}, {300, 22});
    exp.interactable = false;
    // A slider that is not interactable is tinted with its disabled colour; white leaves the bar
    // looking as drawn.
    exp.disabledColor = engine::Color::white();
    exp.gameObject().child(1)->setActive(false);  // a bar, not a knob to drag
    shop.sliderEXP = exp;
    shop.txtEXP = kit::text(s, standing, "EXPText", "", 24, {0.5f, 0.0f}, {0, 290}, {300, 34});
    kit::text(s, standing, "EXPCaption", "EXPERIENCE", 20, {0.5f, 0.0f}, {0, 228}, {300, 28},
              TextAnchor::MiddleCenter, kSoft);
    shop.txtTotalDead = standingLine(s, standing, "Dead", "icon_skull", 346);

    // The goods: from the standing to the right edge, however wide the screen is.
    engine::GameObject& goods = kit::rect(s, canvas, "Goods", {0.0f, 0.0f}, {430, 120}, {810, 420});
    auto* goodsRect = goods.getComponent<engine::ui::RectTransform>();
    goodsRect->anchorMax = {1.0f, 0.0f};
    // Offsets are measured from the anchors, so they follow the change of anchorMax. The left edge
    // stays at 430, the right edge keeps 40 from the screen's side: a canvas 1280 wide gives the
    // row 1280 - 430 - 40 = 810, one of 1600 gives 1130.
    goodsRect->setOffsets({430, 120}, {-40, 540});
    // Upright, the standing ends at 266 + 420 = 686, so the row starts 20 below it. At 0.84 its
    // 810 units shrink to about 680.
    menukit::upright(goods, {0.5f, 0.0f}, {0, 706}, {810, 420}, 0.84f);
    Card shotgun = goodsCard(s, goods, "Shotgun", "SHOTGUN", "icon_shotgun", "icon_ammo", 0.0f);
    Card rifle = goodsCard(s, goods, "Rifle", "RIFLE", "icon_rifle", "icon_ammo", 0.5f);
    Card bomb = goodsCard(s, goods, "Grenade", "GRENADE", "icon_grenade", "icon_grenade", 1.0f);
    shop.txtAmmoShotgun = *shotgun.count;
    shop.txtAmmoRilfe = *rifle.count;
    shop.txtBomb = *bomb.count;
    // The unlock price and the ammunition price occupy the same place at the card's foot, so they
    // are readable only while one of them is inactive. The controller gets a reference to each;
    // the rifle's card works the same way.
    shop.shotgunPrice = priceTag(s, *shotgun.root, "ShotgunPrice", "LOCKED", "icon_lock", kGuns[1].price).ref();
    shop.shotgunAmmoPrice = priceTag(s, *shotgun.root, "ShotgunAmmoPrice", "+10 AMMO", "icon_ammo",
                                     EquipmentController::kAmmoPackPrice).ref();
    shop.riflePrice = priceTag(s, *rifle.root, "RiflePrice", "LOCKED", "icon_lock", kGuns[2].price).ref();
    shop.rifleAmmoPrice = priceTag(s, *rifle.root, "RifleAmmoPrice", "+10 AMMO", "icon_ammo",
                                   EquipmentController::kAmmoPackPrice).ref();
    priceTag(s, *bomb.root, "GrenadePrice", "MAX 10", "", EquipmentController::kBombPrice);
    // buyGun needs the gun's index in kGuns, 1 for the shotgun and 2 for the rifle, hence a
    // lambda. It holds a ComponentRef and tests it at the click, so a click that finds the
    // controller gone does nothing.
    shotgun.button->onClick.add([ref = engine::ComponentRef<EquipmentController>(shop)] {
        if (auto* c = ref.get()) c->buyGun(1);
    });
    rifle.button->onClick.add([ref = engine::ComponentRef<EquipmentController>(shop)] {
        if (auto* c = ref.get()) c->buyGun(2);
    });
    bomb.button->onClick.add(kit::call(shop, &EquipmentController::buyBomb));

    auto& back = kit::button(s, canvas, "btnBack", "MAIN MENU", {0.0f, 1.0f}, {40, -36}, {280, kit::kTouch}, 32,
                             kit::Style::Secondary);
    auto& start = kit::button(s, canvas, "btnStart", "START MISSION", {1.0f, 1.0f}, {-40, -36}, {400, 90}, 40);
    menukit::upright(back.gameObject(), {0.0f, 1.0f}, {24, -36}, {260, kit::kTouch});
    menukit::upright(start.gameObject(), {1.0f, 1.0f}, {-24, -36}, {380, 90});
    back.onClick.add(kit::call(shop, &EquipmentController::back));
    start.onClick.add(kit::call(shop, &EquipmentController::loadMission));
    auto& scope = menukit::scopeOf(canvas);
    scope.firstSelected = start;
    // Cancel leaves the shop by the same method as the MAIN MENU button; the open dialogs have
    // scopes and cancel handlers of their own.
    scope.onCancel.add(kit::call(shop, &EquipmentController::back));

    // The dialogs, over everything else.
    menukit::Dialog confirmDialog = menukit::dialog(s, canvas, "ConfirmDialog", "UNLOCK", {600, 320});
    engine::GameObject& confirm = confirmDialog.root;
    // Left empty here, because the question depends on the gun being bought; the controller writes
    // it through this reference.
    shop.txtMessage = kit::text(s, confirmDialog.panel, "Message", "", 30, {0.5f, 0.0f}, {0, 100}, {540, 80});
    auto& yes = kit::button(s, confirmDialog.panel, "btnYes", "BUY", {0.5f, 1.0f}, {-130, -30}, {220, kit::kTouch}, 32);
    auto& no = kit::button(s, confirmDialog.panel, "btnNo", "CANCEL", {0.5f, 1.0f}, {130, -30}, {220, kit::kTouch}, 32,
                               kit::Style::Secondary);
    // Cancel is the default button here and the first one selected below, so a confirm press made
    // by reflex does not start on BUY.
    confirmDialog.frame.defaultButton = no;
    yes.onClick.add(kit::call(shop, &EquipmentController::OK));
    no.onClick.add(kit::call(shop, &EquipmentController::hideConfirmDialog));
    menukit::scopeOf(confirm).firstSelected = no;
    menukit::scopeOf(confirm).onCancel.add(kit::call(shop, &EquipmentController::hideConfirmDialog));
    shop.confirmDialog = confirm.ref();

    // notice() sets this pointer before returning, which is why it can be dereferenced below
    // without a test.
    engine::GameObject* warning = nullptr;
    auto& warningOk = notice(s, canvas, warning, "WarningDialog", "NOT ENOUGH COINS",
                             "Pick up more coins in the missions.");
    warningOk.onClick.add(kit::call(shop, &EquipmentController::hideWarningDialog));
    menukit::scopeOf(*warning).onCancel.add(kit::call(shop, &EquipmentController::hideWarningDialog));
    shop.warningDialog = warning->ref();

    engine::GameObject* limit = nullptr;
    // The limit is spelled out in this message and on the grenade's "MAX 10" tag, so a new limit
    // means editing both texts.
    auto& limitOk = notice(s, canvas, limit, "LimitDialog", "GRENADE LIMIT", "You can carry at most 10 grenades.");
    limitOk.onClick.add(kit::call(shop, &EquipmentController::hideWarningBombDialog));
    menukit::scopeOf(*limit).onCancel.add(kit::call(shop, &EquipmentController::hideWarningBombDialog));
    shop.limitDialog = limit->ref();

    shop.animator = menukit::fade(s);
}
