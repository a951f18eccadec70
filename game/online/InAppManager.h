// InAppManager: the game's link to the store: product registration, the buy operations, the purchase
// callbacks with the server's receipt check and the grant, and the restore.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/services/Receipts.h"
#include "engine/services/Store.h"
#include "game/data/SheetRows.h"

namespace legion {

class PopupBonusPanel;
class ShopPopup;

class InAppManager : public engine::Behaviour, public engine::HookOwner {
  public:
    InAppManager();
    // Out of line: copying the links needs the complete linked types.
    InAppManager(const InAppManager& o);

    struct Hooks {
        std::function<bool()> isInternetReachable;  // the device's reachability (unset: reachable)
        LEGION_HOOKS(isInternetReachable)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // Product ids.
    static constexpr const char* kProductIDChestSpeed = "zenrath2_package_speed";
    static constexpr const char* kProductIDChest[5] = {
        "zenrath2_package_shopchest1", "zenrath2_package_shopchest2", "zenrath2_package_shopchest3",
        "zenrath2_package_shopchest4", "zenrath2_package_shopchest5"};
    static constexpr const char* kProductIDGem[6] = {
        "zenrath2_package_shopgem1", "zenrath2_package_shopgem2", "zenrath2_package_shopgem3",
        "zenrath2_package_shopgem4", "zenrath2_package_shopgem5", "zenrath2_package_shopgem6"};
    static constexpr const char* kProductIDTicket[3] = {
        "zenrath2_package_shopticket1", "zenrath2_package_shopticket2", "zenrath2_package_shopticket3"};
    static constexpr const char* kProductIDSubscription = "subscription";
    // The subscription's ids in the two platform stores (settings: "StoreAppleSubscriptionId",
    // "StoreGooglePlaySubscriptionId"; empty: the plain id).
    static std::string kProductNameAppleSubscription();
    static std::string kProductNameGooglePlaySubscription();

    // The store's controller and extension provider, kept for the run once the store initialised.
    static inline bool m_StoreController = false;
    static inline bool m_StoreExtensionProvider = false;

    // Scene values.
    engine::Ref<engine::GameObject> networkPanel, restorePanel, restorePanelFail;
    engine::Ref<PopupBonusPanel> bonusPanel;
    engine::Ref<ShopPopup> shopPopup;
    // The offer of the last buy operation (kept for the run; the grant reads the product's own row).
    std::optional<ShopData> curShopData;

    // The scene's one store manager (the first to wake).
    static inline engine::Ref<InAppManager> instance;
    void Awake() override {
        if (!instance) instance = this;
    }
    void Start() override;
    void InitializePurchasing();
    static bool IsInitialized() { return m_StoreController && m_StoreExtensionProvider; }

    void BuyGem(int n, const ShopData& data);  // n 1-6
    void BuyTicket(int n, const ShopData& data);
    void BuyPackage(int n, const ShopData& data);  // n 1-5
    void BuyPackageSpeed(const ShopData& data);
    void BuySubscription();
    void BuyProductID(const std::string& productId);
    void RestorePurchases();

    // Store listener callbacks.
    void OnInitializeFailed(engine::InitializationFailureReason reason);
    // Pending while the server checks the receipt; the grant then finishes the purchase.
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& product);
    void OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason);
    void OnInitialized();

    void CloseNetWorkPanel();
    void OnCloseNetwork();
    void OnCloseRestore();
    void OnCloseRestoreFail();

    // The Shop row a product grants (through the offer binding), or null.
    static const ShopData* RowOfProduct(const std::string& productId);

  private:
    enum class Kind { Gem, Ticket, Speed, Chest, Subscription, Unknown };
    static Kind KindOf(const std::string& productId, int* index);
    bool Reachable() const { return !hooks.isInternetReachable || hooks.isInternetReachable(); }
    void StartBuy(const ShopData& data, const char* productId);
    void Granted(const engine::Product& product, const engine::ReceiptCheck& check);
    static bool* FlagOf(Kind kind, int index);
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace legion
