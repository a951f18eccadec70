// ShopEffectManager: the purchase reveal: draws the shop's hero or item at once, picks the chest and its
// looks by the result's grade, hides the lobby while the chest shows, and opens the result popups.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/ButtonBase.h"

namespace legion {

class LootBoxController;
class PanelEquipList;
class PanelHeroPopup;
class PanelItemPopup;

// The kind of reveal: the two equipment chests, then the hero summons by pool.
enum class EffectIcon : int { ChestNormal = 0, ChestAdvance = 1, Hero0 = 2, Hero1 = 3, Hero2 = 4, Hero3 = 5 };
// Passed along with a reveal; not read.
enum class EffectGrade : int { Grade0 = 0, Grade1, Grade2, Grade3, Grade4, Grade5 };

class ShopEffectManager : public engine::Behaviour {
  public:
    ShopEffectManager();
    // Out of line: copying the links needs the complete linked types.
    ShopEffectManager(const ShopEffectManager& o);

    // The first manager to wake.
    static inline engine::Ref<ShopEffectManager> instance;

    static constexpr int kHeroChest = 3;  // every hero reveal uses this chest

    // Scene values.
    std::vector<engine::Ref<engine::GameObject>> disableCanvas;  // the lobby canvases hidden meanwhile
    engine::Ref<engine::GameObject> canvas;                      // the reveal's own canvas
    std::vector<engine::Ref<LootBoxController>> weaponChest;     // by item grade 0-4
    // Per EffectIcon: the chest's look slots 0, 1 (closed) and 2 (opened).
    std::vector<engine::Ref<engine::GameObject>> iconList, iconList1, iconList2;
    std::vector<engine::Ref<engine::GameObject>> backEffect;  // by grade 0-4
    std::vector<engine::AudioClipPtr> endSound;               // by grade 0-3
    engine::Ref<ButtonBase> skilBtn;                          // the result button
    engine::Ref<PanelItemPopup> itemPanel;
    engine::Ref<PanelEquipList> itemListPanel;
    engine::Ref<PanelHeroPopup> popupPanel;

    engine::Ref<LootBoxController> curChest;
    engine::Ref<engine::GameObject> curEffect;

    void Awake() override;

    // A single reveal: the item or hero is granted before anything shows.
    void StartEffect(EffectIcon effectIcon, EffectGrade grade, int seed);
    // `count` heroes (from pool `seed`) or normal-chest items, shown together.
    void StartEffectList(EffectIcon effectIcon, EffectGrade grade, int count, int seed);
    // The result button's actions.
    void GetEquip(int item);
    void GetHero(int hero);
    void GetEquipList(const std::vector<int>& itemList);
    void GetHeroList(const std::vector<int>& hero);
    // Ends the reveal in any state; the goods stay granted.
    void CloseEffect();
    void ClosePanel() {}

    // Whether a reveal is showing (its canvas is active).
    bool IsShowing() const;

  private:
    void HideBackEffects();
    void ShowChest(EffectIcon effectIcon);
    void Finish(int grade);
    engine::GameObject* Look(const std::vector<engine::Ref<engine::GameObject>>& list, EffectIcon icon) const;
};

}  // namespace legion
