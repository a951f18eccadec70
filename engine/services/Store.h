// Store: the platform's in-app purchase service (products, purchases, restore), and LocalStore, the
// stand-in that never initialises.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServiceError.h"

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    // Store name to the product's id in that store, where it differs from `id`.
    std::vector<std::pair<std::string, std::string>> storeSpecificIds;
};

// A product as the store knows it.
struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string storeSpecificId;
    bool availableToPurchase = false;
    std::string isoCurrencyCode;       // e.g. "USD"
    std::string localizedPriceString;  // the store's price text, e.g. "$0.99"
    std::string transactionId;         // set on a purchase
    std::string receipt;               // set on a purchase; the store's proof of it
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
// What the game did with a purchase: Pending makes the store deliver it again later.
enum class PurchaseProcessingResult { Complete, Pending };

// The reasons' names, as the logs write them ("PurchasingUnavailable").
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

// The store's listener. Every call comes on the main thread, never inside a Store call.
struct StoreCallbacks {
    std::function<void()> onInitialized;
    std::function<void(InitializationFailureReason)> onInitializeFailed;
    std::function<PurchaseProcessingResult(const Product&)> processPurchase;
    std::function<void(const Product&, PurchaseFailureReason)> onPurchaseFailed;
};

// Main thread only.
class Store {
  public:
    virtual ~Store() = default;

    // Registers the products and the listener: exactly one of onInitialized or onInitializeFailed.
    virtual void Initialize(std::vector<ProductDefinition> products, StoreCallbacks callbacks) = 0;
    virtual bool IsInitialized() const = 0;
    // The products, once initialised (empty before).
    virtual std::vector<Product> Products() const = 0;
    virtual std::optional<Product> WithId(const std::string& productId) const = 0;
    // After Initialize: exactly one of processPurchase or onPurchaseFailed for this purchase (the
    // store shows its own purchase dialog in between). Before Initialize nothing happens (logged).
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase whose processPurchase answered Pending, once the game has granted it (or
    // refused it for good). Until then the store delivers it again at each start.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
    // Whether this platform restores earlier purchases (the Apple stores do).
    virtual bool SupportsRestore() const = 0;
    // Exactly one answer: whether the restore ran; restored purchases arrive through processPurchase.
    virtual void RestoreTransactions(std::function<void(bool)> onDone) = 0;
};

// No store: Initialize answers PurchasingUnavailable, every purchase fails with it, a restore answers
// false; all through `queue`.
class LocalStore final : public Store {
  public:
    explicit LocalStore(MainThreadQueue& queue = MainThreadQueue::Main()) : queue_(queue) {}

    void Initialize(std::vector<ProductDefinition> products, StoreCallbacks callbacks) override;
    bool IsInitialized() const override { return false; }
    std::vector<Product> Products() const override { return {}; }
    std::optional<Product> WithId(const std::string&) const override { return std::nullopt; }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product&) override {}
    bool SupportsRestore() const override { return false; }
    void RestoreTransactions(std::function<void(bool)> onDone) override;

  private:
    MainThreadQueue& queue_;
    bool hasCallbacks_ = false;
    StoreCallbacks callbacks_;
};

}  // namespace engine
