// PanelCastle: castle slots, the unlock / select / skill buttons and the selected castle's detail.
#include "game/ui/PanelCastle.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelCastleSkill.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;
using engine::Transform;

namespace {

// Lists the castles and lets the player inspect, unlock or switch to one. InitPanel builds a slot
// per castle and blanks the detail area; OnClickBtn then sets the three action buttons for one
// castle and fills the detail through UpdateInfo. Unlocking and switching change the saved state
// first and then run InitPanel and OnClickBtn again, in that order, so the screen is redrawn from
// the record and not patched in place.
Transform* ChildAt(Transform* t, int i) {
    return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr;
}

template <class T>
T* ComponentOf(Transform* t) {
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

void SetShown(Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}

// The action buttons are shared by all castles and bound again at each selection. Without the
// removal, viewing castles A and B and then tapping once would run the action for both.
void Rebind(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

void SetLocalized(engine::Text* label, const std::string& text) {
    if (!label) return;
    Utility::SetLocalizeAddLocalize(label);
    label->SetText(text);
}

}  // namespace

// The linked manager comes first, and the singleton is used only when the link is empty.
CastleManager* PanelCastle::Castles() const {
    return castleManager ? castleManager.get() : CastleManager::instance.get();
}

void PanelCastle::Open() {
    if (TutorialManager* tutorial = TutorialManager::instance) {
        tutorial->DisableArrow("tutorialCastleBtn");
        tutorial->NextTutorial("tutorialCastleUpgrade");
    }
    // Must come before OnClickBtn, because it ends by blanking the detail area. Without a save
    // manager the detail stays blank.
    InitPanel();
    if (SaveManager* save = SaveManager::instance) OnClickBtn(save->severData.curCastle);
    PanelBase::Open();
}

void PanelCastle::InitPanel() {
    if (!castlePanel || !castleSlot) {
        engine::Debug::LogWarning("PanelCastle.InitPanel: no slot template or container");
        return;
    }
    Transform* panel = castlePanel->transform();
    // Old slots are removed before the manager check, so without a castle manager the list ends up
    // empty.
    for (int i = panel->childCount() - 1; i >= 0; --i) engine::Destroy(panel->GetChild(i)->gameObject());
    CastleManager* castles = Castles();
    SaveManager* save = SaveManager::instance;
    if (!castles) return;
    engine::Ref<PanelCastle> self(this);
    for (auto& [key, castle] : castles->dic) {
        GameObject* slot = engine::Instantiate(*castleSlot, panel);
        slot->SetActive(true);
        slot->transform()->SetLocalScale({1, 1, 1});
        Transform* t = slot->transform();
        if (auto* img = ComponentOf<engine::Image>(ChildAt(t, 2))) img->sprite = castles->GetCastleImage(key);
        // The current mark needs the save record; without it no slot is marked.
        SetShown(ChildAt(t, 1), save && key == save->severData.curCastle);
        SetLocalized(ComponentOf<engine::Text>(ChildAt(ChildAt(t, 3), 0)), castles->GetCastleName(key));
        int lv = castles->GetCastleLv(key);
        auto* lvText = ComponentOf<engine::Text>(ChildAt(ChildAt(t, 4), 0));
        // Level 0 is the locked state: the slot reads "Locked" and its sixth child is shown, while
        // level 3 reads "Lv.3" and hides that child.
        if (lvText) lvText->SetText(lv != 0 ? "Lv." + std::to_string(lv) : "Locked");
        SetShown(ChildAt(t, 5), lv == 0);
        // The listener gets its own copy of the key, so it does not depend on the map entry.
        std::string k = key;
        Rebind(slot->GetComponent<engine::Button>(), [self, k] {
            if (self) self->OnClickBtn(k);
        });
    }
    // The empty key blanks the detail, so a caller that wants a castle shown must call OnClickBtn
    // afterwards.
    UpdateInfo("");
}

void PanelCastle::OnClickBtn(const std::string& key) {
    CastleManager* castles = Castles();
    SaveManager* save = SaveManager::instance;
    if (!castles) return;
    int cost = castles->castleUnlockCost;
    // Exactly the cost is enough: at a cost of 5, 4 scrolls dim the button and 5 enable it.
    // Without a save record it is dimmed.
    if (unlockBtn) unlockBtn->SetInteractable(save && save->severData.remainScroll >= cost);
    int lv = castles->GetCastleLv(key);
    engine::Ref<PanelCastle> self(this);
    // Level decides which buttons show: an owned castle offers its skills and, unless it is the
    // current one, selection; a locked castle offers only the unlock.
    if (lv != 0) {
        if (unlockBtn) unlockBtn->gameObject()->SetActive(false);
        if (skillBtn) {
            skillBtn->gameObject()->SetActive(true);
            if (auto* t = ComponentOf<engine::Text>(ChildAt(skillBtn->transform(), 2)))
                t->SetText("Lv." + std::to_string(lv));
            Rebind(skillBtn.get(), [self, key] {
                if (self) self->OpenCastleSkill(key);
            });
            // Dimmed on a screen without a skill tree panel.
            skillBtn->SetInteractable(TreePanel() != nullptr);
        }
        if (selectBtn) {
            bool current = save && key == save->severData.curCastle;
            // The current castle needs no new action because its select button is hidden just
            // below.
            if (!current) {
                Rebind(selectBtn.get(), [self, key] {
                    if (self) self->ChangeCastle(key);
                });
            }
            selectBtn->gameObject()->SetActive(!current);
        }
    } else {
        if (skillBtn) skillBtn->gameObject()->SetActive(false);
        if (selectBtn) selectBtn->gameObject()->SetActive(false);
        if (unlockBtn) {
            unlockBtn->gameObject()->SetActive(true);
            if (auto* t = ComponentOf<engine::Text>(ChildAt(unlockBtn->transform(), 3)))
                t->SetText("x" + std::to_string(cost));
            Rebind(unlockBtn.get(), [self, key] {
                if (self) self->UnlockCastle(key);
            });
        }
    }
    UpdateInfo(key);
}

// OnClickBtn uses this same lookup to dim the skill button, so the button is enabled exactly when
// there was a panel to open at that moment.
PanelCastleSkill* PanelCastle::TreePanel() const {
    return panelCastleSkill ? panelCastleSkill.get() : PanelCastleSkill::instance.get();
}

void PanelCastle::OpenCastleSkill(const std::string& key) {
    PanelCastleSkill* tree = TreePanel();
    // Looked up again at the tap, since the panel may have gone after the button was bound.
    if (!tree) {
        engine::Debug::LogWarning("PanelCastle: no castle skill tree panel to open for {}", key);
        return;
    }
    tree->Open(key);
}

void PanelCastle::UpdateInfo(const std::string& key) {
    CastleManager* castles = Castles();
    // An empty key stands for no castle: the pictures fall back to nullImg, the texts are emptied
    // and the skill button is hidden.
    if (key.empty() || !castles) {
        if (castleImage) castleImage->sprite = nullImg;
        if (castleSkillImage) castleSkillImage->sprite = nullImg;
        for (engine::Text* t : {castleName.get(), castleDesc.get(), castleSkillName.get()}) {
            if (t) t->SetText("");
        }
        if (skillBtn) skillBtn->gameObject()->SetActive(false);
        return;
    }
    if (castleImage) castleImage->sprite = castles->GetCastleImage(key);
    if (castleSkillImage) castleSkillImage->sprite = castles->GetCastleSkillImage(key);
    SetLocalized(castleName.get(), castles->GetCastleName(key));
    SetLocalized(castleDesc.get(), castles->GetCastleDesc(key));
    SetLocalized(castleSkillName.get(), castles->GetCastleSkillName(key));
}

void PanelCastle::UnlockCastle(const std::string& key) {
    CastleManager* castles = Castles();
    SaveManager* save = SaveManager::instance;
    if (!castles || !save) return;
    AudioManager::PlaySound(unlockSound, engine::Vec3{0, 0, 0}, 0);
    save->UseScroll(castles->castleUnlockCost);
    int idx = CastleManager::GetCastleIdx(key);
    // Both bounds are tested before the cast, since a negative index would turn into a huge
    // size_t.
    if (idx >= 0 && idx < static_cast<int>(save->castleLv.size()))
        save->castleLv[static_cast<size_t>(idx)] = 1;
    // Runs after the level is written, so the slots are rebuilt from the new record; OnClickBtn
    // then refills the detail this call blanked.
    InitPanel();
    OnClickBtn(key);
}

void PanelCastle::ChangeCastle(const std::string& key) {
    AudioManager::PlaySound(changeSound, engine::Vec3{0, 0, 0}, 0);
    if (CastleManager* castles = Castles()) castles->ChangePlayerCastle(key, true);
    // The rebuild follows the change because the slots compare their key with curCastle as they
    // are made.
    InitPanel();
    OnClickBtn(key);
}

}  // namespace legion
