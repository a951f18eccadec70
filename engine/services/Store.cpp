// LocalStore: a store that is never reachable here; reason names.
#include "engine/services/Store.h"

#include "engine/core/Debug.h"

namespace engine {

// Gives failure reasons their log names and supplies LocalStore's answers, all of them refusals.
// Initialize stores the listener that InitiatePurchase later reports to, so it has to come first.
// Answers are posted to the queue, which keeps the listener from running inside the call that
// asked.
const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value that is none of the enumerators.
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

void LocalStore::Initialize(std::vector<ProductDefinition>, StoreCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    // Records that Initialize ran, even when the callbacks are all empty.
    hasCallbacks_ = true;
    // The closure holds its own copy of the callback, so the posted answer does not depend on
    // callbacks_ staying unchanged.
    if (auto failed = callbacks_.onInitializeFailed)
        queue_.Post([failed] { failed(InitializationFailureReason::PurchasingUnavailable); });
}

void LocalStore::InitiatePurchase(const std::string& productId) {
    if (!hasCallbacks_) {
        Debug::LogWarning("Store: purchase of '{}' before the store was initialised", productId);
        return;
    }
    if (auto failed = callbacks_.onPurchaseFailed) {
        // Built from the id alone, as there is no catalogue to look it up in: the other fields
        // keep their defaults, so receipt and transactionId are empty.
        Product product;
        product.id = productId;
        product.storeSpecificId = productId;
        queue_.Post([failed, product] { failed(product, PurchaseFailureReason::PurchasingUnavailable); });
    }
}

void LocalStore::RestoreTransactions(std::function<void(bool)> onDone) {
    if (onDone) queue_.Post([onDone] { onDone(false); });
}

}  // namespace engine
