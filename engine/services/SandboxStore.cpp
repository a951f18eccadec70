// SandboxStore: products from the price list, the dialog, the server's confirm/finish/pending/restore
// calls, and the device token.
#include "engine/services/SandboxStore.h"

#include <cctype>
#include <random>

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "server/api/Api.h"

namespace engine {

namespace api = legion::api;

// Sells test products: Initialize builds the product list, a purchase goes from the dialog to the
// server's confirmation, and processPurchase decides whether it is finished at once or left for a
// later ConfirmPendingPurchase. Pending and restored purchases arrive as lists and take the same
// path through Deliver. Callbacks that touch the store hold a weak pointer to alive_ and stop once
// the store is gone. The flags have no lock, so calls and callbacks must share one thread.
SandboxStore::SandboxStore(std::shared_ptr<BackendTransport> transport, TokenSource deviceToken,
                           PriceSource prices, MainThreadQueue& queue)
    : transport_(std::move(transport)),
      deviceToken_(std::move(deviceToken)),
      prices_(std::move(prices)),
      queue_(queue) {}

SandboxStore::~SandboxStore() = default;

void SandboxStore::Initialize(std::vector<ProductDefinition> definitions, StoreCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    products_.clear();
    // Without a price source the list is empty and no product is marked available.
    const std::vector<SandboxPrice> prices = prices_ ? prices_() : std::vector<SandboxPrice>{};
    for (const ProductDefinition& d : definitions) {
        Product p;
        p.id = d.id;
        p.type = d.type;
        p.storeSpecificId = "sandbox." + d.id;
        p.isoCurrencyCode = kCurrency;
        for (const SandboxPrice& price : prices) {
            // A product "gems" priced "4.99" becomes "sandbox.gems" with that text. If the list
            // names a product twice, the last price wins.
            if (price.productId == d.id) {
                p.localizedPriceString = price.price;
                p.availableToPurchase = true;
            }
        }
        products_.push_back(std::move(p));
    }
    std::weak_ptr<char> alive = alive_;
    queue_.Post([this, alive] {
        if (alive.expired()) return;
        // Set before the callback, so a purchase started inside onInitialized is accepted.
        initialized_ = true;
        if (callbacks_.onInitialized) callbacks_.onInitialized();
        // Purchases paid in an earlier run and never finished come again now.
        transport_->Send(
            api::kStorePending, api::Encode(api::StoreDeviceRequest{deviceToken_()}), std::string(),
            [this, alive](const std::string& body) {
                if (!alive.expired()) DeliverList(body);
            },
            [](const ServiceError& e) {
                Debug::LogWarning("Store: pending purchases not read: {}", e.code);
            });
    });
}

std::optional<Product> SandboxStore::WithId(const std::string& productId) const {
    for (const Product& p : products_) {
        if (p.id == productId) return p;
    }
    return std::nullopt;
}

// The pointer goes into products_, so it is valid only until the next Initialize rebuilds the
// list.
Product* SandboxStore::Find(const std::string& productId) {
    for (Product& p : products_) {
        if (p.id == productId) return &p;
    }
    return nullptr;
}

// The posted call owns copies of the callback and the product, so a later Initialize cannot change
// what it reports. Without a callback the failure is dropped.
void SandboxStore::Fail(const Product& product, PurchaseFailureReason reason) {
    if (auto failed = callbacks_.onPurchaseFailed) {
        std::weak_ptr<char> alive = alive_;
        queue_.Post([failed, product, reason, alive] {
            if (!alive.expired()) failed(product, reason);
        });
    }
}

void SandboxStore::InitiatePurchase(const std::string& productId) {
    if (!initialized_) {
        Debug::LogWarning("Store: purchase of '{}' before the store was initialised", productId);
        return;
    }
    Product* found = Find(productId);
    Product product;
    if (found) {
        product = *found;
    } else {
        // An unknown product still gets its id, so the failure callback can tell which one was
        // asked for.
        product.id = productId;
    }
    // The order of these checks picks the reason: an unpriced product reports ProductUnavailable
    // even while another purchase is open.
    if (!found || !found->availableToPurchase)
        return Fail(product, PurchaseFailureReason::ProductUnavailable);
    if (purchasing_) return Fail(product, PurchaseFailureReason::ExistingPurchasePending);
    if (!dialog_) return Fail(product, PurchaseFailureReason::PurchasingUnavailable);

    // Both flags are set before the dialog is called, because it may answer at once. dialogOpen_
    // ends with the answer, while purchasing_ lasts until the server has replied.
    purchasing_ = true;
    dialogOpen_ = true;
    std::weak_ptr<char> alive = alive_;
    dialog_(product, [this, alive, product](bool confirmed) {
        if (alive.expired() || !dialogOpen_) return;  // one answer per dialog
        dialogOpen_ = false;
        if (!confirmed) {
            purchasing_ = false;
            return Fail(product, PurchaseFailureReason::UserCancelled);
        }
        transport_->Send(
            api::kStoreConfirm, api::Encode(api::StoreConfirmRequest{deviceToken_(), product.id}),
            std::string(),
            [this, alive, product](const std::string& body) {
                if (alive.expired()) return;
                // Cleared before any callback runs, so the game may start its next purchase from
                // inside one.
                purchasing_ = false;
                api::StorePurchase bought;
                // A reply for another product is treated like an unreadable one, so the player is
                // never granted something other than what the dialog showed.
                if (!api::Decode(body, bought) || bought.productId != product.id) {
                    Debug::LogWarning("Store: the confirmation of '{}' does not read", product.id);
                    return Fail(product, PurchaseFailureReason::Unknown);
                }
                Deliver(product, bought.transactionId, bought.receipt);
            },
            [this, alive, product](const ServiceError& e) {
                if (alive.expired()) return;
                purchasing_ = false;
                if (e.code == api::err::kAlreadyOwned)
                    return Fail(product, PurchaseFailureReason::DuplicateTransaction);
                Debug::LogWarning("Store: purchase of '{}' not confirmed: {}", product.id, e.code);
                Fail(product, PurchaseFailureReason::PurchasingUnavailable);
            });
    });
}

void SandboxStore::Deliver(const Product& product, const std::string& transactionId,
                           const std::string& receipt) {
    // Works on a copy, so the entries of products_ never carry a transaction or receipt.
    Product p = product;
    p.transactionId = transactionId;
    p.receipt = receipt;
    // With no handler nothing is granted, so the transaction must stay unfinished.
    if (!callbacks_.processPurchase) return;
    // Any result but Complete leaves the transaction open until the game calls
    // ConfirmPendingPurchase itself.
    if (callbacks_.processPurchase(p) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(p);
}

void SandboxStore::DeliverList(const std::string& body) {
    api::StorePurchases list;
    if (!api::Decode(body, list)) {
        Debug::LogWarning("Store: a purchase list that does not read was skipped");
        return;
    }
    for (const api::StorePurchase& bought : list.purchases) {
        const Product* known = Find(bought.productId);
        if (!known) {
            Debug::LogWarning("Store: a purchase of the unknown product '{}' was skipped", bought.productId);
            // Skipped without finishing it, and the rest of the list is still delivered.
            continue;
        }
        Deliver(*known, bought.transactionId, bought.receipt);
    }
}

void SandboxStore::ConfirmPendingPurchase(const Product& product) {
    // Products from WithId or Products have no transaction, so there is nothing to finish.
    if (product.transactionId.empty()) return;
    // These callbacks use no member of the store, so they need no check of alive_.
    transport_->Send(
        api::kStoreFinish, api::Encode(api::StoreFinishRequest{deviceToken_(), product.transactionId}),
        std::string(), [](const std::string&) {},
        [id = product.id](const ServiceError& e) {
            // Left unfinished, it is delivered again at the next start, where the game finishes it.
            Debug::LogWarning("Store: purchase of '{}' not finished: {}", id, e.code);
        });
}

void SandboxStore::RestoreTransactions(std::function<void(bool)> onDone) {
    std::weak_ptr<char> alive = alive_;
    transport_->Send(
        api::kStoreRestore, api::Encode(api::StoreDeviceRequest{deviceToken_()}), std::string(),
        [this, alive, onDone](const std::string& body) {
            if (alive.expired()) return;
            // Comes before the deliveries, so true means that the list arrived, not that its
            // products have been processed.
            if (onDone) onDone(true);
            DeliverList(body);
        },
        [alive, onDone](const ServiceError& e) {
            if (alive.expired()) return;
            Debug::LogWarning("Store: restore failed: {}", e.code);
            if (onDone) onDone(false);
        });
}

std::string StoreDeviceToken() {
    constexpr const char* kKey = "StoreDeviceToken";
    std::string token = PlayerPrefs::GetString(kKey);
    bool ok = token.size() == 64;
    // The cast matters: isxdigit is undefined for a negative char, which a damaged setting could
    // contain.
    for (char c : token) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (ok) return token;
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    token.clear();
    // The mask keeps the low four bits, an index from 0 to 15: 0x2B gives 11, the digit b.
    // Sixty-four digits hold 256 bits.
    for (int i = 0; i < 64; ++i) token += kHex[rd() & 15];
    // Stored before it is returned, because a different token would be a different device to the
    // server.
    PlayerPrefs::SetString(kKey, token);
    return token;
}

}  // namespace engine
