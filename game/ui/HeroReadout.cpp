// HeroReadout: the readout's steps in their order.
#include "game/ui/HeroReadout.h"

#include "engine/core/Format.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/data/ItemManager.h"
#include "game/flow/QuestManager.h"
#include "game/skills/HeroSkill.h"
#include "game/ui/PanelTools.h"
#include "game/ui/UIMessage.h"
#include "game/ui/UITooltipSlot.h"
#include "game/ui/UITooltipSlotSkill.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;

namespace {

// Fills a hero's info panel from the components on the hero object, and shows the mark and message
// for a newly gained unit. Fill is more than a read: it sets up tribes or the player flag,
// recomputes item sums and initialises health. Those steps come before the stat labels, which
// would otherwise show values from before the update. Labels, icons and slots that the scene
// leaves unset are skipped, so panels with fewer parts can share the code.
void SetNumber(const engine::Ref<engine::Text>& label, float value, int decimals) {
    if (label) label->SetText(engine::Format::F(value, decimals));
}

}  // namespace

// Does nothing without a HeroAbillity. A hero without a HeroInfo is shown as level 1, grade 1,
// with 0 points. slotsActive only decides whether the item slots can be pressed; the stats do not
// depend on it.
void HeroReadout::Fill(GameObject& hero, bool isTemplate, bool slotsActive) const {
    auto* abil = hero.GetComponent<HeroAbillity>();
    if (!abil) return;
    auto* info = hero.GetComponent<HeroInfo>();
    // 1. A template has never counted its tribes.
    if (isTemplate) {
        if (auto* synergy = hero.GetComponent<HeroSynergy>()) synergy->Init();
    } else if (auto* state = hero.GetComponent<HeroStateControl>()) {
        // A roster object is the player's: its item sums come from the player's items.
        state->isPlayer = true;
    }
    // 2-5. Grade points, rarity, name, level, grade, type.
    int grade = info ? info->heroEnhGrade : 1;
    int points = info ? info->remainGradePoint : 0;
    // The grade is also the number of points that fills the bar: 3 points at grade 4 give 0.75 and
    // the text "3/4". Grade 0 gives an empty bar instead of a division by zero.
    if (remainPointSlider)
        remainPointSlider->SetValueWithoutNotify(
            grade != 0 ? static_cast<float>(points) / static_cast<float>(grade) : 0);
    if (remainPointText) remainPointText->SetText(std::to_string(points) + "/" + std::to_string(grade));
    int rarity = ToInt(abil->heroTypeGrade);
    if (unitGradeType) {
        Utility::SetLocalizeTerm(HeroPortrait::GradeName(rarity), unitGradeType.get());
        // The panel's own colour list comes first; a rarity beyond its end takes the shared
        // colour.
        unitGradeType->color = rarity < static_cast<int>(unitTypeColorList.size())
                                   ? unitTypeColorList[static_cast<size_t>(rarity)]
                                   : HeroPortrait::GradeColor(rarity);
    }
    if (unitName) Utility::SetLocalizeTerm(abil->unitKeyString, unitName.get());
    if (unitLv) unitLv->SetText("Lv. " + std::to_string(info ? info->unitLv : 1));
    if (unitGrade) unitGrade->SetText(std::to_string(grade));
    // As an unsigned number, a negative type becomes very large and fails both size tests below.
    auto type = static_cast<size_t>(ToInt(abil->unitType));
    if (unitTypeIcon && type < unitTypeImageList.size()) unitTypeIcon->sprite = unitTypeImageList[type];
    if (type < unitTypeName.size()) {
        if (unitType) Utility::SetLocalizeTerm(unitTypeName[type], unitType.get());
        if (unitDesc) Utility::SetLocalizeTerm("Desc" + unitTypeName[type], unitDesc.get());
    }
    // 7. Tribes.
    FillTribes(hero);
    // 8. Items: open by grade, locked ones covered; a template shows three empty slots.
    auto* heroItem = hero.GetComponent<HeroItem>();
    ItemManager* items = ItemManager::instance;
    if (heroItem) {
        std::array<int, 3> nums = {heroItem->curItem0, heroItem->curItem1, heroItem->curItem2};
        // Without an item manager the second slot opens at grade 2 and the third at grade 4, so a
        // grade 3 hero has two open slots.
        int open2 = items ? items->item2OpenLv : 2;
        int open3 = items ? items->item3OpenLv : 4;
        std::array<bool, 3> open = {true, grade >= open2, grade >= open3};
        for (size_t i = 0; i < itemSlots.size(); ++i) {
            engine::Button* slot = itemSlots[i].get();
            if (!slot) continue;
            if (items) items->ItemSlotMake(slot->gameObject(), isTemplate ? -1 : nums[i], true);
            slot->SetInteractable(open[i] && slotsActive && !isTemplate);
            // The child called "Equiped" is the cover of a locked slot: it shows when the slot is
            // not open, whether or not an item is worn.
            paneltools::SetShown(paneltools::Named(slot->gameObject(), "Equiped"), !open[i]);
        }
        // 10. The sums and stats for these items.
        if (!isTemplate) heroItem->CalculateWeaponStat();
    }
    // Stands after the item sums and before maxHP is read for the label; templates pass through it
    // as well.
    abil->InitHealth();
    // 11. Skill.
    auto* skill = hero.GetComponent<HeroSkill>();
    if (skillIcon) {
        skillIcon->sprite = skill ? skill->skillIcon : nullptr;
        // Also set for a hero without a skill, with empty texts, so the tooltip of the hero shown
        // before does not remain.
        UITooltipSlotSkill::SetSkill(*skillIcon->gameObject(), skill ? "SkillName" + abil->unitKeyString : "",
                                     skill ? skill->GetDesc() : std::string(), skillIcon->sprite);
    }
    if (skillName) {
        if (skill) {
            skillName->SetText(skill->skillName);
            Utility::SetLocalizeTerm("SkillName" + abil->unitKeyString, skillName.get());
        } else {
            Utility::SetLocalizeTerm("", skillName.get());
            skillName->SetText("");
        }
    }
    if (skillDesc) {
        Utility::SetLocalizeAddLocalize(skillDesc.get());
        skillDesc->SetText(skill ? skill->GetDesc() : std::string());
    }
    // The last point at which the panel can change the hero and still have the change appear in
    // the numbers below.
    if (beforeStats) beforeStats(hero);
    // 12. Stats: one decimal, the attack interval two.
    SetNumber(hpText, abil->maxHP, 1);
    SetNumber(dmgText, abil->GetDamage(), 1);
    SetNumber(criText, abil->GetCritical(), 1);
    SetNumber(aspeedText, abil->GetAttackSpeed(), 2);
    SetNumber(aPowerText, abil->GetAbilPower(), 1);
    SetNumber(coolText, abil->GetCoolDown(), 1);
    SetNumber(armorText, abil->GetArmor(), 1);
    SetNumber(resistText, abil->GetResist(), 1);
    SetNumber(rangeText, abil->GetRange(), 1);
    SetNumber(mSpeedText, abil->GetMoveSpeed(), 1);
}

// The old chips go before the template is tested, so a panel without synergySlot ends up empty. In
// Fill this runs after the tribe setup of a template.
void HeroReadout::FillTribes(GameObject& hero) const {
    auto* abil = hero.GetComponent<HeroAbillity>();
    GameObject* panel = synergyPanel.get();
    if (!abil || !panel) return;
    paneltools::DestroyChildren(panel);
    if (!synergySlot) return;
    for (TRIBE tribe : {abil->trube, abil->trube1, abil->trube2}) {
        // These values mark the absence of a player tribe. A hero with one real tribe and two None
        // entries gets a single chip.
        if (tribe == TRIBE::Enemy || tribe == TRIBE::None || tribe == TRIBE::Spawn) continue;
        GameObject* chip = engine::Instantiate(*synergySlot, panel->transform());
        chip->SetActive(true);
        chip->transform()->SetLocalScale({1, 1, 1});
        UITooltipSlot::SetChip(*chip, tribe);
    }
}

// Hides all three marks before choosing one, so a reused panel shows no mark from the previous
// unit. A type outside the three cases ends there, with no mark and no message.
void HeroMarks::Show(UnitGetType type, std::shared_ptr<engine::Sprite> portrait) const {
    for (const auto& m : {upgradeMark, addUnitMark, newUnitMark}) paneltools::SetShown(m.get(), false);
    GameObject* mark = nullptr;
    const char* term = nullptr;
    bool important = false;
    switch (type) {
        case UnitGetType::New:
            mark = newUnitMark.get();
            term = "MsgNew";
            break;
        case UnitGetType::Upgrade:
            mark = upgradeMark.get();
            term = "MsgUp";
            important = true;
            // Reported on each call with Upgrade, so showing the same result twice also reports it
            // to the quests twice.
            if (QuestManager* quests = QuestManager::instance)
                quests->CheckQuest("Raise a unit rank by one level");
            break;
        case UnitGetType::Add:
            mark = addUnitMark.get();
            term = "MsgRank";
            break;
        default:
            return;
    }
    // Sent before the mark is tested, so the message appears even on a panel that has no mark
    // object.
    UIMessage::DisplayMessage(engine::Localization::Get(term), portrait, important);
    if (!mark) return;
    mark->SetActive(true);
    // The pulse scales the first child and leaves the mark itself at its size; a mark without
    // children just stays still.
    if (mark->transform()->childCount() == 0) return;
    engine::Transform* pulse = mark->transform()->GetChild(0);
    // The pulse loops without end, so one from an earlier call may still be running and would work
    // against the new one on the same transform.
    engine::Tweens::Kill(pulse);
    pulse->SetLocalScale({0.8f, 0.8f, 0.8f});
    engine::Tweens::Scale(pulse, 1.0f, 1.0f)
        ->SetEase(engine::Ease::OutElastic)
        ->SetLoops(-1)
        ->SetUpdate(true);
}

}  // namespace legion
