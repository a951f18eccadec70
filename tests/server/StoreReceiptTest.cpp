// Store receipts on each storage engine: issued purchases, the checks of a receipt, one-time products,
// finishing, pending deliveries and restores.
#include <nlohmann/json.hpp>

#include "tests/server/ServerFixture.h"

namespace legion::server::testing {
namespace {

using StoreReceipts = ServerFixture;

// The parentheses matter: they build 64 copies of the letter, whereas braces would build a
// two-character string. The length counts too, since a token like "short" is refused.
const std::string kDeviceA(64, 'a');
const std::string kDeviceB(64, 'b');
// A consumable, which a device can buy repeatedly. kChest2 is a one-time product, and the tests
// depend on that difference.
constexpr const char* kGem1 = "zenrath2_package_shopgem1";
constexpr const char* kChest2 = "zenrath2_package_shopchest2";

// The store calls are made with an empty session ticket, so purchases belong to the device token
// and not to a signed-in player.
class StoreReceiptsTest : public StoreReceipts {
  protected:
    // Buys a product and returns the purchase with its signed receipt. It expects success, so
    // tests of a refused purchase make the call themselves.
    api::StorePurchase Confirm(const std::string& device, const std::string& product) {
        Reply r = Call(api::kStoreConfirm, "", api::StoreConfirmRequest{device, product});
        EXPECT_EQ(r.status, 200) << r.body;
        api::StorePurchase p;
        EXPECT_TRUE(api::Decode(r.body, p));
        return p;
    }
    // Returns the raw reply without checking it, because many callers expect a refusal.
    Reply Validate(const std::string& device, const std::string& product, const std::string& receipt) {
        return Call(api::kStoreValidate, "", api::StoreValidateRequest{device, product, receipt});
    }
    // Pending and restore take the same request and give the same kind of reply, so the route is a
    // parameter.
    api::StorePurchases List(std::string_view route, const std::string& device) {
        Reply r = Call(route, "", api::StoreDeviceRequest{device});
        EXPECT_EQ(r.status, 200) << r.body;
        api::StorePurchases out;
        EXPECT_TRUE(api::Decode(r.body, out));
        return out;
    }
};

TEST_P(StoreReceiptsTest, ReceiptChecks) {
    api::StorePurchase gem = Confirm(kDeviceA, kGem1);
    ASSERT_FALSE(gem.transactionId.empty());

    auto forged = nlohmann::json::parse(gem.receipt);
    std::string sig = forged["signature"];
    // Picks a character that is sure to differ: a leading 0 becomes 1 and anything else becomes 0.
    // The length stays the same, so the signature is wrong in content only.
    sig[0] = sig[0] == '0' ? '1' : '0';
    forged["signature"] = sig;
    auto otherProduct = nlohmann::json::parse(gem.receipt);
    // The request in the table names this same product, so receipt and request agree and the
    // signature is what has to expose the change.
    otherProduct["productId"] = "zenrath2_package_shopgem6";

    // The rows do not depend on each other, as validating does not use up a receipt. The last row
    // carries a genuine receipt, yet the malformed token gets a different error, kInvalidRequest.
    struct Case {
        const char* what;
        std::string device, product, receipt;
        int status;
        std::string_view error;
    };
    const Case cases[] = {
        {"valid", kDeviceA, kGem1, gem.receipt, 200, ""},
        {"bad signature", kDeviceA, kGem1, forged.dump(), 400, api::err::kInvalidReceipt},
        {"product changed inside the receipt", kDeviceA, "zenrath2_package_shopgem6", otherProduct.dump(),
         400, api::err::kInvalidReceipt},
        {"receipt for another product", kDeviceA, "zenrath2_package_shopgem6", gem.receipt, 400,
         api::err::kInvalidReceipt},
        {"another device's receipt", kDeviceB, kGem1, gem.receipt, 400, api::err::kInvalidReceipt},
        {"not a receipt", kDeviceA, kGem1, "{]", 400, api::err::kInvalidReceipt},
        {"not a store token", "short", kGem1, gem.receipt, 400, api::err::kInvalidRequest},
    };
    for (const Case& c : cases) {
        Reply r = Validate(c.device, c.product, c.receipt);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        if (c.status != 200) {
            EXPECT_EQ(ErrorOf(r), c.error) << c.what;
        }
    }

    api::StoreValidateReply ok;
    ASSERT_TRUE(api::Decode(Validate(kDeviceA, kGem1, gem.receipt).body, ok));
    EXPECT_EQ(ok.transactionId, gem.transactionId);
    EXPECT_FALSE(ok.oneTime);
    EXPECT_FALSE(ok.finished);

    // A finished consumable is never granted again.
    EXPECT_EQ(Call(api::kStoreFinish, "", api::StoreFinishRequest{kDeviceA, gem.transactionId}).status, 200);
    // The receipt was accepted twice before; finishing the purchase is what ends that.
    Reply replay = Validate(kDeviceA, kGem1, gem.receipt);
    EXPECT_EQ(replay.status, 409);
    EXPECT_EQ(ErrorOf(replay), api::err::kTransactionFinished);
    // Another device cannot finish this device's purchase.
    api::StorePurchase second = Confirm(kDeviceA, kGem1);
    EXPECT_EQ(Call(api::kStoreFinish, "", api::StoreFinishRequest{kDeviceB, second.transactionId}).status,
              404);
    // Had the other device's attempt finished the purchase, this would be 409.
    EXPECT_EQ(Validate(kDeviceA, kGem1, second.receipt).status, 200);
}

TEST_P(StoreReceiptsTest, OneTimeProductsAreOwnedOncePerDevice) {
    api::StorePurchase chest = Confirm(kDeviceA, kChest2);
    // The first purchase is not finished yet, so a one-time product counts as owned from the
    // moment it is issued.
    Reply twice = Call(api::kStoreConfirm, "", api::StoreConfirmRequest{kDeviceA, kChest2});
    EXPECT_EQ(twice.status, 409);
    EXPECT_EQ(ErrorOf(twice), api::err::kAlreadyOwned);
    // Another device buys it on its own.
    Confirm(kDeviceB, kChest2);
    EXPECT_EQ(Call(api::kStoreConfirm, "", api::StoreConfirmRequest{kDeviceA, "unknown"}).status, 404);

    // A finished one-time purchase still validates, as owned: its flag, never its goods again.
    Call(api::kStoreFinish, "", api::StoreFinishRequest{kDeviceA, chest.transactionId});
    api::StoreValidateReply owned;
    // A finished consumable gets 409 here, while a one-time product gets 200 with the finished
    // flag set, which tells the client not to hand out the goods again.
    ASSERT_TRUE(api::Decode(Validate(kDeviceA, kChest2, chest.receipt).body, owned));
    EXPECT_TRUE(owned.oneTime);
    EXPECT_TRUE(owned.finished);
}

TEST_P(StoreReceiptsTest, PendingAndRestoreListTheDevicesPurchases) {
    api::StorePurchase gem = Confirm(kDeviceA, kGem1);
    api::StorePurchase chest = Confirm(kDeviceA, kChest2);
    // Another device's purchase of the same product, which must not show up in the first device's
    // lists.
    Confirm(kDeviceB, kGem1);

    api::StorePurchases pending = List(api::kStorePending, kDeviceA);
    ASSERT_EQ(pending.purchases.size(), 2u);
    // Pending purchases are expected in the order they were issued.
    EXPECT_EQ(pending.purchases[0].transactionId, gem.transactionId);
    EXPECT_EQ(pending.purchases[1].transactionId, chest.transactionId);
    // The listed receipts are the ones the check accepts.
    EXPECT_EQ(Validate(kDeviceA, kGem1, pending.purchases[0].receipt).status, 200);

    Call(api::kStoreFinish, "", api::StoreFinishRequest{kDeviceA, gem.transactionId});
    Call(api::kStoreFinish, "", api::StoreFinishRequest{kDeviceA, chest.transactionId});
    EXPECT_TRUE(List(api::kStorePending, kDeviceA).purchases.empty());

    // Restore names the one-time products only, finished or not.
    api::StorePurchases restored = List(api::kStoreRestore, kDeviceA);
    ASSERT_EQ(restored.purchases.size(), 1u);
    EXPECT_EQ(restored.purchases[0].productId, kChest2);
    // The second device bought just the consumable, and that is never restored.
    EXPECT_TRUE(List(api::kStoreRestore, kDeviceB).purchases.empty());
}

TEST_P(StoreReceiptsTest, TheSigningKeyIsKeptInStorage) {
    api::StorePurchase gem = Confirm(kDeviceA, kGem1);
    // A second core over the same database (another server process) accepts the receipt.
    core_ = MakeCore(CoreOptions{});
    EXPECT_EQ(Validate(kDeviceA, kGem1, gem.receipt).status, 200);
    // A stored key wins over the argument: two different arguments give the same key.
    EXPECT_EQ(storage_->ReceiptKey("ignored"), storage_->ReceiptKey("also ignored"));
}

// Runs these tests on both engines, since purchases and the signing key live in the storage.
INSTANTIATE_TEST_SUITE_P(Engines, StoreReceiptsTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineName);

}  // namespace
}  // namespace legion::server::testing
