// SandboxStore: a store of test purchases that charges nothing: its own purchase dialog, receipts
// issued by the game's server for this device, pending purchases delivered again at each start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/BackendTransport.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Store.h"

namespace engine {

// A product's price in the sandbox: its id and the price text (e.g. "4.99").
struct SandboxPrice {
    std::string productId;
    std::string price;
};

// What a platform store would be on this machine. Its account belongs to the device: the random
// store token (made once and kept in the stored settings by the app) names it to the server, so a
// guest buys as well as a signed-in player. Products are available when they have a price; their
// store id is "sandbox." + id and their currency the ISO test code "XTS".
class SandboxStore final : public Store {
  public:
    static constexpr const char* kCurrency = "XTS";

    // The purchase dialog: shows the product and its price, says that it is a test purchase that
    // charges nothing, and answers once: confirmed or cancelled (later, from the player's tap).
    using Dialog = std::function<void(const Product& product, std::function<void(bool confirmed)> answer)>;

    // `deviceToken` and `prices` are read when they are needed (the stored settings and the game's
    // sheets open after the services are installed).
    using TokenSource = std::function<std::string()>;
    using PriceSource = std::function<std::vector<SandboxPrice>()>;
    SandboxStore(std::shared_ptr<BackendTransport> transport, TokenSource deviceToken, PriceSource prices,
                 MainThreadQueue& queue = MainThreadQueue::Main());
    ~SandboxStore() override;

    // The scene sets its dialog; without one a purchase fails as PurchasingUnavailable.
    void SetDialog(Dialog dialog) { dialog_ = std::move(dialog); }
    bool HasOpenDialog() const { return dialogOpen_; }

    // Answers onInitialized, then delivers the device's unfinished purchases (a run that ended
    // between payment and grant) through processPurchase.
    void Initialize(std::vector<ProductDefinition> products, StoreCallbacks callbacks) override;
    bool IsInitialized() const override { return initialized_; }
    std::vector<Product> Products() const override { return products_; }
    std::optional<Product> WithId(const std::string& productId) const override;
    // The dialog, then the server's confirmation with its receipt. Cancel fails as UserCancelled, a
    // one-time product the device owns as DuplicateTransaction, a second purchase while one is open as
    // ExistingPurchasePending, no server answer as PurchasingUnavailable.
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;
    bool SupportsRestore() const override { return true; }
    // Delivers every one-time product the device owns through processPurchase; answers true once the
    // list came, false when the server could not be asked.
    void RestoreTransactions(std::function<void(bool)> onDone) override;

  private:
    void Fail(const Product& product, PurchaseFailureReason reason);
    void Deliver(const Product& product, const std::string& transactionId, const std::string& receipt);
    void DeliverList(const std::string& body);
    Product* Find(const std::string& productId);

    std::shared_ptr<BackendTransport> transport_;
    TokenSource deviceToken_;
    PriceSource prices_;
    MainThreadQueue& queue_;
    Dialog dialog_;
    bool initialized_ = false;
    bool dialogOpen_ = false;
    bool purchasing_ = false;
    std::vector<Product> products_;
    StoreCallbacks callbacks_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// The device's store token: the stored setting "StoreDeviceToken", made once from random bytes
// (64 hex digits) when absent or malformed.
std::string StoreDeviceToken();

}  // namespace engine
