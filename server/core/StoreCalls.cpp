// StoreCalls: store purchases by device: confirming (the sandbox store's side), receipt checks,
// finishing, pending deliveries and restores.
#include <nlohmann/json.hpp>

#include "server/core/BackendCore.h"
#include "server/core/Replies.h"

namespace legion::server {

namespace e = api::err;
using nlohmann::json;

namespace {

// The signed text of a receipt: every field that the check compares, in a fixed order.
std::string SignedText(const std::string& transactionId, const std::string& productId,
                       const std::string& deviceId, const std::string& time) {
    // ReceiptOf and StoreValidate both build the text here, so any change to the prefix, the order
    // or the separators makes receipts already issued fail their check. The newlines keep
    // neighbouring fields apart: "ab" with "c" signs differently from "a" with "bc".
    return "legion-receipt\n" + transactionId + "\n" + productId + "\n" + deviceId + "\n" + time;
}

// Accepts both letter cases. An empty string passes, so DeviceOf checks the length first.
bool IsHex(const std::string& s) {
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// The device id of a well-formed store token, or empty.
std::string DeviceOf(const std::string& token) {
    if (token.size() < api::kMinStoreTokenLength || token.size() > api::kMaxStoreTokenLength || !IsHex(token))
        return {};
    // Transactions and receipts carry this digest as the device id, not the token itself.
    return TokenDigest(token);
}

// The result points into the options' own list, so it holds only while that list is unchanged;
// null means the id is not on sale. The bool marks a product that a device can own only once.
const std::pair<std::string, bool>* FindProduct(const CoreOptions& options, const std::string& id) {
    for (const auto& p : options.storeProducts) {
        if (p.first == id) return &p;
    }
    return nullptr;
}

std::string ReceiptOf(const std::string& key, const StoreTransaction& t) {
    // Formatted once, so that the time in the JSON and the time under the signature are the same
    // text. It comes from the stored record, so StoreList can rebuild a receipt that StoreValidate
    // accepts.
    std::string time = FormatUtc(t.createdAtMs);
    json r = {{"transactionId", t.transactionId},
              {"productId", t.productId},
              {"device", t.deviceId},
              {"time", time},
              {"signature", HmacSha256Hex(key, SignedText(t.transactionId, t.productId, t.deviceId, time))}};
    return r.dump();
}

}  // namespace

// Gives 16 products: seven one-time (speed, five chests, subscription) and nine that can be bought
// repeatedly (six gems, three tickets).
std::vector<std::pair<std::string, bool>> DefaultStoreProducts() {
    std::vector<std::pair<std::string, bool>> out = {{"zenrath2_package_speed", true}};
    for (int i = 1; i <= 5; ++i) out.emplace_back("zenrath2_package_shopchest" + std::to_string(i), true);
    for (int i = 1; i <= 6; ++i) out.emplace_back("zenrath2_package_shopgem" + std::to_string(i), false);
    for (int i = 1; i <= 3; ++i) out.emplace_back("zenrath2_package_shopticket" + std::to_string(i), false);
    out.emplace_back("subscription", true);
    return out;
}

Reply BackendCore::StoreConfirm(std::string_view body) {
    api::StoreConfirmRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    const std::string device = DeviceOf(req.deviceToken);
    if (device.empty()) return Error(400, e::kInvalidRequest, "not a store token");
    const auto* product = FindProduct(options_, req.productId);
    if (!product) return Error(404, e::kNotFound, "no such product");

    // The id and one-time flag are copied from the server's product list; the request only selects
    // the entry.
    StoreTransaction t{"T" + RandomHex(16), device, product->first, product->second, Now(), false};
    // A refusal is read by the kind of product: for a one-time product it means a purchase exists
    // (409), otherwise the caller may try again (503), and the next call draws a new transaction
    // id.
    if (!storage_->CreateTransaction(t)) {
        if (t.oneTime) return Error(409, e::kAlreadyOwned, "this device already owns the product");
        return Error(503, e::kBusy, "try again");
    }
    api::StorePurchase reply{t.productId, t.transactionId, ReceiptOf(storage_->ReceiptKey(RandomHex(32)), t)};
    return Ok(reply);
}

// Only checks a receipt and never marks the purchase finished; that takes a separate StoreFinish
// call.
Reply BackendCore::StoreValidate(std::string_view body) {
    api::StoreValidateRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    const std::string device = DeviceOf(req.deviceToken);
    if (device.empty()) return Error(400, e::kInvalidRequest, "not a store token");

    // Everything the client sends is checked against the signature and the server's own record.
    json r = json::parse(req.receipt, nullptr, false);
    // Yields an empty string for a missing field, a field that is not a string, or a receipt that
    // is not a JSON object. The non-throwing parse leaves a discarded value on bad JSON, which
    // also lands here.
    auto text = [&](const char* name) {
        auto it = r.is_object() ? r.find(name) : r.end();
        return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string txId = text("transactionId"), productId = text("productId"), deviceId = text("device"),
                      time = text("time"), signature = text("signature");
    const std::string key = storage_->ReceiptKey(RandomHex(32));
    // Comes before the other comparisons, so that they work on fields the server signed. The
    // empty-id test also stops unreadable receipts.
    if (txId.empty() || !HmacSha256Matches(key, SignedText(txId, productId, deviceId, time), signature))
        return Error(400, e::kInvalidReceipt, "the receipt's signature does not hold");
    if (deviceId != device) return Error(400, e::kInvalidReceipt, "the receipt belongs to another device");
    if (productId != req.productId)
        return Error(400, e::kInvalidReceipt, "the receipt is for another product");
    auto t = storage_->FindTransaction(txId);
    // A valid signature is not enough: the stored purchase must still exist and agree with it.
    if (!t || t->deviceId != device || t->productId != productId)
        return Error(400, e::kInvalidReceipt, "no such purchase");
    // A finished one-time purchase still validates, which lets it be restored: a finished
    // shopchest1 answers 200 with the finished flag set, a finished shopgem1 answers 409.
    if (t->finished && !t->oneTime)
        return Error(409, e::kTransactionFinished, "the purchase was already granted");
    return Ok(api::StoreValidateReply{t->productId, t->transactionId, t->oneTime, t->finished});
}

Reply BackendCore::StoreFinish(std::string_view body) {
    api::StoreFinishRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    const std::string device = DeviceOf(req.deviceToken);
    if (device.empty()) return Error(400, e::kInvalidRequest, "not a store token");
    auto t = storage_->FindTransaction(req.transactionId);
    // Another device's purchase gets the same answer as one that does not exist.
    if (!t || t->deviceId != device) return Error(404, e::kNotFound, "no such purchase");
    // Finishing twice is harmless: the purchase stays finished.
    storage_->FinishTransaction(t->transactionId);
    return Ok(api::EmptyReply{});
}

// With unfinishedOnly the list holds pending deliveries, without it the finished purchases too.
// Receipts are signed anew from the records, and a device without purchases gets an empty list,
// not an error.
Reply BackendCore::StoreList(std::string_view body, bool unfinishedOnly) {
    api::StoreDeviceRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    const std::string device = DeviceOf(req.deviceToken);
    if (device.empty()) return Error(400, e::kInvalidRequest, "not a store token");
    const std::string key = storage_->ReceiptKey(RandomHex(32));
    api::StorePurchases reply;
    for (const auto& t : storage_->DeviceTransactions(device, unfinishedOnly))
        reply.purchases.push_back({t.productId, t.transactionId, ReceiptOf(key, t)});
    return Ok(reply);
}

}  // namespace legion::server
