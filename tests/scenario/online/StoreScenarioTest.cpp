// The store through the lobby against a loopback server: home -> Shop -> tab -> card -> popup -> buy ->
// the sandbox dialog -> goods and the bonus; a cancelled dialog; another device's receipt refused; the
// restore button; purchases delivered at the next start, and one granted before a crash only finished.
#include "content/scenes/StoreScreens.h"
#include "content/ui/PanelShopLayout.h"
#include "content/ui/StorePopupsLayout.h"
#include "engine/services/SandboxStore.h"
#include "engine/store/SaveStore.h"
#include "engine/text/Localization.h"
#include "game/online/InAppManager.h"
#include "game/ui/PopupBonusPanel.h"
#include "game/ui/PopupSandboxPurchase.h"
#include "game/ui/ShopPopup.h"
#include "tests/scenario/online/OnlineFixture.h"

using namespace legion;

namespace onlinetest {
namespace {

constexpr const char* kGem1 = "zenrath2_package_shopgem1";
constexpr const char* kChest2 = "zenrath2_package_shopchest2";

class StoreScenario : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        InstallStore();
    }
    void InstallStore() {
        engine::HttpTransportOptions o;
        o.url = "http://127.0.0.1:" + std::to_string(server->port());
        std::string error;
        auto transport = engine::HttpTransport::Create(o, &error);
        ASSERT_TRUE(transport) << error;
        InstallSandboxStore(transport);
        InAppManager::m_StoreController = InAppManager::m_StoreExtensionProvider = false;
    }
    // A guest on a new device, through the first start, with the store initialised.
    void GuestDevice() {
        device_ = NewDevice();
        InstallStore();
        ASSERT_TRUE(Tap(GameObject::Find("GuestBtn")));
        ASSERT_TRUE(TickUntil([&] { return InGame(); }));
        FirstStart();
        ASSERT_TRUE(TickUntil([] { return InAppManager::IsInitialized(); }));
    }
    PanelShop* Shop() { return dynamic_cast<PanelShop*>(Home()->panelBase[kPanelShop].get()); }
    std::string Token() { return engine::PlayerPrefs::GetString("StoreDeviceToken"); }
    api::StorePurchases Listed(std::string_view route, const std::string& token) {
        auto core = std::make_shared<legion::server::BackendCore>(storage, legion::server::CoreOptions{});
        api::StorePurchases out;
        EXPECT_TRUE(
            api::Decode(core->Handle(route, "", api::Encode(api::StoreDeviceRequest{token})).body, out));
        return out;
    }
    api::StorePurchase ConfirmAtServer(const std::string& token, const std::string& product) {
        auto core = std::make_shared<legion::server::BackendCore>(storage, legion::server::CoreOptions{});
        api::StorePurchase out;
        EXPECT_TRUE(api::Decode(
            core->Handle(api::kStoreConfirm, "", api::Encode(api::StoreConfirmRequest{token, product})).body,
            out));
        return out;
    }
    // Home -> Shop -> tab -> the offer card's price button -> the popup's buy button.
    void OpenOffer(int tab, const char* row) {
        ASSERT_TRUE(Tap(Child(HomePanel(), "ShopBtn")));
        ASSERT_TRUE(Shop()->gameObject()->activeSelf());
        ASSERT_TRUE(Tap(Child(Shop()->gameObject(), ("Tabs/Tab" + std::to_string(tab)).c_str())));
        std::string card = "List" + std::to_string(tab) + "/Grid/" + row + "/Buy";
        ASSERT_TRUE(Tap(Child(Shop()->gameObject(), card.c_str())));
        ASSERT_TRUE(Shop()->shopPopup->gameObject()->activeSelf());
        ASSERT_TRUE(Tap(Child(Shop()->shopPopup->gameObject(), "Window/BuyBtn")));
    }
    PopupSandboxPurchase* Dialog() {
        return GameObject::Find("PopupSandboxPurchase")->GetComponent<PopupSandboxPurchase>();
    }
    engine::SaveStore& Saved() { return *SaveManager::instance->store; }
    void FinishAtServer(const std::string& token, const std::string& transactionId) {
        auto core = std::make_shared<legion::server::BackendCore>(storage, legion::server::CoreOptions{});
        core->Handle(api::kStoreFinish, "", api::Encode(api::StoreFinishRequest{token, transactionId}));
    }
    // Real time passes for the server's answers.
    void TickFor(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            eng->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::string device_;
};

TEST_F(StoreScenario, AGemPackBoughtThroughTheShopPaysGoodsThenTheBonus) {
    GuestDevice();
    const auto before = Record();
    // The price buttons show the sandbox prices once the store is up.
    ASSERT_TRUE(Tap(Child(HomePanel(), "ShopBtn")));
    auto* price =
        Child(Shop()->gameObject(), "List3/Grid/Pouch of Gems/Buy/Price")->GetComponent<engine::Text>();
    EXPECT_EQ(price->text, "XTS 1.00");
    ASSERT_TRUE(Tap(Child(Shop()->gameObject(), "BtnClose")));

    OpenOffer(3, "Pouch of Gems");
    ASSERT_TRUE(TickUntil([&] { return Dialog()->gameObject()->activeSelf(); }));
    EXPECT_EQ(Dialog()->priceText->text, "XTS 1.00");
    EXPECT_EQ(Dialog()->productText->text, engine::Localization::Get("ShopGem1"));
    ASSERT_TRUE(Tap(Child(Dialog()->gameObject(), "Window/Buttons/ConfirmBtn")));
    ASSERT_TRUE(TickUntil([&] { return Record().isFirstPurchase; }));

    // Goods, then the first-purchase bonus; the bonus is not in the purchase's save.
    EXPECT_EQ(Record().gem, before.gem + 60 + kBonusGems);
    EXPECT_EQ(Record().ruby, before.ruby + kBonusRubies);
    EXPECT_EQ(Record().stone, before.stone + kBonusStone);
    EXPECT_EQ(Record().weaponChest, before.weaponChest + kBonusChests);
    EXPECT_EQ(Saved().LoadInt("es_gem"), before.gem + 60);
    EXPECT_FALSE(Saved().LoadBool("es_isFirstPurchase"));
    auto* bonus = GameObject::Find("PopupFirstPurchase")->GetComponent<PopupBonusPanel>();
    EXPECT_TRUE(bonus->gameObject()->activeSelf());
    EXPECT_EQ(bonus->desc->text, engine::Localization::Get("FirstPurchaseDesc1"));
    EXPECT_FALSE(Child(HomePanel(), "BonusBtn")->activeSelf());
    EXPECT_FALSE(Shop()->shopPopup->gameObject()->activeSelf());
    // Finished at the server, and written with the goods.
    ASSERT_TRUE(TickUntil([&] { return Listed(api::kStorePending, Token()).purchases.empty(); }));
    EXPECT_EQ(SaveManager::instance->purchaseTransactions.size(), 1u);
}

TEST_F(StoreScenario, CancelGrantsNothingAndAnOwnedChestCannotBeBoughtTwice) {
    GuestDevice();
    const int gems = Record().gem;
    OpenOffer(2, "Silver Chest");
    ASSERT_TRUE(TickUntil([&] { return Dialog()->gameObject()->activeSelf(); }));
    ASSERT_TRUE(Tap(Child(Dialog()->gameObject(), "Window/Buttons/CancelBtn")));
    Run(5);
    EXPECT_EQ(Record().gem, gems);
    EXPECT_FALSE(Record().purchase_chest2);
    EXPECT_TRUE(Shop()->shopPopup->gameObject()->activeSelf()) << "the popup stays open";

    ASSERT_TRUE(Tap(Child(Shop()->shopPopup->gameObject(), "Window/BuyBtn")));
    ASSERT_TRUE(TickUntil([&] { return Dialog()->gameObject()->activeSelf(); }));
    ASSERT_TRUE(Tap(Child(Dialog()->gameObject(), "Window/Buttons/ConfirmBtn")));
    ASSERT_TRUE(TickUntil([&] { return Record().purchase_chest2; }));
    // Flag, bonus and goods in one save.
    EXPECT_TRUE(Saved().LoadBool("es_purchase_chest2"));
    EXPECT_TRUE(Saved().LoadBool("es_isFirstPurchase"));
    EXPECT_EQ(Saved().LoadInt("es_gem"), gems + 330 + kBonusGems);
    // Its card is no longer interactable, and the server refuses the product to this device.
    EXPECT_FALSE(Shop()->chestBuyBtn[1]->interactable);
    EXPECT_TRUE(Shop()->chestBuyBtn[2]->interactable);
    legion::server::Reply twice =
        std::make_shared<legion::server::BackendCore>(storage, legion::server::CoreOptions{})
            ->Handle(api::kStoreConfirm, "", api::Encode(api::StoreConfirmRequest{Token(), kChest2}));
    EXPECT_EQ(twice.status, 409);
}

TEST_F(StoreScenario, AnotherDevicesReceiptGrantsNothingAndRestoreSetsOnlyTheFlag) {
    // Device A owns chest package 2.
    GuestDevice();
    const std::string tokenA = Token();
    api::StorePurchase bought = ConfirmAtServer(tokenA, kChest2);
    FinishAtServer(tokenA, bought.transactionId);  // granted on A
    Shutdown();

    // Device B presents A's receipt: refused, nothing granted, reported complete.
    GuestDevice();
    const auto before = Record();
    engine::Product replay;
    replay.id = kChest2;
    replay.transactionId = bought.transactionId;
    replay.receipt = bought.receipt;
    EXPECT_EQ(InAppManager::instance->ProcessPurchase(replay), engine::PurchaseProcessingResult::Pending);
    TickFor(1.0);
    EXPECT_FALSE(Record().purchase_chest2);
    EXPECT_EQ(Record().gem, before.gem);
    EXPECT_FALSE(Record().isFirstPurchase);
    Shutdown();

    // Device A reinstalled (its store account kept): the restore button sets the flag only.
    GuestDevice();
    engine::PlayerPrefs::SetString("StoreDeviceToken", tokenA);
    const auto fresh = Record();
    ASSERT_TRUE(Tap(Child(HomePanel(), "ShopBtn")));
    ASSERT_TRUE(Tap(Child(Shop()->gameObject(), "Tabs/Tab2")));
    ASSERT_TRUE(Tap(Child(Shop()->gameObject(), "List2/RestoreBtn")));
    ASSERT_TRUE(TickUntil([&] { return Record().purchase_chest2; }));
    Run(10);
    EXPECT_TRUE(Child(Shop()->gameObject(), "RestorePanel")->activeSelf());
    EXPECT_EQ(Record().gem, fresh.gem) << "the goods came with the first delivery";
    EXPECT_FALSE(Record().isFirstPurchase);
}

TEST_F(StoreScenario, PurchasesLeftUnfinishedComeAtTheNextStartAndAreGrantedOnce) {
    GuestDevice();
    const std::string token = Token();
    // Paid but never delivered (the run ended inside the store's dialog): gem pack 6.
    api::StorePurchase pending = ConfirmAtServer(token, "zenrath2_package_shopgem6");
    // Granted and saved, but the finish never reached the server: gem pack 2.
    api::StorePurchase granted = ConfirmAtServer(token, "zenrath2_package_shopgem2");
    SaveManager::instance->purchaseTransactions.push_back(granted.transactionId);
    SaveManager::instance->SaveData(true);
    const int gems = Record().gem;
    Shutdown();

    // The next start on this device: no offer is current, each delivery grants its own product once.
    InstallStore();
    engine::Random::InitState(1);
    eng = std::make_unique<engine::Engine>();
    RegisterScenes(SceneSettings{device_});
    ASSERT_TRUE(engine::SceneManager::LoadScene(kIntroScene));
    eng->Tick();
    ASSERT_TRUE(Tap(GameObject::Find("GuestBtn")));
    ASSERT_TRUE(TickUntil([&] { return InGame(); }));
    ASSERT_TRUE(TickUntil([&] { return Listed(api::kStorePending, token).purchases.empty(); }));
    Run(5);
    EXPECT_EQ(Record().gem, gems + 8500 + kBonusGems);
    EXPECT_EQ(SaveManager::instance->purchaseTransactions.size(), 2u);
    EXPECT_EQ(SaveManager::instance->purchaseTransactions[1], pending.transactionId);
}

}  // namespace
}  // namespace onlinetest
