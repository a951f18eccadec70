// PanelCollection: the rows and cards of the collection sets.
#include "game/ui/PanelCollection.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/CollectionManager.h"
#include "game/data/LegionManager.h"
#include "game/ui/HeroPortrait.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelTools.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;
using engine::Transform;

namespace {

// Draws the collection sets as rows with a level, a bonus and three hero cards. InitPanel rebuilds
// everything from the collection sheet and the roster, on opening and on a language change while
// the panel is active. It also has a side effect, since ApplyRow both returns the bonus to show
// and stores it in CollectionManager. A tap on a card leads to OpenHeroPanel, which looks the hero
// up afresh and opens the popup.
constexpr float kDimAlpha = 0.5f;

// Gives null for a null parent, a missing child or a missing component, so calls can be nested and
// one test at the end is enough. The index must not be negative.
template <class T>
T* ChildComponent(Transform* t, int i) {
    return t && t->childCount() > i ? t->GetChild(i)->gameObject()->GetComponent<T>() : nullptr;
}

Transform* ChildOf(Transform* t, int i) {
    return t && t->childCount() > i ? t->GetChild(i) : nullptr;
}

void SetAlpha(engine::Text* text, float alpha) {
    if (text) text->color.a = alpha;
}

}  // namespace

void PanelCollection::Awake() {
    if (!instance) instance = this;
}

void PanelCollection::OnEnable() {
    // The listener holds a handle and tests it, so a language change after the panel is gone does
    // nothing.
    engine::Ref<PanelCollection> self(this);
    listener_ = engine::Localization::AddLanguageListener([self] {
        if (self && self->gameObject()->activeInHierarchy()) self->InitPanel();
    });
}

void PanelCollection::OnDisable() {
    // The id kept by OnEnable is what removes the listener; without this, showing the panel again
    // would add a second one and redraw the rows twice.
    engine::Localization::RemoveLanguageListener(listener_);
    listener_ = 0;
}

void PanelCollection::Open() {
    InitPanel();
    PanelBase::Open();
}

void PanelCollection::InitPanel() {
    CollectionManager* manager = CollectionManager::instance;
    LegionManager* legion = LegionManager::instance;
    // Everything needed is checked before the old rows are destroyed, so a failed call leaves the
    // panel as it was.
    if (!collectionPanel || !collectionSlot || !unitSlot || !manager || !manager->collectionData || !legion) {
        engine::Debug::LogWarning(
            "PanelCollection.InitPanel: no rows, templates, collection sheet or roster");
        return;
    }
    paneltools::DestroyChildren(collectionPanel.get());
    engine::Ref<PanelCollection> self(this);
    for (const CollectionData& set : manager->collectionData->dataArray) {
        int level = CollectionManager::CollectionLevel(set);
        float bonus = manager->ApplyRow(set);
        GameObject* row = engine::Instantiate(*collectionSlot, collectionPanel->transform());
        row->SetActive(true);
        Transform* rt = row->transform();
        rt->SetLocalScale({1, 1, 1});
        // A set at level 0 is shown as a preview: it reads "Lv.1" at half alpha, while a set at
        // level 3 reads "Lv.3" at full alpha.
        float alpha = level > 0 ? 1.0f : kDimAlpha;
        if (auto* lv = ChildComponent<engine::Text>(rt, 3)) {
            lv->SetText("Lv." + std::to_string(level > 0 ? level : 1));
            SetAlpha(lv, alpha);
        }
        if (auto* text = ChildComponent<engine::Text>(rt, 2)) {
            Utility::SetLocalizeAddLocalize(text);
            // The number is wrapped in a green colour tag before it goes into the translated text,
            // so only the value is coloured and not the sentence around it.
            std::string value = "<color=#00FF00>" + engine::Format::General(bonus) + " </color>";
            text->SetText(engine::Format::Apply(engine::Localization::Get(set.name), value));
            SetAlpha(text, alpha);
        }
        Transform* cards = ChildOf(rt, 1);
        // A row without a card holder keeps its texts and simply gets no cards; the remaining sets
        // are still drawn.
        if (!cards) continue;
        for (const std::string* key : {&set.unit1, &set.unit2, &set.unit3}) {
            GameObject* card = engine::Instantiate(*unitSlot, cards);
            card->SetActive(true);
            Transform* ct = card->transform();
            ct->SetLocalScale({1, 1, 1});
            HeroInfo* owned = legion->GetHeroInfoFromUnitKey(*key);
            auto* portrait = ChildComponent<engine::Image>(ChildOf(ct, 0), 3);
            paneltools::SetShown(ChildOf(ct, 1) ? ChildOf(ct, 1)->gameObject() : nullptr, false);
            if (owned) {
                if (portrait) portrait->sprite = HeroPortrait::Of(owned, owned->GetComponent<HeroAbillity>());
                if (auto* grade = ChildComponent<engine::Text>(ChildOf(ct, 2), 0))
                    grade->SetText(std::to_string(owned->heroEnhGrade));
            } else {
                // For a hero not owned, the picture comes from the unit's template in unitDB. Both
                // the lookup result and the handle it points to may be empty, and then the
                // portrait has no sprite.
                const engine::Ref<GameObject>* tmpl = legion->unitDB.Find(*key);
                auto* info = tmpl && *tmpl ? (*tmpl)->GetComponent<HeroInfo>() : nullptr;
                if (portrait) {
                    portrait->sprite =
                        info ? HeroPortrait::Of(info, info->GetComponent<HeroAbillity>()) : nullptr;
                    // Black at full alpha turns the portrait into a silhouette, which marks the
                    // hero as not owned.
                    portrait->color = {0, 0, 0, 1};
                }
                paneltools::SetShown(ChildOf(ct, 2) ? ChildOf(ct, 2)->gameObject() : nullptr, false);
            }
            // The tap comes long after this loop, so the listener carries its own copy of the key
            // instead of a pointer into the sheet row.
            std::string heroKey = *key;
            paneltools::Rebind(card->GetComponent<engine::Button>(), [self, heroKey] {
                if (self) self->OpenHeroPanel(heroKey);
            });
        }
    }
}

void PanelCollection::OpenHeroPanel(const std::string& heroStr) {
    PanelHeroPopup* popup = popupPanel ? popupPanel.get() : nullptr;
    LegionManager* legion = LegionManager::instance;
    if (!popup || !legion) {
        engine::Debug::LogWarning("PanelCollection.OpenHeroPanel: no hero popup or roster");
        return;
    }
    // Ownership is read at the tap and not at drawing, so a hero gained since then opens as owned.
    // An owned hero with a negative heroKeyNum opens nothing.
    HeroInfo* owned = legion->GetHeroInfoFromUnitKey(heroStr);
    if (!owned) {
        popup->OpenWithHeroString(heroStr);
    } else if (owned->heroKeyNum >= 0) {
        popup->OpenWithHero(owned->heroKeyNum, false, UnitGetType::None);
    }
}

}  // namespace legion
