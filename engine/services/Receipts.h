// Receipts: the check of a store purchase's receipt by the game's backend, and its local stand-in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/BackendTransport.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServiceError.h"
#include "engine/services/Store.h"

namespace engine {

// What the backend found: the purchase the receipt proves. A finished one is answered only for a
// one-time product (its flag may be set again; its goods were granted before).
struct ReceiptCheck {
    std::string productId;
    std::string transactionId;
    bool oneTime = false;
    bool finished = false;
};

namespace receipt_error {
// The backend refused the receipt for good (forged, another device's or product's, already granted).
inline constexpr std::string_view kRefused = "ReceiptRefused";
}  // namespace receipt_error

// Main thread only. The client never trusts a receipt itself: it asks the backend.
class ReceiptValidator {
  public:
    virtual ~ReceiptValidator() = default;
    // Exactly one answer. A refused receipt answers onError with receipt_error::kRefused (the message
    // names the backend's reason); no answer is any other code (unreachable, timeout, not available).
    virtual void Validate(const Product& product, OnAnswer<ReceiptCheck> onAnswer, OnError onError) = 0;
};

// No backend to ask: every check answers kNotAvailable through `queue` (so nothing is granted).
class LocalReceiptValidator final : public ReceiptValidator {
  public:
    explicit LocalReceiptValidator(MainThreadQueue& queue = MainThreadQueue::Main()) : queue_(queue) {}
    void Validate(const Product& product, OnAnswer<ReceiptCheck> onAnswer, OnError onError) override;

  private:
    MainThreadQueue& queue_;
};

// The game's own server checks the receipt's signature, device, product and transaction.
class BackendReceiptValidator final : public ReceiptValidator {
  public:
    // `deviceToken`: the store token of this device (a secret; never logged).
    BackendReceiptValidator(std::shared_ptr<BackendTransport> transport,
                            std::function<std::string()> deviceToken)
        : transport_(std::move(transport)), deviceToken_(std::move(deviceToken)) {}
    void Validate(const Product& product, OnAnswer<ReceiptCheck> onAnswer, OnError onError) override;

  private:
    std::shared_ptr<BackendTransport> transport_;
    std::function<std::string()> deviceToken_;
};

}  // namespace engine
