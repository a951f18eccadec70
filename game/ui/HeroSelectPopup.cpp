// HeroSelectPopup: drawing the offer, the hero cards with their portraits, the pick and the opening series.
#include "game/ui/HeroSelectPopup.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/SynergyManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/skills/HeroSkill.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelTools.h"
#include "game/ui/SelectOffer.h"
#include "game/ui/UITooltipSlot.h"
#include "game/ui/UITooltipSlotSkill.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Debug;
using engine::GameObject;
using engine::Transform;

using paneltools::DestroyChildren;
using paneltools::NamedComponent;

// Draws up to three different hero kinds, shows each as a card and turns the clicked one into a
// roster hero. InitSelect collects the kinds it may offer, draws among them and builds the cards.
// A card's handler leads to SelecHero, which adds the hero, closes the panel and lets AfterPick
// open the next offer, open the item offer or save the roster. The `offer` list ties these steps
// together: draws avoid the kinds in it and SelecHero refuses a kind outside it. For an arena
// offer curStage must be set before InitSelect, because the tier roll reads it.
LegionManager* HeroSelectPopup::Legion() const {
    return legionManager ? legionManager.get() : LegionManager::instance.get();
}

// Leaves curStage alone: a new game's offer uses tier 0 and never rolls one. Resetting
// firstUnitCount starts the opening series over.
void HeroSelectPopup::OpenStartMode() {
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    gameObject()->SetActive(true);
    firstUnitCount = 0;
    InitSelect(true, false);
}

// The stage is stored before InitSelect so that the tier is rolled for this stage and not for the
// previous one.
void HeroSelectPopup::Open(int stage) {
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    gameObject()->SetActive(true);
    firstUnitCount = 0;
    curStage = stage;
    InitSelect(true, true);
}

// A single offer: with isFirst false, firstUnitCount is neither reset nor advanced, so the pick
// does not lead to another hero offer.
void HeroSelectPopup::OpenSelect(int stage) {
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    gameObject()->SetActive(true);
    curStage = stage;
    InitSelect(false, true);
}

int HeroSelectPopup::RollTier() const {
    return selectoffer::RollTier(curStage, lvUpFactor);
}

// With `fullRoster` the tier is ignored and the result is the kinds of the heroes in
// unitDBKeyHeroInfoArena. Otherwise it is one pool of heroRandomGrade: the rolled tier for an
// arena run, pool 0 for a new game.
std::vector<std::string> HeroSelectPopup::Acceptable(bool isArenaMode, bool fullRoster, int tier) const {
    LegionManager* legion = Legion();
    std::vector<std::string> keys;
    // Dropping empty and repeated keys makes the size of the list the number of distinct kinds.
    // InitSelect relies on that: two heroes of one kind counted twice would ask DrawCandidate for
    // a kind that does not exist.
    auto add = [&keys](const std::string& k) {
        if (!k.empty() && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    };
    if (fullRoster) {
        for (auto& [heroKey, hero] : legion->unitDBKeyHeroInfoArena) {
            if (auto* info = hero ? hero->GetComponent<HeroInfo>() : nullptr) add(info->unitKey);
        }
        return keys;
    }
    int pool = isArenaMode ? tier : 0;
    // A tier without a pool gives an empty list, which InitSelect handles as an offer with nothing
    // to pick.
    if (pool < 0 || pool >= static_cast<int>(legion->heroRandomGrade.size())) return keys;
    for (const std::string& k : legion->heroRandomGrade[static_cast<size_t>(pool)]) {
        // Only a new game leaves out kinds already owned. An arena offer may repeat a held kind,
        // and its card then shows the "Owned" mark.
        if (!isArenaMode && legion->totalUnitDic.ContainsKey(k)) continue;
        add(k);
    }
    return keys;
}

// Redraws until the key is acceptable and not yet in `offer`. This needs at least one acceptable
// kind outside the offer. InitSelect ensures it by drawing no more often than there are acceptable
// kinds: with two of them, the second draw still has one left to find.
std::string HeroSelectPopup::DrawCandidate(bool isArenaMode, bool fullRoster, int tier,
                                           const std::vector<std::string>& acceptable) {
    LegionManager* legion = Legion();
    auto usable = [&](const std::string& k) {
        return std::find(acceptable.begin(), acceptable.end(), k) != acceptable.end() &&
               std::find(offer.begin(), offer.end(), k) == offer.end();
    };
    // The caller asks only while an acceptable kind is left, so each draw has a fair chance and
    // the loop ends; the draws continue the shared sequence as a plain redraw loop would.
    for (;;) {
        std::string key;
        if (fullRoster) {
            auto& roster = legion->unitDBKeyHeroInfoArena;
            // The draw is over heroes, not kinds, so a kind that two heroes share is twice as
            // likely to come up. A hero without HeroInfo leaves the key empty, which is never
            // acceptable, and the loop draws again.
            int index = engine::Random::Range(0, static_cast<int>(roster.Count()));
            int i = 0;
            for (auto& [heroKey, hero] : roster) {
                if (i++ != index) continue;
                if (auto* info = hero ? hero->GetComponent<HeroInfo>() : nullptr) key = info->unitKey;
                break;
            }
        } else {
            key = legion->GetRandomHeroIdxArena(isArenaMode ? tier : 0);
            // An empty key from the pool draw ends the search instead of repeating it, and
            // InitSelect then stops adding cards.
            if (key.empty()) return "";
        }
        if (usable(key)) return key;
    }
}

// The models, keys and cards of the last offer go first. A key left in `offer` would be barred
// from the new draw and could still be picked.
void HeroSelectPopup::InitSelect(bool isFirst, bool isArenaMode) {
    int tier = isArenaMode ? RollTier() : 0;
    DestroyCandidates();
    offer.clear();
    DestroyChildren(townPanel.get());
    LegionManager* legion = Legion();
    if (!legion) {
        Debug::LogWarning("HeroSelectPopup: no roster; nothing to offer");
        return;
    }
    // Ten or more entries count as full: with 9 the draw still uses the tier's pool, with 10 only
    // kinds from the existing arena heroes are offered.
    bool fullRoster = isArenaMode && legion->dicHeroTreeObjectArena.Count() > 9;
    // Counting the acceptable kinds first keeps an offer from drawing for ever for a third kind
    // that cannot come: a pool with fewer fresh kinds gives a shorter offer.
    std::vector<std::string> acceptable = Acceptable(isArenaMode, fullRoster, tier);
    int count = std::min(kOfferSize, static_cast<int>(acceptable.size()));
    if (count < kOfferSize) Debug::LogWarning("HeroSelectPopup: only {} kinds to offer", count);
    if (count == 0) {
        // An empty offer could never be picked from: it ends the series as its last pick would.
        ClosePanel();
        // Moves the counter to one short of the end, so that the increment in AfterPick completes
        // the series. With firstUnitMax 3 it becomes 2, then 3, and no new offer opens. Left at 0,
        // it would become 1 and AfterPick would call InitSelect again for the same empty result.
        if (isFirst) firstUnitCount = std::max(firstUnitCount, firstUnitMax - 1);
        AfterPick(isFirst, isArenaMode);
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::string key = DrawCandidate(isArenaMode, fullRoster, tier, acceptable);
        if (key.empty()) break;
        // Added before the next draw, which checks this list to keep the kinds different.
        offer.push_back(key);
        BuildCard(key, i, isFirst, isArenaMode);
    }
}

// `index` selects the card's portrait texture, pose anchor and camera, so the three scene lists
// must be in the same order. The two flags go into the click handler, so a pick continues the kind
// of series it was offered in.
void HeroSelectPopup::BuildCard(const std::string& key, int index, bool isFirst, bool isArenaMode) {
    LegionManager* legion = Legion();
    const engine::Ref<GameObject>* tmpl = legion->unitDB.Find(key);
    if (!townSlot || !townPanel || !tmpl || !*tmpl) {
        Debug::LogWarning("HeroSelectPopup: no card template, card parent or unit template for '{}'", key);
        return;
    }
    // The handler runs long after this method, so it holds its own copy of the key and tests the
    // Ref before using the popup.
    engine::Ref<HeroSelectPopup> self(this);
    GameObject* card = selectoffer::NewCard(*townSlot, townPanel->transform(), kCardScale,
                                            [self, key, isFirst, isArenaMode] {
                                                if (self) self->SelecHero(key, isFirst, isArenaMode);
                                            });
    GameObject* kind = tmpl->get();
    // The candidate model poses for the card's portrait camera; without one it stays hidden.
    GameObject* model = engine::Instantiate(*kind, nullptr);
    // The model is not a child of the card, so clearing townPanel does not remove it. This list is
    // how DestroyCandidates finds it.
    tempUnitList.emplace_back(model);
    // A portrait needs both a texture and an anchor at this index. With only two textures, the
    // third card (index 2) falls back to the picture; exactly one of "Portrait" and "Icon" is
    // switched on.
    bool live = index < static_cast<int>(renderTextureList.size()) && renderTextureList[index] &&
                index < static_cast<int>(renderTexturePosList.size()) && renderTexturePosList[index];
    if (auto* portrait = NamedComponent<engine::RawImage>(card, "Portrait")) {
        portrait->texture = live ? renderTextureList[index] : nullptr;
        portrait->gameObject()->SetActive(live);
    }
    if (auto* icon = NamedComponent<engine::Image>(card, "Icon")) {
        icon->sprite = HeroPortrait::Of(kind->GetComponent<HeroInfo>(), kind->GetComponent<HeroAbillity>());
        icon->preserveAspect = true;
        icon->gameObject()->SetActive(!live);
    }
    if (live) UpdateHeroCamera(model, index);
    FillCardDetail(card, kind, isArenaMode && legion->GetArenaKey(key) != -1);
}

// Reads from the unit template, not from the posed copy. Each part is looked up by child name and
// skipped when the card lacks it. Without HeroAbillity the name, type, rarity and tribe parts keep
// what the card template holds.
void HeroSelectPopup::FillCardDetail(GameObject* card, GameObject* kind, bool owned) {
    auto* abil = kind->GetComponent<HeroAbillity>();
    if (auto* name = NamedComponent<engine::Text>(card, "Name"); name && abil)
        Utility::SetLocalizeTerm(abil->unitKeyString, name);
    // A picked hero starts at grade 1 and level 1.
    if (auto* grade = NamedComponent<engine::Text>(card, "GradeText")) grade->SetText("1");
    if (auto* lv = NamedComponent<engine::Text>(card, "LvText")) lv->SetText("Lv." + std::to_string(1));
    if (abil) {
        int type = static_cast<int>(abil->unitType);
        if (type < static_cast<int>(unitTypeName.size())) {
            if (auto* t = NamedComponent<engine::Text>(card, "TypeName"))
                Utility::SetLocalizeTerm(unitTypeName[type], t);
            if (auto* t = NamedComponent<engine::Text>(card, "TypeDesc"))
                Utility::SetLocalizeTerm("Desc" + unitTypeName[type], t);
        }
        if (auto* t = NamedComponent<engine::Image>(card, "TypeIcon");
            t && type < static_cast<int>(unitTypeImageList.size()))
            t->sprite = unitTypeImageList[type];
        int g = static_cast<int>(abil->heroTypeGrade);
        if (auto* t = NamedComponent<engine::Text>(card, "UnitGrade")) {
            Utility::SetLocalizeTerm(HeroPortrait::GradeName(g), t);
            // The scene's colour list takes precedence. A list of three colours covers grades 0 to
            // 2, and grade 3 takes its colour from HeroPortrait.
            t->color = g < static_cast<int>(unitTypeColorList.size()) ? unitTypeColorList[g]
                                                                      : HeroPortrait::GradeColor(g);
        }
        if (GameObject* row = paneltools::Named(card, "Tribes")) {
            DestroyChildren(row);
            for (TRIBE tribe : {abil->trube, abil->trube1, abil->trube2}) {
                // The three tribe fields need not all be filled: a hero with one real tribe and
                // two None values gets one chip.
                if (tribe == TRIBE::Enemy || tribe == TRIBE::None || !synergySlot) continue;
                GameObject* chip = engine::Instantiate(*synergySlot, row->transform());
                chip->SetActive(true);
                chip->transform()->SetLocalScale({1, 1, 1});
                UITooltipSlot::SetChip(*chip, tribe);
            }
        }
    }
    auto* skill = kind->GetComponent<HeroSkill>();
    if (auto* t = NamedComponent<engine::Image>(card, "SkillIcon")) {
        t->sprite = skill ? skill->skillIcon : nullptr;
        // The name term is built from the unit key, so it needs the ability block as well as the
        // skill. Without a skill the icon, the tooltip texts and the card's own skill texts are
        // set empty.
        UITooltipSlotSkill::SetSkill(*t->gameObject(), skill && abil ? "SkillName" + abil->unitKeyString : "",
                                     skill ? skill->GetDesc() : std::string(), t->sprite);
    }
    if (auto* t = NamedComponent<engine::Text>(card, "SkillName")) {
        if (skill && abil) {
            Utility::SetLocalizeTerm("SkillName" + abil->unitKeyString, t);
        } else {
            t->SetText("");
        }
    }
    if (auto* t = NamedComponent<engine::Text>(card, "SkillDesc")) {
        Utility::SetLocalizeAddLocalize(t);
        t->SetText(skill ? skill->GetDesc() : std::string());
    }
    if (GameObject* mark = paneltools::Named(card, "Owned")) {
        mark->SetActive(owned);
        if (owned && mark->transform()->childCount() > 0) {
            Transform* inner = mark->transform()->GetChild(0);
            // Ends a tween already on the mark before starting the new one, so that two do not
            // drive the same scale. The pulse runs from 0.8 to 1 in one second, repeats without
            // end (-1) and uses real time, so it continues while game time is stopped.
            engine::Tweens::Kill(inner);
            inner->SetLocalScale({0.8f, 0.8f, 0.8f});
            engine::Tweens::Scale(inner, 1.0f, 1.0f)
                ->SetEase(engine::Ease::OutElastic)
                ->SetLoops(-1)
                ->SetUpdate(true);
        }
    }
}

// Does nothing without an anchor at `idx`. The camera is optional: without one the model is still
// placed and shown.
void HeroSelectPopup::UpdateHeroCamera(GameObject* hero, int idx) {
    if (!hero || idx < 0 || idx >= static_cast<int>(renderTexturePosList.size()) ||
        !renderTexturePosList[idx])
        return;
    Transform* anchor = renderTexturePosList[idx]->transform();
    // An earlier pose is removed so that the portrait does not show two models at once.
    if (anchor->childCount() > 0) engine::Destroy(anchor->GetChild(0)->gameObject());
    hero->transform()->SetParent(anchor, false);
    // The model only poses: no stat, movement or combat behaviour runs on it.
    if (auto* c = hero->GetComponent<HeroAbillity>()) c->SetEnabled(false);
    if (auto* c = hero->GetComponent<HeroMoveControl>()) c->SetEnabled(false);
    if (auto* c = hero->GetComponent<HeroStateControl>()) c->SetEnabled(false);
    GameObject* camera =
        idx < static_cast<int>(cameraRenderList.size()) ? cameraRenderList[idx].get() : nullptr;
    Transform* cameraPos = hero->transform()->Find("CameraPos");
    // Must come before the camera is placed. CameraPos sits under the model, so its world position
    // is right only once the model stands at the anchor.
    hero->transform()->SetLocalPosition({0, 0, 0});
    if (cameraPos) {
        if (camera) camera->transform()->SetPositionAndRotation(cameraPos->position(), cameraPos->rotation());
    } else {
        // Without CameraPos the model gets a fixed turn and the camera a fixed pose. These are
        // local values, relative to the camera's own parent, unlike the world pose copied above.
        hero->transform()->SetLocalEulerAngles({-15, 180, 0});
        if (camera) {
            camera->transform()->SetLocalPosition({-1.4f, 1.68f, -2.06f});
            camera->transform()->SetLocalEulerAngles({25, 33, 0});
        }
    }
    // Activation comes last, so a copy that arrives inactive wakes with its ability, movement and
    // state components already off.
    hero->SetActive(true);
}

// A model may already be gone, since UpdateHeroCamera clears its anchor too, so each reference is
// tested. Clearing the list makes a second call harmless.
void HeroSelectPopup::DestroyCandidates() {
    for (auto& model : tempUnitList) {
        if (model) engine::Destroy(model.get());
    }
    tempUnitList.clear();
}

void HeroSelectPopup::SelecHero(const std::string& key, bool isFisrt, bool isArenaMode) {
    if (std::find(offer.begin(), offer.end(), key) == offer.end()) {
        Debug::LogWarning("HeroSelectPopup: '{}' is not on offer", key);
        return;
    }
    AudioManager::PlaySound(selectSound, {0, 0, 0}, 0);
    LegionManager* legion = Legion();
    if (legion) {
        if (isArenaMode) {
            // Read before the add, because only a kind that was not held beforehand gets a
            // position. If `before` is -1 and the add returns 4, hero 4 is placed; if `before` was
            // already 4, nothing is placed. A negative result from the add is not placed either.
            int before = legion->GetArenaKey(key);
            int heroKey = legion->AddUnitArenaMode(key);
            if (before < 0 && heroKey >= 0) legion->GenerateUnitRandomPos(heroKey, true);
        } else {
            legion->AddUnit(key);
        }
    }
    DestroyCandidates();
    offer.clear();
    // Has to precede AfterPick, which may show the panel again for the next opening offer; closing
    // afterwards would hide that offer. The next offer also replaces the cards, so `key`, which
    // belongs to a card's handler, is not read after that call.
    ClosePanel();
    AfterPick(isFisrt, isArenaMode);
    if (SynergyManager* synergy = SynergyManager::instance) synergy->AfterAdd(true);
}

// With firstUnitMax 3, the first and second picks bring the count to 1 and 2 and open another
// offer; the third ends the series. Opening picks return before isItemSelect is looked at, so they
// leave that flag as it was.
void HeroSelectPopup::AfterPick(bool isFirst, bool isArenaMode) {
    if (isFirst) {
        ++firstUnitCount;
        if (firstUnitCount < firstUnitMax) {
            gameObject()->SetActive(true);
            InitSelect(true, isArenaMode);
        } else if (isArenaMode) {
            OpenItemOffer();
        } else if (LegionManager* legion = Legion()) {
            legion->SaveTotalDic();
        }
        return;
    }
    ArenaModeManager* arena = ArenaModeManager::instance;
    if (isArenaMode && arena && arena->isItemSelect) {
        // Cleared before the item offer opens, so that one owed offer is given once.
        arena->isItemSelect = false;
        OpenItemOffer();
    }
}

// Passes on curStage, so the item tier is rolled for the same stage as the hero offer.
void HeroSelectPopup::OpenItemOffer() {
    ArenaModeManager* arena = ArenaModeManager::instance;
    if (arena && arena->itemSelectPopup) {
        arena->itemSelectPopup->Open(curStage);
    } else {
        Debug::LogWarning("HeroSelectPopup: no arena item offer to open");
    }
}

}  // namespace legion
