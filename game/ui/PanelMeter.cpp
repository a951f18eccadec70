// PanelMeter: rows of the damage meter, redrawn at most twice per real second while shown.
#include "game/ui/PanelMeter.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/UnitSet.h"
#include "game/ui/HeroPortrait.h"
#include "game/ui/Utility.h"

namespace legion {

namespace {

// Draws one side's damage table as sorted rows. Bind gives each meter its table and routes damage
// records to UpdateItems, which limits the rate and calls InitUnitPanel; that builds missing rows
// through MakeRow, rewrites the numbers and reorders them. Rows persist in dicPanel between
// redraws until ClearMeter destroys them. A meter with no table draws nothing, so Bind has to come
// first.
engine::Transform* ChildAt(engine::Transform* t, int i) {
    return t && i < t->childCount() ? t->GetChild(i) : nullptr;
}

// Passes null through, so it can wrap ChildAt: a row that lacks a child or component just skips
// that part.
template <class T>
T* ComponentAt(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void PanelMeter::Awake() {
    instance = this;
    isBig = false;
}

void PanelMeter::UpdateItems() {
    float now = engine::Time::unscaledTime();
    // Early calls are dropped, not queued. After a redraw at 10.0 a call at 10.5 still returns,
    // and one at 10.6 goes on.
    if (now - oldTime <= kRedrawSeconds) return;
    oldTime = now;
    if (gameObject()->activeInHierarchy()) InitUnitPanel();
}

// The share is a fraction, turned into a percentage here: 50 out of 200 arrives as 0.25 and reads
// "50.0 ( 25.0% )".
std::string PanelMeter::ValueText(float value, float share) {
    std::string text = engine::Format::N(value, 1);
    const std::string percent = engine::Format::N(share * 100.0f, 1);
    text.reserve(text.size() + percent.size() + 5);
    text += " ( ";
    text += percent;
    text += "% )";
    return text;
}

// Needs a live squad, a template and a container; InitUnitPanel checks all three before calling.
engine::GameObject* PanelMeter::MakeRow(const engine::Ref<UnitSet>& unit) {
    engine::GameObject* row = engine::Instantiate(*damageSlot, slotPanel->transform());
    row->transform()->SetLocalPosition({0, 0, 0});
    row->transform()->SetLocalScale({1, 1, 1});
    engine::Transform* t = row->transform();
    HeroInfo* info = unit->curHeroInfo.get();
    HeroAbillity* kind = unit->prefeb ? unit->prefeb->GetComponent<HeroAbillity>() : nullptr;
    if (auto* img = ComponentAt<engine::Image>(ChildAt(t, 0))) {
        img->sprite = HeroPortrait::Of(info, kind);
        img->preserveAspect = true;
    }
    if (auto* name = ComponentAt<engine::Text>(ChildAt(t, 1)); name && kind) {
        Utility::SetLocalizeTerm(kind->unitKeyString, name);
    }
    // Storing the row under the handle's identity lets the next redraw find it instead of building
    // a second one.
    dicPanel[RowKey(unit)] = row;
    return row;
}

void PanelMeter::InitUnitPanel() {
    if (!dic) return;
    if (!damageSlot || !slotPanel) {
        engine::Debug::LogWarning("PanelMeter '{}': no row template or container", gameObject()->name);
        return;
    }
    // The sum must be complete before the loop below, since each share is measured against the
    // whole side.
    float total = 0;
    for (const auto& e : *dic) total += e.damage;

    std::vector<sortItem> items;
    items.reserve(dic->size());
    for (const auto& e : *dic) {
        // The key does not depend on the squad still being alive, so a dead squad's row is found
        // and keeps being updated.
        const engine::Ref<engine::GameObject>* found = dicPanel.Find(RowKey(e.unit));
        engine::GameObject* row = found ? found->get() : nullptr;
        if (!row) {
            // A squad that died before its first redraw cannot be drawn any more.
            if (!e.unit) continue;
            row = MakeRow(e.unit);
        }
        // The test avoids dividing by zero while no damage has been dealt. With 300 of 1200 the
        // share is 0.25.
        float share = total > 0 ? e.damage / total : 0;
        engine::Transform* group = ChildAt(row->transform(), 2);
        // Set without notification, so drawing does not fire the slider's change listeners.
        if (auto* bar = ComponentAt<engine::Slider>(ChildAt(group, 0))) bar->SetValueWithoutNotify(share);
        if (auto* text = ComponentAt<engine::Text>(ChildAt(group, 4)))
            text->SetText(ValueText(e.damage, share));
        items.push_back({e.unit.get(), row, e.damage});
    }
    // The sort is not stable, so squads with equal damage may come out in either order.
    std::sort(items.begin(), items.end(),
              [](const sortItem& a, const sortItem& b) { return a.value > b.value; });
    // Going upward from index 0 keeps the rows already placed where they are. New rows are copies
    // of an inactive template and first become visible here.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].obj->transform()->SetSiblingIndex(static_cast<int>(i));
        items[i].obj->SetActive(true);
    }
}

void PanelMeter::ClearMeter() {
    for (auto& [unit, row] : dicPanel) {
        if (row) engine::Destroy(row.get());
    }
    // The entries go along with their objects, so the next redraw builds new rows.
    dicPanel.Clear();
}

void PanelMeter::InitMeter() {
    if (MeterManager* meter = MeterManager::instance) meter->ClearMater();
    ClearMeter();
}

void PanelMeter::Open() {
    if (synergyTrans) synergyTrans->SetActive(false);
    // Must come before UpdateItems, which redraws only an object that is active in the hierarchy.
    gameObject()->SetActive(true);
    UpdateItems();
}

void PanelMeter::ClosePanel() {
    gameObject()->SetActive(false);
    if (synergyTrans) synergyTrans->SetActive(false);
}

// Unlike ClosePanel, this leaves synergyTrans as it is.
void PanelMeter::HidePanel() {
    gameObject()->SetActive(false);
}

void PanelMeter::SizeUp() {
    isBig = true;
    if (smallBtn) smallBtn->SetActive(true);
    if (upBtn) upBtn->SetActive(false);
    if (sizePanel) sizePanel->sizeDelta = kBigSize;
    // Called directly rather than through UpdateItems, so the new size is drawn without waiting
    // for the redraw interval.
    InitUnitPanel();
}

void PanelMeter::SizeSmall() {
    isBig = false;
    if (smallBtn) smallBtn->SetActive(false);
    if (upBtn) upBtn->SetActive(true);
    if (sizePanel) sizePanel->sizeDelta = kSmallSize;
    InitUnitPanel();
    if (scroll) scroll->SetVerticalNormalizedPosition(0);
}

// Each dic is a plain pointer to a table inside the service, so the service must outlive every
// redraw that uses it. The callbacks hold handles instead and test them when they run.
void PanelMeter::Bind(MeterManager& meter, PanelMeter* playerMeter, PanelMeter* enemyMeter) {
    engine::Ref<PanelMeter> player(playerMeter), enemy(enemyMeter);
    engine::Ref<MeterManager> service(&meter);
    meter.hooks.updateItems = [player, enemy](bool isPlayer) {
        if (PanelMeter* m = isPlayer ? player.get() : enemy.get()) m->UpdateItems();
    };
    meter.hooks.clearMeters = [player, enemy, service] {
        if (!service) return;
        if (PanelMeter* m = player.get()) {
            m->ClearMeter();
            m->dic = &service->dicDamagePlayer;
        }
        if (PanelMeter* m = enemy.get()) {
            m->ClearMeter();
            m->dic = &service->dicDamageEnemy;
        }
    };
    // Assigned at once as well, so the meters can draw before the first clear.
    if (playerMeter) playerMeter->dic = &meter.dicDamagePlayer;
    if (enemyMeter) enemyMeter->dic = &meter.dicDamageEnemy;
}

}  // namespace legion
