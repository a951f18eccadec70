// InAppManager: registration, the buy operations, the purchase callbacks and the restore.
#include "game/online/InAppManager.h"

#include "engine/core/Debug.h"
#include "engine/services/Services.h"
#include "engine/store/PlayerPrefs.h"
#include "game/data/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelShop.h"
#include "game/ui/PanelTools.h"
#include "game/ui/PopupBonusPanel.h"
#include "game/ui/ShopPopup.h"

namespace legion {

// Registers the products with the store, starts purchases and grants the goods once a receipt has
// been checked. A buy operation ends in BuyProductID; the store answers through ProcessPurchase,
// which sends the receipt to the validator and returns Pending, and Granted later pays the goods
// and confirms the purchase. The saved transaction ids and the package flags in the save record
// keep a repeated delivery from paying twice. InitializePurchasing must have succeeded before a
// purchase can start, and its two result flags are static, so they outlast a single manager.
InAppManager::InAppManager() = default;
InAppManager::InAppManager(const InAppManager&) = default;

using engine::Debug;
using engine::Product;
using engine::PurchaseProcessingResult;

std::string InAppManager::kProductNameAppleSubscription() {
    // A stored setting replaces the id for this platform; without one the plain subscription id is
    // used.
    return engine::PlayerPrefs::GetString("StoreAppleSubscriptionId", kProductIDSubscription);
}
std::string InAppManager::kProductNameGooglePlaySubscription() {
    return engine::PlayerPrefs::GetString("StoreGooglePlaySubscriptionId", kProductIDSubscription);
}

void InAppManager::Start() {
    // The flag is static, so a manager created later in the run does not register the products
    // again.
    if (!m_StoreController) InitializePurchasing();
}

void InAppManager::InitializePurchasing() {
    if (IsInitialized()) return;
    using engine::ProductType;
    std::vector<engine::ProductDefinition> products;
    products.push_back({kProductIDChestSpeed, ProductType::NonConsumable, {}});
    for (const char* id : kProductIDChest) products.push_back({id, ProductType::NonConsumable, {}});
    for (const char* id : kProductIDGem) products.push_back({id, ProductType::Consumable, {}});
    for (const char* id : kProductIDTicket) products.push_back({id, ProductType::Consumable, {}});
    products.push_back({kProductIDSubscription,
                        ProductType::Subscription,
                        {{"AppleAppStore", kProductNameAppleSubscription()},
                         {"GooglePlay", kProductNameGooglePlaySubscription()}}});

    // The callbacks hold a weak token beside the raw pointer: the token expires with this manager,
    // and they test it before touching any member.
    std::weak_ptr<char> alive = alive_;
    engine::StoreCallbacks callbacks;
    callbacks.onInitialized = [this, alive] {
        if (!alive.expired()) OnInitialized();
    };
    callbacks.onInitializeFailed = [this, alive](engine::InitializationFailureReason reason) {
        if (!alive.expired()) OnInitializeFailed(reason);
    };
    // A purchase delivered after this manager is gone stays pending for the next start.
    callbacks.processPurchase = [this, alive](const Product& product) {
        return alive.expired() ? PurchaseProcessingResult::Pending : ProcessPurchase(product);
    };
    callbacks.onPurchaseFailed = [this, alive](const Product& product, engine::PurchaseFailureReason reason) {
        if (!alive.expired()) OnPurchaseFailed(product, reason);
    };
    engine::Services::GetStore().Initialize(std::move(products), std::move(callbacks));
}

void InAppManager::OnInitialized() {
    Debug::Log("OnInitialized: PASS");
    m_StoreController = true;
    m_StoreExtensionProvider = true;
    // The shop may have been built before the store answered, so its buttons are set up from here.
    if (PanelShop* shop = PanelShop::instance) shop->InitButton();
}

void InAppManager::OnInitializeFailed(engine::InitializationFailureReason reason) {
    Debug::Log("OnInitializeFailed InitializationFailureReason:{}", engine::ToString(reason));
}

void InAppManager::StartBuy(const ShopData& data, const char* productId) {
    // The offer is remembered even when the network is unreachable and no purchase starts.
    curShopData = data;
    if (Reachable()) BuyProductID(productId);
}

void InAppManager::BuyGem(int n, const ShopData& data) {
    // Numbers start at 1 and the id array at 0, so n 5 selects entry 4. An out-of-range number
    // returns before the remembered offer changes.
    if (n < 1 || n > 6) return;
    StartBuy(data, kProductIDGem[n - 1]);
}

void InAppManager::BuyTicket(int n, const ShopData& data) {
    if (n < 1 || n > 3) return;
    StartBuy(data, kProductIDTicket[n - 1]);
}

void InAppManager::BuyPackage(int n, const ShopData& data) {
    if (n < 1 || n > 5) return;
    curShopData = data;
    const bool* owned = FlagOf(Kind::Chest, n - 1);
    // A null flag means there is no save record to check ownership against, so no purchase starts;
    // an owned package is not bought again either.
    if (owned && !*owned && Reachable()) BuyProductID(kProductIDChest[n - 1]);
}

void InAppManager::BuyPackageSpeed(const ShopData& data) {
    curShopData = data;
    const bool* owned = FlagOf(Kind::Speed, 0);
    if (owned && !*owned && Reachable()) BuyProductID(kProductIDChestSpeed);
}

void InAppManager::BuySubscription() {
    if (Reachable()) BuyProductID(kProductIDSubscription);
}

void InAppManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        Debug::Log("BuyProductID FAIL. Not initialized.");
        return;
    }
    engine::Store& store = engine::Services::GetStore();
    auto product = store.WithId(productId);
    // The store must both know the product and offer it for sale; otherwise the request ends here
    // with a log line.
    if (!product || !product->availableToPurchase) {
        Debug::Log(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        return;
    }
    Debug::Log("Purchasing product asychronously: '{}'", product->id);
    // This only starts the purchase. The outcome arrives later through ProcessPurchase or
    // OnPurchaseFailed.
    store.InitiatePurchase(product->id);
}

InAppManager::Kind InAppManager::KindOf(const std::string& id, int* index) {
    // Exact, case-sensitive comparisons in this order.
    for (int i = 0; i < 6; ++i) {
        // The comma expression stores the position and then returns the kind, so the fifth gem id
        // gives Gem with index 4. For an unknown id the index is left untouched, which is why
        // callers start it at 0.
        if (id == kProductIDGem[i]) return *index = i, Kind::Gem;
    }
    for (int i = 0; i < 3; ++i) {
        if (id == kProductIDTicket[i]) return *index = i, Kind::Ticket;
    }
    if (id == kProductIDChestSpeed) return *index = 0, Kind::Speed;
    for (int i = 0; i < 5; ++i) {
        if (id == kProductIDChest[i]) return *index = i, Kind::Chest;
    }
    if (id == kProductIDSubscription) return *index = 0, Kind::Subscription;
    return Kind::Unknown;
}

bool* InAppManager::FlagOf(Kind kind, int index) {
    SaveManager* save = SaveManager::instance;
    // The result points straight into the save record, so writing through it changes the saved
    // flag. Gems, tickets and the subscription have no flag and give null, as does a missing save.
    if (!save) return nullptr;
    SaveManager::ServerSaveData& d = save->severData;
    if (kind == Kind::Speed) return &d.isSpeedPackage;
    if (kind != Kind::Chest) return nullptr;
    bool* flags[5] = {&d.purchase_chest1, &d.purchase_chest2, &d.purchase_chest3, &d.purchase_chest4,
                      &d.purchase_chest5};
    return index >= 0 && index < 5 ? flags[index] : nullptr;
}

const ShopData* InAppManager::RowOfProduct(const std::string& productId) {
    int i = 0;
    std::string desckey;
    // The key is the kind's prefix plus the position counted from 1: the second ticket id has
    // index 1 and becomes ShopTicket2. The speed package has no number, and a subscription or
    // unknown id has no row.
    switch (KindOf(productId, &i)) {
        case Kind::Gem:
            desckey = "ShopGem" + std::to_string(i + 1);
            break;
        case Kind::Ticket:
            desckey = "ShopTicket" + std::to_string(i + 1);
            break;
        case Kind::Chest:
            desckey = "ShopChest" + std::to_string(i + 1);
            break;
        case Kind::Speed:
            desckey = "ShopSpeed";
            break;
        default:
            return nullptr;
    }
    return PanelShop::RowByDesckey(desckey);
}

PurchaseProcessingResult InAppManager::ProcessPurchase(const Product& product) {
    SaveManager* save = SaveManager::instance;
    // Tested before anything else, so a repeated delivery needs no new receipt check.
    if (save && save->HasPurchaseTransaction(product.transactionId)) {
        // Granted before the last run ended, not finished then: finish it only.
        Debug::Log("ProcessPurchase: transaction of '{}' already granted; finished", product.id);
        return PurchaseProcessingResult::Complete;
    }
    int index = 0;
    Kind kind = KindOf(product.id, &index);
    if (kind == Kind::Unknown) {
        Debug::Log("ProcessPurchase: FAIL. Unrecognized product: '{}'", product.id);
        // Completing an unknown product keeps the store from delivering it again at later starts.
        return PurchaseProcessingResult::Complete;
    }
    if (kind == Kind::Subscription) {
        Debug::Log("ProcessPurchase: PASS. Product: '{}'", product.id);
        return PurchaseProcessingResult::Complete;
    }
    // The receipt counts only once the server has checked it.
    std::weak_ptr<char> alive = alive_;
    engine::Services::GetReceiptValidator().Validate(
        product,
        [this, alive, product](const engine::ReceiptCheck& check) {
            if (!alive.expired()) Granted(product, check);
        },
        [product](const engine::ServiceError& e) {
            engine::Store& store = engine::Services::GetStore();
            if (e.code == engine::receipt_error::kRefused) {
                Debug::LogWarning("ProcessPurchase: the receipt of '{}' was refused ({}); nothing granted",
                                  product.id, e.message);
                store.ConfirmPendingPurchase(product);
                return;
            }
            // No answer: the store keeps it and delivers it again at the next start.
            Debug::LogWarning("ProcessPurchase: the receipt of '{}' could not be checked ({}); left pending",
                              product.id, e.code);
        });
    // Pending keeps the purchase open in the store while the check runs; returning Complete here
    // would close it before the goods were granted.
    return PurchaseProcessingResult::Pending;
}

void InAppManager::Granted(const Product& product, const engine::ReceiptCheck& check) {
    engine::Store& store = engine::Services::GetStore();
    SaveManager* save = SaveManager::instance;
    // Both the product and the transaction must match, so that a receipt for one purchase cannot
    // pay for another.
    if (check.productId != product.id || check.transactionId != product.transactionId) {
        Debug::LogWarning(
            "ProcessPurchase: the receipt check of '{}' names another purchase; nothing granted", product.id);
        store.ConfirmPendingPurchase(product);
        return;
    }
    if (!save) return;  // left pending
    // Tested again because the same purchase may have been delivered twice while the first check
    // was still running; the second answer then finds the id recorded by the first.
    if (save->HasPurchaseTransaction(product.transactionId)) {
        store.ConfirmPendingPurchase(product);
        return;
    }
    int index = 0;
    Kind kind = KindOf(product.id, &index);
    bool* flag = FlagOf(kind, index);
    // A one-time product owned already (a restore or a replay): its flag, never its goods again.
    if (check.finished || (flag && *flag)) {
        Debug::Log("ProcessPurchase: PASS. Product: '{}' (owned: flag only)", product.id);
        if (flag) *flag = true;
        if (PanelShop* shop = PanelShop::instance) shop->UpdateBtn();
        // The flag is saved before the purchase is confirmed, because after confirmation the store
        // may not deliver it again.
        save->SaveServer(true);
        store.ConfirmPendingPurchase(product);
        return;
    }
    const ShopData* row = RowOfProduct(product.id);
    // This test comes before the transaction id is recorded, so a later delivery can still grant
    // the goods.
    if (!row || !shopPopup) {
        Debug::LogError("ProcessPurchase: no Shop row or popup for '{}'; left pending", product.id);
        return;
    }
    // Copied so that the goods stay fixed even if the shop table changes during the grant.
    const ShopData goods = *row;
    Debug::Log("ProcessPurchase: PASS. Product: '{}'", product.id);
    // Recorded before the goods are paid, so a save made during OnBuy holds the id together with
    // the goods.
    save->purchaseTransactions.push_back(product.transactionId);
    switch (kind) {
        case Kind::Gem:
        case Kind::Ticket:
            // The bonus comes after the goods' save; it reaches storage at the next save point.
            shopPopup->OnBuy(goods);
            // Index 4 is the fifth gem product, which brings no bonus.
            if (!(kind == Kind::Gem && index == 4) && bonusPanel) {
                bonusPanel->GetReward();
                bonusPanel->SetFirstPurchase();
            }
            break;
        case Kind::Speed:
        case Kind::Chest:
            // For packages the flag and the bonus come before OnBuy, so a save made there includes
            // them; gems and tickets use the opposite order.
            if (flag) *flag = true;
            if (bonusPanel) {
                bonusPanel->GetReward();
                bonusPanel->SetFirstPurchase();
            }
            shopPopup->OnBuy(goods);
            break;
        default:
            break;
    }
    // Confirming comes last: if the run ends earlier, the purchase is delivered again, and a
    // stored transaction id then stops a second grant.
    store.ConfirmPendingPurchase(product);
}

void InAppManager::OnPurchaseFailed(const Product& product, engine::PurchaseFailureReason reason) {
    Debug::Log("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product.storeSpecificId,
               engine::ToString(reason));
}

void InAppManager::RestorePurchases() {
    // Initialisation answers through callbacks, so the code below does not wait for it to finish.
    if (!IsInitialized()) InitializePurchasing();
    engine::Store& store = engine::Services::GetStore();
    if (store.SupportsRestore()) {
        Debug::Log("RestorePurchases started ...");
        engine::Ref<InAppManager> self = this;
        store.RestoreTransactions([self](bool result) {
            // The restore can outlast the scene, so the reference is tested before the panel is
            // touched.
            if (!self) return;
            AudioManager::OnButtonClick();
            // The panel opens whatever the result; the result changes just the log text.
            paneltools::SetShown(self->restorePanel.get(), true);
            Debug::Log(
                "RestorePurchases continuing: {}. If no further messages, no purchases available to restore.",
                result ? "True" : "False");
        });
        return;
    }
    AudioManager::OnButtonClick();
    paneltools::SetShown(restorePanelFail.get(), true);
    Debug::Log("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer");
}

void InAppManager::CloseNetWorkPanel() {
    AudioManager::OnButtonClick();
    paneltools::SetShown(networkPanel.get(), false);
}

void InAppManager::OnCloseNetwork() {
    AudioManager::OnButtonClick();
}

// RestorePurchases opens one of two panels: this one where the store supports restoring, and the
// failure panel where it does not.
void InAppManager::OnCloseRestore() {
    AudioManager::OnButtonClick();
    paneltools::SetShown(restorePanel.get(), false);
}

void InAppManager::OnCloseRestoreFail() {
    AudioManager::OnButtonClick();
    paneltools::SetShown(restorePanelFail.get(), false);
}

}  // namespace legion
