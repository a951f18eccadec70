// Receipts: the local refusal and the backend's validate call.
#include "engine/services/Receipts.h"

#include "engine/services/detail/NotAvailable.h"
#include "server/api/Api.h"

namespace engine {

// Answers receipt checks either with a posted "not available" error or by asking the backend
// through the transport. Neither path calls back from within the local refusal, and the backend
// path turns its reply or error into the validator's own terms.
void LocalReceiptValidator::Validate(const Product&, OnAnswer<ReceiptCheck>, OnError onError) {
    if (onError) queue_.Post([onError] { onError(detail::NotAvailableError("Receipts", "Validate")); });
}

void BackendReceiptValidator::Validate(const Product& product, OnAnswer<ReceiptCheck> onAnswer,
                                       OnError onError) {
    legion::api::StoreValidateRequest request{deviceToken_(), product.id, product.receipt};
    // The ticket is empty because the device token travels in the request. The callbacks capture
    // no validator, so it may be destroyed while the call is pending.
    transport_->Send(
        legion::api::kStoreValidate, legion::api::Encode(request), std::string(),
        [onAnswer, onError](const std::string& body) {
            legion::api::StoreValidateReply reply;
            if (!legion::api::Decode(body, reply)) {
                if (onError) onError({std::string(transport_error::kBadAnswer), "receipt check answer"});
                return;
            }
            if (onAnswer) onAnswer({reply.productId, reply.transactionId, reply.oneTime, reply.finished});
        },
        [onError](const ServiceError& e) {
            if (!onError) return;
            // These two codes become kRefused, so callers can tell a final refusal from a failure
            // such as a timeout.
            if (e.code == legion::api::err::kInvalidReceipt ||
                e.code == legion::api::err::kTransactionFinished) {
                onError({std::string(receipt_error::kRefused), e.code + ": " + e.message});
                return;
            }
            onError(e);
        });
}

}  // namespace engine
