// TownSelectPopup: castle cards, the pick and what follows it.
#include "game/ui/TownSelectPopup.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/StartModeManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/PanelCastleSkillArena.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;

namespace {

// Builds one card per castle and carries the player's pick into the arena run or the start flow.
// Each open method sets isArenaMode before InitSelect builds the cards. A tap runs SelectTown,
// which applies the castle and then calls ClosePanel to start the next step. Both read the flag
// set at opening to choose their branch.
GameObject* ChildAt(GameObject* g, int i) {
    engine::Transform* t = g ? g->transform() : nullptr;
    return t && i < t->childCount() ? t->GetChild(i)->gameObject() : nullptr;
}

void SetText(GameObject* g, const std::string& s) {
    if (auto* text = g ? g->GetComponentInChildren<engine::Text>(true) : nullptr) {
        Utility::SetLocalizeAddLocalize(text);
        text->SetText(s);
    }
}

}  // namespace

CastleManager* TownSelectPopup::Castles() const {
    // The castle manager linked in the scene wins over the global instance.
    return castleManager ? castleManager.get() : CastleManager::instance.get();
}

void TownSelectPopup::OpenStartMode() {
    isArenaMode = false;
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    gameObject()->SetActive(true);
    InitSelect();
}

void TownSelectPopup::Open() {
    isArenaMode = true;
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    gameObject()->SetActive(true);
    InitSelect();
    if (LegionManager* legion = LegionManager::instance) {
        // Only the arena opening empties both legions; OpenStartMode leaves them as they are.
        legion->ClearPlayerLegionData();
        legion->ClearEnemyLegionData();
    }
}

void TownSelectPopup::InitSelect() {
    if (townPanel) {
        engine::Transform* t = townPanel->transform();
        // Old cards go first, or each opening would add a second set. Counting down keeps the
        // remaining indices valid even if a child leaves the list at once.
        for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
    }
    CastleManager* castles = Castles();
    // The old cards are already marked for removal here, so a missing table or template leaves an
    // empty panel.
    if (!castles || !townSlot || !townPanel) {
        engine::Debug::LogWarning("TownSelectPopup: no castle table, card template or card parent");
        return;
    }
    for (const auto& [key, info] : castles->dic) {
        GameObject* card = engine::Instantiate(*townSlot, townPanel->transform());
        card->SetActive(true);
        card->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
        // The listener outlives this pass of the loop, so it captures its own copy of the key.
        std::string pick = key;
        for (int i = 0; i < card->transform()->childCount(); ++i) {
            GameObject* child = ChildAt(card, i);
            // The button is found by its name, whereas the picture, name and description below are
            // found by child position, so reordering the template's children affects those three.
            if (child->name != "Btn") continue;
            if (auto* btn = child->GetComponent<engine::Button>()) {
                btn->onClick.RemoveAllListeners();
                btn->onClick.AddListener([this, pick] { SelectTown(pick); });
            }
        }
        if (auto* image = ChildAt(card, 1) ? ChildAt(card, 1)->GetComponent<engine::Image>() : nullptr)
            image->sprite = castles->GetCastleImage(key);
        SetText(ChildAt(ChildAt(card, 2), 0), castles->GetCastleName(key));
        SetText(ChildAt(card, 3), castles->GetCastleDesc(key));
    }
}

void TownSelectPopup::SelectTown(const std::string& key) {
    CastleManager* castles = Castles();
    // An unknown key is refused before the sound and before any change, and the popup stays open.
    if (!castles || !castles->dic.ContainsKey(key)) {
        engine::Debug::LogWarning("TownSelectPopup: '{}' is not a castle", key);
        return;
    }
    AudioManager::PlaySound(selectSound, {0, 0, 0}, 0);
    if (isArenaMode) {
        castles->ChangePlayerCastle(key, true);
        // The run's castle key and race are set before ClosePanel calls StartUnitSet, so the next
        // step starts with the new pick.
        if (ArenaModeManager::instance) ArenaModeManager::instance->curCastleKey = key;
        // The run's castle components take the arena tree's race.
        PanelCastleSkillArena::curCastleNum = CastleManager::GetCastleIdx(key);
    } else {
        if (SaveManager* save = SaveManager::instance) {
            auto idx = static_cast<size_t>(CastleManager::GetCastleIdx(key));
            // A negative index would become a huge size_t and fail the range test, so it cannot
            // write before the list. The level is set before the castle change below.
            if (idx < save->castleLv.size()) save->castleLv[idx] = 1;
        }
        castles->ChangePlayerCastle(key, true);
    }
    ClosePanel();
}

void TownSelectPopup::ClosePanel() {
    // The popup hides before the next step is looked up, so it is closed even when only a warning
    // follows.
    gameObject()->SetActive(false);
    if (isArenaMode) {
        if (ArenaModeManager::instance) {
            ArenaModeManager::instance->StartUnitSet();
        } else {
            engine::Debug::LogWarning("TownSelectPopup: no arena run to continue");
        }
        return;
    }
    StartModeManager* start = StartModeManager::instance;
    // The link holds a plain object, so the popup component is fetched from it; a missing manager,
    // link or component ends in the same warning.
    HeroSelectPopup* heroes =
        start && start->heroSelectPopup ? start->heroSelectPopup->GetComponent<HeroSelectPopup>() : nullptr;
    if (heroes) {
        heroes->OpenStartMode();
    } else {
        engine::Debug::LogWarning("TownSelectPopup: no hero pick popup to open");
    }
}

}  // namespace legion
