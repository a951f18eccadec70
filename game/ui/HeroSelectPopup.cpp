// HeroSelectPopup: offers, cards and picks.
#include "game/ui/HeroSelectPopup.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/battle/HeroAbillity.h"
#include "game/data/LegionManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Utility.h"

using engine::Debug;
using engine::GameObject;

void HeroSelectPopup::OpenStartMode() {
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    gameObject()->SetActive(true);
    firstUnitCount = 0;
    InitSelect(true, false);
}

void HeroSelectPopup::Open(int stage) {
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    gameObject()->SetActive(true);
    firstUnitCount = 0;
    curStage = stage;
    InitSelect(true, true);
}

void HeroSelectPopup::OpenSelect(int stage) {
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    gameObject()->SetActive(true);
    curStage = stage;
    InitSelect(false, true);
}

void HeroSelectPopup::InitSelect(bool isFirst, bool isArenaMode) {
    offer.clear();
    if (townPanel) {
        engine::Transform* t = townPanel->transform();
        for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
    }
    LegionManager* legion = LegionManager::instance;
    if (!legion) {
        Debug::LogWarning("HeroSelectPopup: no roster; nothing to offer");
        return;
    }
    for (int card = 0; card < kOfferSize; ++card) {
        std::string key;
        for (int draw = 0; draw < kMaxDraws && key.empty(); ++draw) {
            std::string k = legion->GetRandomHeroIdxArena(0);
            if (k.empty()) break;
            bool owned = !isArenaMode && legion->totalUnitDic.ContainsKey(k);
            bool shown = std::find(offer.begin(), offer.end(), k) != offer.end();
            if (!owned && !shown) key = k;
        }
        // A pool without three fresh kinds gives a shorter offer instead of drawing for ever.
        if (key.empty()) {
            Debug::LogWarning("HeroSelectPopup: only {} kinds to offer", offer.size());
            break;
        }
        offer.push_back(key);
        BuildCard(key, isFirst, isArenaMode);
    }
}

void HeroSelectPopup::BuildCard(const std::string& key, bool isFirst, bool isArenaMode) {
    if (!townSlot || !townPanel) return;
    GameObject* card = engine::Instantiate(*townSlot, townPanel->transform());
    card->SetActive(true);
    card->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
    engine::Transform* t = card->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->name != "Btn") continue;
        if (auto* btn = child->GetComponent<engine::Button>()) {
            btn->onClick.RemoveAllListeners();
            btn->onClick.AddListener([this, key, isFirst, isArenaMode] { SelecHero(key, isFirst, isArenaMode); });
        }
    }
    if (auto* name = card->GetComponentInChildren<engine::Text>(true)) {
        LegionManager* legion = LegionManager::instance;
        const auto* tpl = legion ? legion->unitDB.Find(key) : nullptr;
        HeroAbillity* abil = tpl && *tpl ? (*tpl)->GetComponent<HeroAbillity>() : nullptr;
        Utility::SetLocalizeAddLocalize(name);
        name->SetText(engine::Localization::Get(abil ? abil->unitKeyString : key));
    }
}

void HeroSelectPopup::SelecHero(const std::string& key, bool isFisrt, bool isArenaMode) {
    if (std::find(offer.begin(), offer.end(), key) == offer.end()) {
        Debug::LogWarning("HeroSelectPopup: '{}' is not on offer", key);
        return;
    }
    AudioManager::PlaySound(selectSound, {0, 0, 0}, 0);
    LegionManager* legion = LegionManager::instance;
    if (legion) {
        if (isArenaMode) {
            int before = legion->GetArenaKey(key);
            int heroKey = legion->AddUnitArenaMode(key);
            if (before < 0 && heroKey >= 0) legion->GenerateUnitRandomPos(heroKey, true);
        } else {
            legion->AddUnit(key);
        }
    }
    offer.clear();
    ClosePanel();
    if (isFisrt) {
        ++firstUnitCount;
        if (firstUnitCount < firstUnitMax) {
            gameObject()->SetActive(true);
            InitSelect(true, isArenaMode);
        } else if (isArenaMode) {
            if (hooks.openItemSelect) hooks.openItemSelect(curStage);
        } else if (legion) {
            legion->SaveTotalDic();
        }
    } else if (isArenaMode && isItemSelect) {
        isItemSelect = false;
        if (hooks.openItemSelect) hooks.openItemSelect(curStage);
    }
    if (hooks.afterAdd) hooks.afterAdd();
}
