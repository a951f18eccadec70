// PanelHero: list build and sort, selection and detail, placement toggles, level-up and grade-up buttons.
#include "game/ui/PanelHero.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/SynergyManager.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/skills/HeroSkill.h"
#include "game/ui/HeroPortrait.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelInventory.h"
#include "game/ui/PanelSelect.h"
#include "game/ui/PanelTools.h"
#include "game/ui/StatePopup.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIMessage.h"
#include "game/ui/UITooltipSlot.h"
#include "game/ui/UITooltipSlotSkill.h"
#include "game/ui/UITutorial.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;
using engine::Transform;

using paneltools::DestroyChildren;
using paneltools::Named;
using paneltools::NamedComponent;
using paneltools::Rebind;
using paneltools::SetShown;

// Shows the roster as a sorted list of slots with a detail view for the selected hero, and lets
// the player place, remove, level and grade heroes. Open calls InitPanel, which builds the slots
// and selects the first hero; OnHeroBtnClick then leads each selection through UpdateButtons and
// UpdateDetail. Placement changes go to the roster first and come back through OnHeroBtnClick with
// isfirst set, so the view is redrawn from the new state. heroDic maps hero keys to slots and
// curHeroIdx holds the selected key, with -1 for none. BindRoster connects changes made in the
// roster to the same redraw path.
PanelHero::PanelHero(const PanelHero& o) = default;

LegionManager* PanelHero::Legion() const {
    // A roster linked to the panel wins over the global instance. The result can be null when
    // neither exists, so entry points check it before going on.
    return legionManager ? legionManager.get() : LegionManager::instance.get();
}

void PanelHero::Open() {
    InitPanel();
    PanelBase::Open();
}

void PanelHero::Close() {
    if (LegionManager* legion = Legion()) legion->ClearCamara();
    PanelBase::Close();
}

void PanelHero::SortHeroes(std::vector<sortHero>& list) {
    std::sort(list.begin(), list.end(), [](const sortHero& a, const sortHero& b) {
        // Grade decides first and level only breaks ties, both descending: grade 3 at level 1
        // comes before grade 2 at level 40. Heroes equal in both have no fixed order between them.
        if (a.grade != b.grade) return a.grade > b.grade;
        return a.lv > b.lv;
    });
}

// ---- List ----------------------------------------------------------------------------------------

void PanelHero::InitPanel() {
    // The dictionary is emptied together with the slots and before the early return, so a build
    // that stops there leaves no entries for destroyed slots.
    heroDic.Clear();
    DestroyChildren(heroPanel.get());
    LegionManager* legion = Legion();
    if (!legion || !heroSlot || !heroPanel) {
        engine::Debug::LogWarning("PanelHero.InitPanel: no roster, slot template or list container");
        curHeroIdx = -1;
        return;
    }
    std::vector<sortHero> list;
    for (auto& [key, hero] : legion->unitDBKeyHeroInfo) {
        HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
        // Entries without a hero object or a HeroInfo get no slot, because the sort and the labels
        // need its level and grade.
        if (!info) continue;
        list.push_back({key, info->unitLv, info->heroEnhGrade});
    }
    SortHeroes(list);
    for (size_t i = 0; i < list.size(); ++i) {
        // heroDic is empty at position 0, so every build selects the first hero of the list.
        if (!heroDic.ContainsKey(curHeroIdx)) curHeroIdx = list[i].dkey;
        // The key was collected from this same dictionary just above, so the lookup finds it and
        // needs no null check.
        GameObject* hero = legion->unitDBKeyHeroInfo.Find(list[i].dkey)->get();
        heroDic[list[i].dkey] = MakeSlot(list[i].dkey, hero, static_cast<int>(i));
    }
    if (heroDic.ContainsKey(curHeroIdx)) {
        // Passing isfirst as true selects the hero without the second-tap rule; with false, the
        // key would equal curHeroIdx and the hero would be placed or removed just by opening the
        // panel.
        OnHeroBtnClick(curHeroIdx, true, false);
    } else {
        // Reached when no hero got a slot. It drops a key left from an earlier build.
        curHeroIdx = -1;
    }
    UpdateHeroSlot();
}

GameObject* PanelHero::MakeSlot(int key, GameObject* hero, int position) {
    GameObject* slot = engine::Instantiate(*heroSlot, heroPanel->transform());
    slot->SetActive(true);
    slot->transform()->SetLocalScale({1, 1, 1});
    auto* info = hero->GetComponent<HeroInfo>();
    auto* abil = hero->GetComponent<HeroAbillity>();
    LegionManager* legion = Legion();

    // The live portrait where the scene has a portrait camera for this position, else the picture.
    auto* portrait = NamedComponent<engine::RawImage>(slot, "Portrait");
    // position counts places in the sorted list, not hero keys. All the conditions must hold: with
    // 3 textures, position 2 can be live, while position 3 falls back to the picture.
    bool live = portrait && position < static_cast<int>(legion->renderTextures.size()) &&
                legion->renderTextures[position] &&
                position < static_cast<int>(legion->renderTextPosList.size());
    if (portrait) {
        portrait->texture = live ? legion->renderTextures[position] : nullptr;
        portrait->gameObject()->SetActive(live);
    }
    if (live) legion->UpdateHeroCameraList(position, info->unitKey);
    if (auto* icon = NamedComponent<engine::Image>(slot, "Icon")) {
        icon->sprite = HeroPortrait::Of(info, abil);
        icon->preserveAspect = true;
        icon->gameObject()->SetActive(!live);
    }
    if (auto* lv = NamedComponent<engine::Text>(slot, "LvText"))
        lv->SetText("Lv." + std::to_string(info->unitLv));
    if (auto* grade = NamedComponent<engine::Text>(slot, "GradeText"))
        grade->SetText(std::to_string(info->heroEnhGrade));
    SetShown(Named(slot, "Select"), false);
    if (auto* button = slot->GetComponent<engine::Button>()) {
        engine::Ref<PanelHero> self(this);
        // The slot's handler keeps the hero key, not the position, so it still names the right
        // hero after a new sort order.
        Rebind(button, [self, key] {
            if (self) self->OnHeroBtnClick(key, false, false);
        });
    }
    if (TutorialManager* tutorial = TutorialManager::instance) {
        // Positions start at 0, so 1 and 2 are the second and third slots. The arrows are
        // registered again on each build because the slots carrying them are new.
        if (position == 1) tutorial->SetArrow("tutorialSecondHero", Named(slot, "Arrow"));
        if (position == 2) tutorial->SetArrow("tutorialThirdHero", Named(slot, "Arrow"));
    }
    return slot;
}

void PanelHero::SetSelectMark(int key, bool shown) {
    if (engine::Ref<GameObject>* slot = heroDic.Find(key); slot && *slot)
        SetShown(Named(slot->get(), "Select"), shown);
}

// Refreshes the level and grade labels of one slot in place. It does not sort again, so a hero
// whose grade rose keeps its position until the next InitPanel.
void PanelHero::UpdateHeroSlot(int dKey) {
    LegionManager* legion = Legion();
    engine::Ref<GameObject>* slot = heroDic.Find(dKey);
    const engine::Ref<GameObject>* found = legion ? legion->unitDBKeyHeroInfo.Find(dKey) : nullptr;
    GameObject* hero = found ? found->get() : nullptr;
    if (!slot || !*slot || !hero) return;
    auto* info = hero->GetComponent<HeroInfo>();
    if (!info) return;
    if (auto* lv = NamedComponent<engine::Text>(slot->get(), "LvText"))
        lv->SetText("Lv." + std::to_string(info->unitLv));
    if (auto* grade = NamedComponent<engine::Text>(slot->get(), "GradeText"))
        grade->SetText(std::to_string(info->heroEnhGrade));
}

// Redraws the placement marks of the whole list, unlike the overload with a key, which touches
// only one slot's numbers. Exactly one of the two marks is requested for each slot.
void PanelHero::UpdateHeroSlot() {
    LegionManager* legion = Legion();
    if (!legion) return;
    for (auto& [key, slot] : heroDic) {
        if (!slot) continue;
        bool placed = legion->IsHeroRocated(key);
        SetShown(Named(slot.get(), "Placed"), placed);
        SetShown(Named(slot.get(), "Unplaced"), !placed);
    }
}

void PanelHero::RemoveHero(int key) {
    if (engine::Ref<GameObject>* slot = heroDic.Find(key)) {
        if (*slot) engine::Destroy(slot->get());
        heroDic.Remove(key);
    }
    // With no selection left, the next tap on a slot selects it; it cannot be taken for a second
    // tap on the selected hero.
    curHeroIdx = -1;
}

// ---- Selection and detail ------------------------------------------------------------------------

void PanelHero::OnHeroBtnClick(int key, bool isfirst, bool isJustinfo) {
    LegionManager* legion = Legion();
    if (!legion) return;
    // Handles taps as select first, toggle second. With hero 3 selected, a tap on 7 moves the mark
    // and shows 7; another tap on 7 places it, or removes it if it is already placed. isJustinfo
    // stops before that toggle. Calls with isfirst set skip this block and always redraw.
    if (!isfirst) {
        if (curHeroIdx >= 0) SetSelectMark(curHeroIdx, false);
        if (curHeroIdx != -1 && curHeroIdx == key) {
            SetSelectMark(key, true);
            if (isJustinfo) return;
            if (legion->IsHeroRocated(key)) {
                OnRemoveRocate(key);
            } else {
                OnInsert(key);
            }
            return;
        }
    }
    // The key must be stored before UpdateButtons, which reads the costs for curHeroIdx.
    curHeroIdx = key;
    SetSelectMark(key, true);
    UpdateButtons();
    GameObject* hero = legion->GetHero(key);
    // UpdateDetail reads HeroAbillity without checking it, so this test is its precondition.
    if (hero && hero->GetComponent<HeroAbillity>()) UpdateDetail(key, hero);
    UpdateHeroSlot();
}

void PanelHero::UpdateButtons() {
    LegionManager* legion = Legion();
    SaveManager* save = SaveManager::instance;
    engine::Ref<PanelHero> self(this);
    int key = curHeroIdx;
    int lvCost = legion->GetLevelUpCost(key);
    if (unitLvCost) unitLvCost->SetText("x" + std::to_string(lvCost));
    // The spending buttons act on the hero selected when they are tapped.
    Rebind(lvBtn.get(), [self] {
        if (self) self->OnLevelUp(self->curHeroIdx);
    });
    // A balance equal to the cost is enough, and without a SaveManager the button stays disabled.
    // The state is worked out here only, so a later change of gold shows after the next
    // UpdateButtons.
    if (lvBtn) lvBtn->SetInteractable(save && save->severData.gold >= lvCost);

    int gradeCost = legion->GetGradeUpCost(key);
    if (unitGradeCost) unitGradeCost->SetText("x" + std::to_string(gradeCost));
    Rebind(gradeBtn.get(), [self] {
        if (self) self->OnGradeUp(self->curHeroIdx);
    });
    if (gradeBtn) gradeBtn->SetInteractable(save && save->severData.ruby >= gradeCost);

    if (stateBtn) {
        Transform* t = stateBtn->transform();
        // The second child is the marker for unspent points. The count is checked first because
        // GetChild(1) needs at least two children.
        if (t->childCount() > 1)
            t->GetChild(1)->gameObject()->SetActive(statePopup && statePopup->CheckRemainPoint(key));
        engine::Ref<StatePopup> popup = statePopup;
        Rebind(stateBtn.get(), [self, popup] {
            if (self && popup) popup->OpenWithHero(self->curHeroIdx);
        });
    }
}

void PanelHero::UpdateDetail(int key, GameObject* hero) {
    LegionManager* legion = Legion();
    auto* info = hero->GetComponent<HeroInfo>();
    auto* abil = hero->GetComponent<HeroAbillity>();
    if (info) {
        int grade = info->heroEnhGrade;
        if (remainPointSlider)
            remainPointSlider->SetValueWithoutNotify(
                grade != 0 ? static_cast<float>(info->remainGradePoint) / grade : 0);
        if (remainPointText)
            remainPointText->SetText(std::to_string(info->remainGradePoint) + "/" + std::to_string(grade));
        if (unitLv) unitLv->SetText("Lv. " + std::to_string(info->unitLv));
        if (unitGrade) unitGrade->SetText(std::to_string(grade));
    }
    if (unitName) Utility::SetLocalizeTerm(abil->unitKeyString, unitName.get());
    if (unitPortrait) {
        unitPortrait->sprite = HeroPortrait::Of(info, abil);
        unitPortrait->preserveAspect = true;
    }

    // The unit type serves as an index into two lists that may differ in length, so each is
    // checked on its own; a type beyond the end leaves the old icon or text in place.
    int type = static_cast<int>(abil->unitType);
    if (unitTypeIcon && type < static_cast<int>(unitTypeImageList.size()))
        unitTypeIcon->sprite = unitTypeImageList[type];
    if (type < static_cast<int>(unitTypeName.size())) {
        if (unitType) Utility::SetLocalizeTerm(unitTypeName[type], unitType.get());
        // The description term is built from the type's name term, so a new entry in unitTypeName
        // also needs a text entry with the prefix Desc.
        if (unitDesc) Utility::SetLocalizeTerm("Desc" + unitTypeName[type], unitDesc.get());
    }
    if (unitGradeType) {
        Utility::SetLocalizeTerm(HeroPortrait::GradeName(static_cast<int>(abil->heroTypeGrade)),
                                 unitGradeType.get());
        int g = static_cast<int>(abil->heroTypeGrade);
        // Grades beyond the colour list take the colour from HeroPortrait, so the list may be
        // short or empty.
        unitGradeType->color = g < static_cast<int>(unitTypeColorList.size()) ? unitTypeColorList[g]
                                                                              : HeroPortrait::GradeColor(g);
    }
    UpdateTribes(hero);
    if (info) legion->UpdateHeroCamera(info->unitKey);

    engine::Ref<PanelHero> self(this);
    bool placed = legion->IsHeroRocated(key);
    if (btnInsert) {
        if (auto* label = NamedComponent<engine::Text>(btnInsert->gameObject(), "Text"))
            label->SetText(placed ? "Remove" : "Insert");
        if (auto* img = btnInsert->GetComponent<engine::Image>())
            img->sprite = placed ? insertBtnUnsel : insertBtnSel;
        // The handler keeps the value of placed from this redraw, matching the label it was drawn
        // with. After a placement change it has to be bound again, which OnInsert and
        // OnRemoveRocate bring about through OnHeroBtnClick.
        Rebind(btnInsert.get(), [self, key, placed] {
            if (!self) return;
            if (placed) {
                self->OnRemoveRocate(key);
            } else {
                self->OnInsert(key);
            }
        });
    }
    Rebind(btnInfo.get(), [self, key] {
        if (self) self->OpenHeroPanel(key);
    });
    // Dimmed without a hero popup: a tap would do nothing.
    if (btnInfo) btnInfo->SetInteractable(static_cast<bool>(heroPopup));

    // A hero may have no HeroSkill. Icon, name, tooltip and description are then emptied one by
    // one, so nothing of the previously selected hero's skill stays visible.
    auto* skill = hero->GetComponent<HeroSkill>();
    std::string skillTerm = "SkillName" + abil->unitKeyString;
    if (skillIcon) skillIcon->sprite = skill ? skill->skillIcon : nullptr;
    if (auto* slotIcon = NamedComponent<engine::Image>(skillSlot.get(), "Icon")) {
        slotIcon->sprite = skill ? skill->skillIcon : nullptr;
        UITooltipSlotSkill::SetSkill(*slotIcon->gameObject(), skill ? skillTerm : std::string(),
                                     skill ? skill->GetDesc() : std::string(), slotIcon->sprite);
    }
    if (auto* slotName = NamedComponent<engine::Text>(skillSlot.get(), "Name")) {
        if (skill) {
            Utility::SetLocalizeTerm(skillTerm, slotName);
        } else {
            slotName->SetText("");
        }
    }
    if (skillName) {
        if (skill) {
            Utility::SetLocalizeTerm(skillTerm, skillName.get());
        } else {
            skillName->SetText("");
        }
    }
    if (skillDesc) {
        Utility::SetLocalizeAddLocalize(skillDesc.get());
        skillDesc->SetText(skill ? skill->GetDesc() : std::string());
    }
    UpdateItems(key, hero);
}

void PanelHero::UpdateTribes(GameObject* hero) {
    auto* abil = hero->GetComponent<HeroAbillity>();
    // Old chips are cleared before the template check, so a hero never shows the tribes of the one
    // selected before.
    DestroyChildren(synergyPanel.get());
    if (!synergySlot || !synergyPanel) return;
    for (TRIBE tribe : {abil->trube, abil->trube1, abil->trube2}) {
        // These three values get no chip. A hero with one real tribe and None in the other two
        // fields shows a single chip.
        if (tribe == TRIBE::Enemy || tribe == TRIBE::None || tribe == TRIBE::Spawn) continue;
        GameObject* chip = engine::Instantiate(*synergySlot, synergyPanel->transform());
        chip->SetActive(true);
        chip->transform()->SetLocalScale({1, 1, 1});
        UITooltipSlot::SetChip(*chip, tribe);
    }
}

void PanelHero::UpdateItems(int key, GameObject* hero) {
    auto* items = hero->GetComponent<HeroItem>();
    auto* info = hero->GetComponent<HeroInfo>();
    if (!items || !info) return;
    engine::Ref<PanelHero> self(this);
    struct Slot {
        engine::Button* button;
        int itemNum;
        bool open;
    };
    ItemManager* itemManager = ItemManager::instance;
    // Without an ItemManager the second slot opens at grade 2 and the third at grade 4. A hero of
    // grade 3 then has the first two slots open and the third closed.
    int open2 = itemManager ? itemManager->item2OpenLv : 2;
    int open3 = itemManager ? itemManager->item3OpenLv : 4;
    const Slot slots[] = {{itemSlot1.get(), items->curItem0, true},
                          {itemSlot2.get(), items->curItem1, info->heroEnhGrade >= open2},
                          {itemSlot3.get(), items->curItem2, info->heroEnhGrade >= open3}};
    for (const Slot& s : slots) {
        if (!s.button) continue;
        if (itemManager) itemManager->ItemSlotMake(s.button->gameObject(), s.itemNum, true);
        Rebind(s.button, [self, key] {
            if (self) self->OpenInventory(key);
        });
        // Open slots take taps when there is an equipment panel to open.
        s.button->SetInteractable(s.open && panelInventory);
        // Despite its name, this child is shown while the hero's grade is too low for the slot; it
        // does not depend on whether an item is worn.
        SetShown(Named(s.button->gameObject(), "Equiped"), !s.open);
    }
}

// ---- Actions -------------------------------------------------------------------------------------

void PanelHero::OnInsert(int key) {
    LegionManager* legion = Legion();
    SaveManager* save = SaveManager::instance;
    if (!legion) return;
    if (!legion->CanRocate()) {
        // The numbers fill {0} and {1} of the pattern: 5 placed heroes and 5 slots read as 5/5.
        // The text offers another slot only while the count is below maxUnitCount.
        int placed = static_cast<int>(legion->CurRocateHeroPlayer().Count());
        int slots = save ? save->severData.unitCount : 0;
        bool allOpen = slots == legion->maxUnitCount;
        // Readable English where the text table has no entry yet.
        std::string pattern =
            engine::Localization::GetTranslation(allOpen ? "MsgSlotFull" : "MsgSlotDesc")
                .value_or(allOpen ? "Every unit slot is in use ({0}/{1})."
                                  : "All unit slots are in use ({0}/{1}). Buy another slot to place more.");
        UIMessage::DisplayMessage(engine::Format::Apply(pattern, placed, slots), nullptr, false);
        return;
    }
    UnitSet* squad = legion->GenerateUnitRandomPos(key, false);
    if (SynergyManager* synergy = SynergyManager::instance) {
        // The synergies are cleared and counted anew after the placement, so the new hero is part
        // of the count. The new squad is passed to AddTribe only when one was created.
        synergy->ClearSynergy();
        synergy->CheckSynergy();
        if (squad) synergy->AddTribe(squad, true);
    }
    // isfirst has to be true here: the key is usually the selected one, and a normal tap would go
    // to the toggle again and undo the placement.
    OnHeroBtnClick(key, true, false);
    UpdateHeroSlot();
    // The arrow chain of the guided steps on this panel waits for the second and third placements.
    if (auto* tutorial = GetComponent<UITutorial>()) {
        // The else matters: one placement advances the guide by one step at most, even if the
        // first call changes the flag for the next.
        if (tutorial->isSecondHero) {
            tutorial->OnHeroSecondBtn();
        } else if (tutorial->isThirdHero) {
            tutorial->OnHeroThirdBtn();
        }
    }
}

void PanelHero::OnRemoveRocate(int key) {
    LegionManager* legion = Legion();
    if (!legion) return;
    // The hero leaves the roster's placement before the redraw and the synergy count, since both
    // read the state after the removal.
    legion->RemoveCurRocateHero(key);
    OnHeroBtnClick(key, true, false);
    UpdateHeroSlot();
    if (PanelSelect::instance) PanelSelect::instance->Close();
    if (SynergyManager* synergy = SynergyManager::instance) {
        synergy->ClearSynergy();
        synergy->CheckSynergy();
    }
}

void PanelHero::Punch(Transform* t) {
    if (!t) return;
    // A tween still running from a quick earlier tap is stopped first; otherwise it would go on
    // writing the scale and disturb the new one.
    engine::Tweens::Kill(t);
    t->SetLocalScale({kPunchScale, kPunchScale, kPunchScale});
    engine::Tweens::Scale(t, 1.0f, kPunchSeconds)->SetUpdate(true);
}

void PanelHero::OnLevelUp(int idx) {
    // The labels are not redrawn here. That happens through the heroChanged callback set in
    // BindRoster, when the roster calls it.
    if (LegionManager* legion = Legion()) legion->LevelUpHero(idx);
    if (unitLv) Punch(unitLv->transform());
}

void PanelHero::OnGradeUp(int idx) {
    if (LegionManager* legion = Legion()) legion->GradeUpHero(idx);
    if (gradeBtn) Punch(gradeBtn->transform());
}

void PanelHero::OpenHeroPanel(int heroIdx) {
    if (heroPopup) heroPopup->OpenWithHero(heroIdx, true, UnitGetType::None);
}

void PanelHero::OpenInventory(int key) {
    if (panelInventory) panelInventory->OpenWithHero(key);
}

void PanelHero::BindRoster(LegionManager& legion) {
    engine::Ref<PanelHero> self(this);
    legion.hooks.heroChanged = [self](int heroKey) {
        // A hidden panel skips the update, because Open rebuilds the list from the roster anyway.
        // A visible one also selects the changed hero, whichever was selected before.
        if (!self || !self->gameObject()->activeInHierarchy()) return;
        self->UpdateHeroSlot(heroKey);
        self->OnHeroBtnClick(heroKey, true, false);
    };
    legion.hooks.heroRemoved = [self](int heroKey) {
        // Unlike heroChanged, this also runs while the panel is hidden, so heroDic and curHeroIdx
        // do not keep a hero that is gone.
        if (self) self->RemoveHero(heroKey);
    };
}

}  // namespace legion
