// OverlayLv: label contents and the label's physics step.
#include "game/ui/OverlayLv.h"

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "game/battle/HeroItem.h"
#include "game/battle/UnitSet.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/OverlayHPManager.h"

namespace legion {

// Fills a squad's level label and keeps it over the squad on screen. SetUnit links the label to a
// squad, finds its parts and writes level, grade and item icons once; later changes show only when
// UpdateLvInfo runs again. After that a physics step hides the label if a battle is playing,
// destroys it if the squad is gone, or else moves it to the squad's overlay position.
OverlayLv::OverlayLv(const OverlayLv& o) = default;

namespace {

template <class T>
T* PartAt(engine::Transform* root, std::string_view path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// An item icon shows while its slot holds an item, in the item's grade colour with its picture.
void DrawItem(engine::Image* icon, int item, bool isPlayer) {
    if (!icon) return;
    // -1 marks an empty slot and hides the icon; the item manager is still called with that -1.
    icon->gameObject()->SetActive(item != -1);
    if (ItemManager* items = ItemManager::instance)
        items->ItemSlotMakeScreen(icon->gameObject(), item, isPlayer);
}

}  // namespace

void OverlayLv::FindParts() {
    thisObj = gameObject();
    rectT = GetComponent<engine::RectTransform>();
    canvasG = GetComponent<engine::CanvasGroup>();
    textLv = PartAt<engine::Text>(transform(), "LvText");
    textGrade = PartAt<engine::Text>(transform(), "GradeText");
    item0 = PartAt<engine::Image>(transform(), "Items/Item0");
    item1 = PartAt<engine::Image>(transform(), "Items/Item1");
    item2 = PartAt<engine::Image>(transform(), "Items/Item2");
}

void OverlayLv::SetUnit(engine::GameObject* tgtUnit) {
    // The parts must be linked before UpdateLvInfo, which skips a text or icon whose link is null.
    FindParts();
    unit = tgtUnit;
    unitSet = tgtUnit ? tgtUnit->GetComponent<UnitSet>() : nullptr;
    UpdateLvInfo();
    // FixedUpdate waits for this flag; without it, a label not yet given a squad would destroy
    // itself on its first step outside a battle.
    isInit = true;
    gameObject()->SetActive(true);
}

void OverlayLv::UpdateLvInfo() {
    UnitSet* set = unitSet.get();
    if (!set) return;
    if (textLv) textLv->text = "Lv. " + std::to_string(set->cur.lv);
    if (textGrade) textGrade->text = std::to_string(set->cur.grade);

    // Stays all -1, so no icon shows, for a player squad the roster lacks or an enemy outside PvP.
    std::array<int, 3> items{-1, -1, -1};
    if (set->isPlayer) {
        if (LegionManager* legion = LegionManager::instance) {
            auto& roster = legion->UnitDBKeyHero();
            if (roster.ContainsKey(set->cur.unitKeynum)) {
                engine::GameObject* hero = roster[set->cur.unitKeynum].get();
                if (HeroItem* item = hero ? hero->GetComponent<HeroItem>() : nullptr) {
                    items = {item->curItem0, item->curItem1, item->curItem2};
                }
            }
        }
    } else if (ZRGameManager::instance && ZRGameManager::instance->isPvPMode) {
        items = {set->cur.curItem0, set->cur.curItem1, set->cur.curItem2};
    }
    DrawItem(item0.get(), items[0], set->isPlayer);
    DrawItem(item1.get(), items[1], set->isPlayer);
    DrawItem(item2.get(), items[2], set->isPlayer);
}

void OverlayLv::ActiveImage(bool isActive) {
    for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(isActive);
}

void OverlayLv::FixedUpdate() {
    if (!isInit) return;
    // A label hidden by a battle stays hidden: the battle's end removes it and the rebuilt squads
    // make new ones.
    if (ZRGameManager::instance && ZRGameManager::instance->gameState == ZRGameManager::GAME_STATE_PLAY) {
        gameObject()->SetActive(false);
        return;
    }
    engine::GameObject* squad = unit.get();
    if (!squad) {
        engine::Destroy(gameObject());
        return;
    }
    // Only the children are switched; the label's own object stays active, so a later step can
    // show them again.
    ActiveImage(squad->activeSelf());
    engine::Vec3 at;
    // On a screen 960 pixels wide the factor is 1920 / 960 = 2, so screen point (300, 200) becomes
    // (600, 400). Without a field camera the label keeps its last place.
    if (OverlayHPManager::ToOverlay(squad->transform()->position(), true, at)) {
        transform()->SetLocalPosition(at);
        transform()->SetLocalScale(engine::Vec3{1, 1, 1});
    }
}

}  // namespace legion
