// PanelSynergy: the synergy list's rows, rebuilt on every refresh while shown.
#include "game/ui/PanelSynergy.h"

#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/battle/SynergyManager.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UITooltipSlot.h"
#include "game/ui/Utility.h"

using engine::GameObject;
using engine::Transform;

namespace legion {

namespace {

// Rebuilds the synergy list from the synergy sheet and fills it from the placed units. A refresh
// runs in two passes: the first recounts, empties the list and creates a row per sheet entry, and
// the second finds those rows again through dicPanelOut, hides the ones with a count of zero and
// orders the rest by reached tier. Both passes index the same sheet, so the second relies on the
// keys the first stored. Child lookups return null when a row lacks the part, and that part is
// then skipped.
template <class T>
T* ChildComponent(GameObject* row, int index) {
    Transform* t = row->transform();
    if (index >= t->childCount()) return nullptr;
    return t->GetChild(index)->gameObject()->GetComponent<T>();
}

// The count text: the first child of the row's second child.
engine::Text* CountText(GameObject* row) {
    Transform* t = row->transform();
    if (t->childCount() < 2 || t->GetChild(1)->childCount() < 1) return nullptr;
    return t->GetChild(1)->GetChild(0)->gameObject()->GetComponent<engine::Text>();
}

}  // namespace

SynergyManager* PanelSynergy::Engine() const {
    return synergyManager ? synergyManager.get() : SynergyManager::instance.get();
}

void PanelSynergy::Open() {
    if (TutorialManager* tutorial = TutorialManager::instance) tutorial->DisableArrow("tutorialSynergyBtn");
    gameObject()->SetActive(true);
    if (meterTrans) meterTrans->SetActive(false);
    // Must follow the activation above: UpdateItems returns at once while the panel is inactive,
    // so the list would stay stale.
    UpdateItems();
}

void PanelSynergy::ClosePanel() {
    gameObject()->SetActive(false);
    if (meterTrans) meterTrans->SetActive(false);
}

void PanelSynergy::UpdateItems() {
    if (!gameObject()->activeInHierarchy()) return;
    InitSynergyPanel();
    UpdateSynergy();
}

void PanelSynergy::InitSynergyPanel() {
    SynergyManager* synergy = Engine();
    if (!synergy || !synergyPanelOut || !synergySlotOut) return;
    // The recount comes before any row is made because UpdateSynergy reads unitTypeCount for the
    // numbers it shows.
    synergy->CountSynergy();
    Transform* list = synergyPanelOut->transform();
    // Runs from the last child down, so the indices still to visit stay valid even if a child
    // leaves the list at once.
    for (int i = list->childCount() - 1; i >= 0; --i) engine::Destroy(list->GetChild(i)->gameObject());
    // Cleared together with the rows and before the sheet check, so without a sheet the list ends
    // up empty and no key points to a destroyed row.
    dicPanelOut.Clear();
    if (!synergy->synergyData) return;
    const auto& rows = synergy->synergyData->dataArray;
    for (size_t r = 0; r < rows.size(); ++r) {
        TRIBE tribe = static_cast<TRIBE>(rows[r].tribe);
        GameObject* row = engine::Instantiate(*synergySlotOut, list);
        row->transform()->SetLocalPosition({0, 0, 0});
        row->transform()->SetLocalScale({1, 1, 1});
        if (auto* icon = ChildComponent<engine::Image>(row, 0)) icon->sprite = synergy->ImageOf(tribe);
        if (auto* title = ChildComponent<engine::Text>(row, 2))
            Utility::SetLocalizeTerm("Name" + synergy->NameOf(tribe), title);
        auto* slot = row->GetComponent<UITooltipSlot>();
        // A slot already on the template is reused; one is added only where it is missing, so a
        // row doesn't get a second.
        if (!slot) slot = row->AddComponent<UITooltipSlot>();
        slot->tribe = tribe;
        // Keyed by sheet index, not by tribe, so two sheet rows naming the same tribe would each
        // keep their own row.
        dicPanelOut[static_cast<int>(r)] = row;
    }
}

void PanelSynergy::UpdateSynergy() {
    SynergyManager* synergy = Engine();
    if (!synergy || !synergy->synergyData) return;
    const auto& rows = synergy->synergyData->dataArray;
    for (size_t r = 0; r < rows.size(); ++r) {
        engine::Ref<GameObject>* found = dicPanelOut.Find(static_cast<int>(r));
        GameObject* row = found ? found->get() : nullptr;
        if (!row) continue;
        TRIBE tribe = static_cast<TRIBE>(rows[r].tribe);
        int t = rows[r].tribe;
        // A tribe number outside 0 to kTribes - 1 counts as zero instead of indexing past
        // unitTypeCount, and its row is then hidden.
        int n = t >= 0 && t < SynergyManager::kTribes ? synergy->unitTypeCount[static_cast<size_t>(t)] : 0;
        if (n == 0) {
            row->SetActive(false);
            continue;
        }
        // The engine's tier rule and text, from the row's own type.
        int k =
            SynergyManager::ReachedTier(n, synergy->CountsOf(static_cast<SynergyType>(rows[r].synergytype)));
        // Copies start inactive like their template, so a row with a count has to be switched on
        // here.
        row->SetActive(true);
        if (auto* title = ChildComponent<engine::Text>(row, 2)) {
            Utility::SetLocalizeAddLocalize(title);
            title->SetText(engine::Localization::Get("Name" + synergy->NameOf(tribe)) + " " +
                           synergy->GetSynergyText(tribe));
        }
        if (engine::Text* count = CountText(row)) count->SetText(std::to_string(n));
        // Processed in sheet order, so a later row moved to the same place comes before an earlier one.
        if (k >= 0) row->transform()->SetSiblingIndex(k);
    }
}

}  // namespace legion
