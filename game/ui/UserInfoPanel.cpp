// UserInfoPanel: the profile's texts, castle and hero cards.
#include "game/ui/UserInfoPanel.h"

#include "engine/core/Debug.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveListJson.h"
#include "game/flow/CastleManager.h"
#include "game/ui/HeroPortrait.h"
#include "game/ui/ListRows.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Debug;
using listrows::ChildAt;
using listrows::ComponentOf;

// Fills the profile panel from the save record in curData. OpenPanel blanks the texts, opens the
// panel and writes the name, level, stages and castle, then MakeUnitPanel rebuilds the hero cards.
// The record keeps its lists as strings, which are parsed here; cards come from matching formation
// 0's keys with the saved heroes and then with LegionManager's units. curData must be set before
// OpenPanel is called.
void UserInfoPanel::Awake() {
    instance = this;
}

std::string UserInfoPanel::SingleModeText(int ladderStage) {
    // A chapter has 21 stages and both numbers count from 1: stage 0 gives 1-1, 20 gives 1-21, 21
    // gives 2-1 and 45 gives 3-4.
    return "Single Mode : " + std::to_string(ladderStage / 21 + 1) + "-" +
           std::to_string(ladderStage % 21 + 1);
}

void UserInfoPanel::ClearAllInfo() {
    for (engine::Text* t : {userId.get(), userLv.get(), userGrade.get(), userRank.get(), userRank2.get()}) {
        if (t) t->SetText("");
    }
}

void UserInfoPanel::OpenPanel() {
    // 1-2.
    ClearAllInfo();
    PanelBase::Open();
    // Without a record the panel still opens, with the five texts blank.
    if (!curData) return;
    const SaveManager::ServerSaveData& d = *curData;
    // 3-5. Another player's name is their own text: shown literally.
    if (userId) userId->SetText(engine::EscapeRichText(d.userName));
    if (userLv) userLv->SetText("Lv. " + std::to_string(d.userLv));
    if (userGrade) userGrade->SetText("");
    if (userRank) userRank->SetText(SingleModeText(d.ladderStage));
    if (userRank2) userRank2->SetText("Arena Mode : " + std::to_string(d.ladderStageArena));
    // 6-7. The castle, its picture, name and level.
    CastleManager* castles = CastleManager::instance;
    if (castles) {
        if (castleImg) castleImg->sprite = castles->GetCastleImage(d.curCastle);
        if (castleName) {
            Utility::SetLocalizeAddLocalize(castleName.get());
            castleName->SetText(castles->GetCastleName(d.curCastle));
        }
    }
    // Blanked first, so a record without castle levels does not keep the level of the profile
    // shown before.
    if (castleLv) castleLv->SetText("");
    if (!d.castleLvArray.empty()) {
        std::vector<int> levels = savejson::ParseList<int>("castleLvArray", d.castleLvArray);
        size_t race = size_t(CastleManager::GetCastleIdx(d.curCastle));
        // The unsigned index makes one comparison enough: a negative castle index would turn into
        // a huge value and end in the warning.
        if (race < levels.size()) {
            if (castleLv) castleLv->SetText("Lv. " + std::to_string(levels[race]));
        } else {
            Debug::LogWarning("UserInfoPanel: the record's castle levels have no entry {}", race);
        }
    }
    // 8.
    MakeUnitPanel();
}

void UserInfoPanel::MakeUnitPanel() {
    // 1-2.
    if (heroPanel) listrows::Clear(heroPanel->transform());
    if (!curData || curData->curHeroStruct.empty() || !heroPanel || !heroSlot) return;
    // 3. The hero list and formation 0's hero keys.
    auto heroes = savejson::ParseList<HeroSaveStruct>("curHeroStruct", curData->curHeroStruct);
    std::vector<int> keys;
    if (!curData->unitRocatelistValue0.empty())
        keys = savejson::ParseList<int>("unitRocatelistValue0", curData->unitRocatelistValue0);
    LegionManager* legion = LegionManager::instance;
    // 4. One card per placed hero that the record holds and this game knows.
    for (int key : keys) {
        auto hero = std::find_if(heroes.begin(), heroes.end(),
                                 [key](const HeroSaveStruct& h) { return h.heroKeyNum == key; });
        // The cards follow the order of the formation's keys; a key with no saved hero is passed
        // over without a log entry.
        if (hero == heroes.end()) continue;
        engine::GameObject* unit = nullptr;
        if (legion && legion->unitDB.ContainsKey(hero->unitKey)) unit = legion->unitDB[hero->unitKey].get();
        HeroInfo* info = unit ? unit->GetComponent<HeroInfo>() : nullptr;
        // One check covers a missing manager, an unknown unit key and a unit without HeroInfo,
        // since each leaves `info` null.
        if (!info) {
            Debug::LogWarning("UserInfoPanel: unknown unit '{}' in the record; no card", hero->unitKey);
            continue;
        }
        engine::GameObject* card = engine::Instantiate(*heroSlot, heroPanel->transform());
        card->SetActive(true);
        card->transform()->SetLocalScale({1, 1, 1});
        engine::Transform* t = card->transform();
        // The parts are found by position: the portrait is child 3 of child 0, the level child 1,
        // the grade child 0 of child 2. Reordering the card's children in the scene breaks this.
        if (auto* img = ComponentOf<engine::Image>(ChildAt(ChildAt(t, 0), 3)))
            img->sprite = HeroPortrait::Of(info, unit->GetComponent<HeroAbillity>());
        if (auto* lv = ComponentOf<engine::Text>(ChildAt(t, 1)))
            lv->SetText("Lv." + std::to_string(hero->unitLv));
        if (auto* grade = ComponentOf<engine::Text>(ChildAt(ChildAt(t, 2), 0)))
            grade->SetText(std::to_string(hero->heroEnhGrade));
        // No listener is added afterwards, so the cards are for display.
        if (auto* button = card->GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
    }
}

}  // namespace legion
