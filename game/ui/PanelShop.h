// PanelShop: the shop panel: tabs, the summon and chest buttons paid in the player's currencies, the
// store price buttons and the hero-grade odds popup.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/data/LegionManager.h"
#include "game/data/SheetRows.h"
#include "game/ui/ButtonBase.h"
#include "game/ui/PanelBase.h"

namespace legion {

class ShopPopup;

class PanelShop : public PanelBase {
  public:
    PanelShop();
    // Out of line: copying the links needs the complete linked types.
    PanelShop(const PanelShop& o);

    // A store price button: its first child carries the price label.
    struct PurchaseBtn {
        std::string purchaseID;
        engine::Ref<ButtonBase> btn;
    };

    // The Shop sheet's rows (scene value) and the lookup built from them once.
    std::vector<ShopData> shopdata;
    static inline std::map<std::string, ShopData> dicShop;
    static inline bool dicShopBuilt = false;

    // Scene values.
    std::vector<engine::Ref<engine::GameObject>> scrollRect;  // one content list per tab
    std::vector<engine::Ref<engine::Text>> textTap;           // one label per tab
    engine::Ref<engine::GameObject> focus;                    // marker under the selected tab
    engine::Color colorDefault = engine::Color::white(), colorFocus = engine::Color::white();
    engine::Ref<ShopPopup> shopPopup;
    engine::Ref<engine::GameObject> percentPopup, percentObj, percentTrans;
    std::vector<engine::Ref<ButtonBase>> heroBuyBtn, heroBuyBtn5;  // index 4: pool 4
    engine::Ref<ButtonBase> equipBuyBtn, equipBuyBtn10, equipAdvanceBuyBtn;
    std::vector<engine::Ref<ButtonBase>> chestBuyBtn;  // 0-4 chest packages 1-5, 5 the speed package
    std::vector<PurchaseBtn> purchaseBtn;
    // The roster's rarity colours (LegionManager.unitTypeColorList), for the odds rows.
    std::vector<engine::Color> unitTypeColorList;

    int heroRandomCost = 100;
    int heroCost = 100;
    int equipCost = 10;
    int equipAdvanceCost = 1;

    // The tab the next Open shows; shared by every shop.
    static inline int curPanelIdx = 0;
    // The results of the last eleven-hero summon, in summon order (LegionManager::unitget holds the
    // last single result).
    static inline std::vector<UnitGetType> unitgetList;

    static constexpr float kFocusSeconds = 0.2f;
    static constexpr int kListCount = 11;  // ten paid, eleven granted

    void Open() override;
    void Init();
    void SetPanelIdx(int idx) { curPanelIdx = idx; }
    void Click_Tap(int num);
    void InitButton();
    void UpdateBtn();
    void BuyHero(int seed);
    void BuyHero5(int seed);
    void BuyEquip();
    void BuyEquip10();
    void BuyEquipAdvence();
    void OpenPercentHero();
    void ClosePercent();
    void PopupHeroBuyPanel(int) {}

    // The row named `name`, or null; builds the lookup first when needed.
    const ShopData* Row(const std::string& name);
    // The row whose description key is `desckey` (the row a store product grants), or null.
    static const ShopData* RowByDesckey(const std::string& desckey);
    // The instance a card or the store reaches (the first shop that woke).
    static inline engine::Ref<PanelShop> instance;
    void Awake() override;

  private:
    void BuildDic();
    void QuestCheck(std::string_view text, int times);
};

}  // namespace legion
