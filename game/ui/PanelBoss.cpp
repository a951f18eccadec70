// PanelBoss: the tabs, the cards built from the record and the boss list, and the card taps.
#include "game/ui/PanelBoss.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/SpawnManager.h"
#include "game/skills/HeroSkill.h"
#include "game/ui/HeroPortrait.h"
#include "game/ui/UITooltipSlotSkill.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Debug;
using engine::GameObject;

namespace {

// Builds the boss and raid cards and turns a card tap into a prepared battle. Opening the panel or
// switching a tab goes through Open, which rebuilds the cards of the selected tab in BuildCards
// and then shows that tab. Each card's button carries its boss index and unit name to the boss
// mode manager, after which the panel closes. The lookup helpers pass null along, so a card
// template that lacks a child loses that detail instead of stopping the build.
GameObject* ChildAt(GameObject* g, int i) {
    engine::Transform* t = g ? g->transform() : nullptr;
    return t && i >= 0 && i < t->childCount() ? t->GetChild(i)->gameObject() : nullptr;
}

// Nests with ChildAt: At<Text>(ChildAt(card, 0), 0) reads the text on the first child of the
// card's first child, and gives null if either level is missing.
template <class T>
T* At(GameObject* g, int i) {
    GameObject* c = ChildAt(g, i);
    return c ? c->GetComponent<T>() : nullptr;
}

void SetActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// The skill's description with its values when the kind has a skill, else the plain text.
std::string SkillDesc(GameObject* kind, const std::string& unitKeyString) {
    // A null kind also falls through to the plain localized text.
    if (auto* skill = kind ? kind->GetComponent<HeroSkill>() : nullptr) return skill->GetDesc();
    return engine::Localization::Get("SkillDesc" + unitKeyString);
}

void SetDescText(engine::Text* text, const std::string& desc) {
    if (!text) return;
    Utility::SetLocalizeAddLocalize(text);
    text->SetText(desc);
}

void SetChip(GameObject* chip, std::shared_ptr<engine::Sprite> sprite, int amount) {
    if (auto* img = At<engine::Image>(chip, 0)) img->sprite = std::move(sprite);
    if (auto* text = At<engine::Text>(chip, 1)) text->SetText(std::to_string(amount));
}

}  // namespace

// Does not call PanelBase::Open, so there is no slide and no early return for a panel already
// shown. SelectTab relies on that to rebuild the cards while the panel is open.
void PanelBoss::Open() {
    if (curSelect == BossPanelSelect::Raid) {
        InitRaidPanel();
    } else if (curSelect == BossPanelSelect::Boss) {
        InitPanel();
    }
    SetActive(bossPanel.get(), curSelect == BossPanelSelect::Boss);
    SetActive(raidPanel.get(), curSelect == BossPanelSelect::Raid);
    gameObject()->SetActive(true);
}

void PanelBoss::SelectTab(BossPanelSelect tab, size_t label) {
    // Must be set before Open, which reads it to choose the list and the tab root.
    curSelect = tab;
    // A label index past the end of textTap, or an empty link, only leaves the marker where it is;
    // the tab still switches.
    GameObject* target = label < textTap.size() ? textTap[label].get() : nullptr;
    if (selectFocus && target) {
        engine::Tweens::MoveY(selectFocus->transform(), target->transform()->position().y, kFocusSeconds)
            ->SetEase(engine::Ease::InOutCubic);
    }
    Open();
}

void PanelBoss::OnBossBtnClick() {
    SelectTab(BossPanelSelect::Boss, 0);
}

void PanelBoss::OnRaidBtnClick() {
    SelectTab(BossPanelSelect::Raid, 1);
}

void PanelBoss::OnBossBtnClick(int key, const std::string& name) {
    BossModeManager* boss = BossModeManager::instance;
    // Returns before Close, so the panel stays open when no battle can be prepared.
    if (!boss) {
        Debug::LogWarning("PanelBoss: no boss mode manager; no battle is prepared");
        return;
    }
    boss->curSelect = BossPanelSelect::Boss;
    boss->InitStage(key, name);
    // This is the base close, so it also hides the tooltips and returns the lobby to home or town
    // after the stage is set up.
    Close();
}

void PanelBoss::OnRaidBtnClick(int key, const std::string& name) {
    BossModeManager* boss = BossModeManager::instance;
    if (!boss) {
        Debug::LogWarning("PanelBoss: no boss mode manager; no battle is prepared");
        return;
    }
    boss->curSelect = BossPanelSelect::Raid;
    boss->InitStageRaid(key, name);
    Close();
}

void PanelBoss::InitPanel() {
    BuildCards(false);
}

void PanelBoss::InitRaidPanel() {
    BuildCards(true);
}

void PanelBoss::BuildCards(bool raid) {
    GameObject* parent = raid ? raidPanelTran.get() : bossPanelTran.get();
    if (parent) {
        engine::Transform* t = parent->transform();
        // Counts down so the remaining indexes stay valid even if a child leaves the list at once.
        // The old cards go before the checks below, so a missing manager leaves an empty tab, not
        // an outdated one.
        for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
    }
    SpawnManager* spawn = SpawnManager::instance;
    LegionManager* legion = LegionManager::instance;
    SaveManager* save = SaveManager::instance;
    RewardManager* rewards = RewardManager::instance;
    if (!parent || !heroSlot || !spawn || !legion || !save || !rewards) {
        Debug::LogWarning("PanelBoss: no card parent, card template, boss list, roster, record or rewards");
        return;
    }
    const std::vector<std::string>& keys = raid ? spawn->enemyRaidModeKey : spawn->enemyBossModeKey;
    const std::vector<int>& levels = raid ? save->curRaidModeLv : save->curBossModeLv;
    const int cleared = raid ? kRaidClearedLv : kBossClearedLv;
    // The index i ties together the key, the saved level and the reward lookups. A boss without a
    // template is skipped, but the bosses after it keep their own index.
    for (size_t i = 0; i < keys.size(); ++i) {
        const engine::Ref<GameObject>* tmpl = legion->unitDB.Find(keys[i]);
        GameObject* kind = tmpl ? tmpl->get() : nullptr;
        auto* abil = kind ? kind->GetComponent<HeroAbillity>() : nullptr;
        if (!abil) {
            Debug::LogWarning("PanelBoss: no unit template for boss '{}'; no card", keys[i]);
            continue;
        }
        const int boss = static_cast<int>(i);
        // A record shorter than the boss list gives level 0, so a boss it does not cover yet
        // appears locked.
        const int lv = i < levels.size() ? levels[i] : 0;
        GameObject* card = engine::Instantiate(*heroSlot, parent->transform());
        card->SetActive(true);
        // Name, portrait, level.
        if (auto* name = At<engine::Text>(ChildAt(card, 0), 0))
            Utility::SetLocalizeTerm(abil->unitKeyString, name);
        if (auto* portrait = At<engine::Image>(ChildAt(card, 2), 1)) {
            portrait->sprite = HeroPortrait::Of(kind->GetComponent<HeroInfo>(), abil);
            portrait->preserveAspect = true;
        }
        if (auto* lvText = At<engine::Text>(card, 3))
            lvText->SetText("Lv. " + std::to_string(lv > 0 ? lv : 1));
        // The skill: its icon and description, and the tooltip slot named for it.
        std::string desc = SkillDesc(kind, abil->unitKeyString);
        // May be null: the icons are then cleared and the description comes from the plain text.
        auto* skill = kind->GetComponent<HeroSkill>();
        GameObject* tooltip = ChildAt(card, 1);
        if (tooltip) {
            engine::Transform* d = tooltip->transform()->Find("Desc");
            SetDescText(d ? d->gameObject()->GetComponent<engine::Text>() : nullptr, desc);
            UITooltipSlotSkill::SetSkill(*tooltip, "SkillName" + abil->unitKeyString, desc,
                                         skill ? skill->skillIcon : nullptr);
            tooltip->name = "SkillName" + abil->unitKeyString;
        }
        GameObject* skillBlock = ChildAt(card, 6);
        if (auto* icon = At<engine::Image>(skillBlock, 2)) icon->sprite = skill ? skill->skillIcon : nullptr;
        SetDescText(At<engine::Text>(skillBlock, 5), desc);
        // The rewards of a win at this level.
        GameObject* chips = ChildAt(card, 5);
        // A raid card fills three chips and switches the third on; a boss card fills two and
        // leaves the third as the template has it.
        if (raid) {
            SetChip(ChildAt(chips, 0), rewards->rubySprite, rewards->GetRaidModeRewardRuby(boss, lv));
            SetChip(ChildAt(chips, 1), rewards->gemSprite, rewards->GetRaidModeRewardGem(boss, lv));
            SetActive(ChildAt(chips, 2), true);
            SetChip(ChildAt(chips, 2), rewards->chestTicketSprite, rewards->GetRaidModeRewardChest(boss, lv));
        } else {
            SetChip(ChildAt(chips, 0), rewards->rubySprite, rewards->GetBossModeRewardRuby(boss, lv));
            SetChip(ChildAt(chips, 1), rewards->gemSprite, rewards->GetBossModeRewardGem(boss, lv));
        }
        // The state: locked at 0, open below the cleared level, cleared from it.
        auto* button = card->GetComponent<engine::Button>();
        card->transform()->SetLocalScale({1, 1, 1});
        // With the boss limit of 10, level 9 is open and level 10 is cleared; with the raid limit
        // of 20, level 10 is still open and level 20 is cleared.
        bool open = lv >= 1 && lv < cleared;
        GameObject* overlay = ChildAt(card, 8);
        SetActive(overlay, !open);
        // The two marks exclude each other: level 0 shows only the lock, a cleared level only the
        // cleared mark, and an open card hides the overlay that holds both.
        SetActive(ChildAt(overlay, 0), lv <= 0);
        SetActive(ChildAt(overlay, 1), lv >= cleared);
        // A cleared raid card also hides the second child of the cleared mark; a boss card leaves
        // it alone.
        if (raid && lv >= cleared) SetActive(ChildAt(ChildAt(overlay, 1), 1), false);
        // A card without a button stays visible but cannot be tapped.
        if (!button) continue;
        button->interactable = open;
        engine::Ref<PanelBoss> self(this);
        std::string unitName = abil->unitName;
        // The values are copied because the listener outlives this loop pass. Capturing raid keeps
        // the card tied to its own list whatever tab is selected later, and the Ref stops a tap
        // once the panel is destroyed.
        button->onClick.AddListener([self, boss, unitName, raid] {
            if (!self) return;
            if (raid) {
                self->OnRaidBtnClick(boss, unitName);
            } else {
                self->OnBossBtnClick(boss, unitName);
            }
        });
    }
}

}  // namespace legion
