// The shop and the store manager on the shipped scene: every product id and its flag, bonus and goods
// in their order, the buttons by price, ten paid for eleven, the chips, the offer binding, the reveal's
// chest and burst choices, and closing the reveal before the tap.
#include <set>

#include "content/ui/PanelShopLayout.h"
#include "content/ui/StorePopupsLayout.h"
#include "engine/services/Services.h"
#include "engine/store/SaveStore.h"
#include "game/data/ItemManager.h"
#include "game/online/InAppManager.h"
#include "game/ui/LootBoxController.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/ShopEffectManager.h"
#include "game/ui/ShopPopup.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace playtest {
namespace {

// A store that records what the game asks of it; purchases are handed in by the test.
class RecordingStore final : public engine::Store {
  public:
    // Only the ids are kept, in the order the game registers them. The callbacks are dropped, so
    // the game is never told that the store is ready; a test that needs a ready store sets the
    // manager's two flags itself.
    void Initialize(std::vector<engine::ProductDefinition> products, engine::StoreCallbacks) override {
        for (const auto& p : products) registered.push_back(p.id);
    }
    bool IsInitialized() const override { return false; }
    std::vector<engine::Product> Products() const override { return {}; }
    std::optional<engine::Product> WithId(const std::string&) const override { return std::nullopt; }
    // The request is noted and no purchase follows from it. An empty `started` therefore proves
    // that the game asked for nothing.
    void InitiatePurchase(const std::string& id) override { started.push_back(id); }
    // The transaction id is noted rather than the product id, so a test can tell two purchases of
    // the same product apart.
    void ConfirmPendingPurchase(const engine::Product& p) override { finished.push_back(p.transactionId); }
    bool SupportsRestore() const override { return false; }
    void RestoreTransactions(std::function<void(bool)>) override {}

    std::vector<std::string> registered, started, finished;
};

// Every receipt is valid: the check answers with the product itself, on the next pump.
class AcceptingValidator final : public engine::ReceiptValidator {
  public:
    // The answer is posted and not given at once, so it arrives after ProcessPurchase has
    // returned, and frames must run before the goods can be granted. The check is captured by
    // value because the product's reference may be gone by then.
    void Validate(const engine::Product& p, engine::OnAnswer<engine::ReceiptCheck> onAnswer,
                  engine::OnError) override {
        engine::ReceiptCheck check{p.id, p.transactionId, false, false};
        engine::MainThreadQueue::Main().Post([onAnswer, check] { onAnswer(check); });
    }
};

// The fixture replaces the store and the receipt check before the game boots, and each test boots
// through Ready. Purchases come in through Deliver, and the results are read from the live record,
// the saved values and the recorder.
class ShopTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        auto store = std::make_unique<RecordingStore>();
        // The pointer is taken before the store is moved into the services, which own it from then
        // on.
        recording = store.get();
        engine::Services::SetStore(std::move(store));
        engine::Services::SetReceiptValidator(std::make_unique<AcceptingValidator>());
        // The two flags are static and outlive a test, so they are cleared before and after each
        // one.
        InAppManager::m_StoreController = InAppManager::m_StoreExtensionProvider = false;
    }
    void TearDown() override {
        // The game is taken down first, while its services still stand. Reset then drops the
        // store, and `recording` must not be used after that.
        PlayFixture::TearDown();
        engine::Services::Reset();
        InAppManager::m_StoreController = InAppManager::m_StoreExtensionProvider = false;
    }
    void Ready() {
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
    }
    PanelShop* Shop() { return dynamic_cast<PanelShop*>(Home()->panelBase[kPanelShop].get()); }
    SaveManager::ServerSaveData& Rec() { return SaveManager::instance->severData; }
    engine::SaveStore& Saved() { return *SaveManager::instance->store; }
    // Plays the store's part and hands a finished purchase to the manager. Each call gets a new
    // transaction id, T1, T2 and so on, so none is taken for a repeat. The returned result is the
    // immediate one; the validator's answer and the grant follow in the three frames run here.
    engine::PurchaseProcessingResult Deliver(const std::string& id) {
        engine::Product p;
        p.id = id;
        p.transactionId = "T" + std::to_string(++transactions);
        p.receipt = "{}";
        auto result = InAppManager::instance->ProcessPurchase(p);
        Run(3);
        return result;
    }
    RecordingStore* recording = nullptr;
    int transactions = 0;
};

TEST_F(ShopTest, EveryProductIdGrantsItsOwnRowWithItsFlagAndBonusInOrder) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    // The registration order: speed, chests, gems, tickets, then the subscription.
    ASSERT_EQ(recording->registered.size(), 16u);
    // The 16 ids are 1 speed package, 5 chests, 6 gem packs, 3 ticket packs and 1 subscription.
    // The first gem pack therefore stands at index 1 + 5 = 6.
    EXPECT_EQ(recording->registered.front(), "zenrath2_package_speed");
    EXPECT_EQ(recording->registered[6], "zenrath2_package_shopgem1");
    EXPECT_EQ(recording->registered.back(), "subscription");

    // Tells where the first purchase bonus falls relative to the purchase's save. With AfterSave
    // the live record already has the bonus while the saved values do not; with InSave both have
    // it.
    enum class Bonus { None, AfterSave, InSave };
    struct Case {
        std::string id;
        const char* row;  // the Shop row it grants; null: nothing
        // Gives a pointer into the record, so the same entry serves to clear the flag and to read
        // it after the purchase. Null means the product sets no flag of its own.
        bool* (*flag)(SaveManager::ServerSaveData&);
        Bonus bonus;
        engine::PurchaseProcessingResult result;
    };
    using R = engine::PurchaseProcessingResult;
    auto none = [](SaveManager::ServerSaveData&) -> bool* { return nullptr; };
    std::vector<Case> cases;
    // Gem pack 5 is the exception among the six: it pays no bonus.
    for (int i = 1; i <= 6; ++i) {
        static const char* rows[] = {"Pouch of Gems", "Bag of Gems",   "Box of Gems",
                                     "Chest of Gems", "Vault of Gems", "Hoard of Gems"};
        cases.push_back({"zenrath2_package_shopgem" + std::to_string(i), rows[i - 1], none,
                         i == 5 ? Bonus::None : Bonus::AfterSave, R::Pending});
    }
    const char* tickets[] = {"Ticket Bundle", "Ticket Stack", "Ticket Crate"};
    for (int i = 1; i <= 3; ++i)
        cases.push_back({"zenrath2_package_shopticket" + std::to_string(i), tickets[i - 1], none,
                         Bonus::AfterSave, R::Pending});
    cases.push_back({"zenrath2_package_speed", "Speed Package",
                     [](SaveManager::ServerSaveData& d) { return &d.isSpeedPackage; }, Bonus::InSave,
                     R::Pending});
    // The lambdas capture nothing, so they convert to plain function pointers. The table is used
    // twice: for the chest cases and for clearing the flags before each case.
    bool* (*chestFlags[5])(SaveManager::ServerSaveData&) = {
        [](SaveManager::ServerSaveData& d) { return &d.purchase_chest1; },
        [](SaveManager::ServerSaveData& d) { return &d.purchase_chest2; },
        [](SaveManager::ServerSaveData& d) { return &d.purchase_chest3; },
        [](SaveManager::ServerSaveData& d) { return &d.purchase_chest4; },
        [](SaveManager::ServerSaveData& d) { return &d.purchase_chest5; }};
    const char* chests[] = {"Wooden Chest", "Silver Chest", "Golden Chest", "Epic Chest", "Legendary Chest"};
    for (int i = 1; i <= 5; ++i)
        cases.push_back({"zenrath2_package_shopchest" + std::to_string(i), chests[i - 1], chestFlags[i - 1],
                         Bonus::InSave, R::Pending});
    // These last three ids grant nothing and are completed at once. The one with a capital Z
    // differs from a real id only in that letter, which shows that ids are matched by exact case.
    cases.push_back({"subscription", nullptr, none, Bonus::None, R::Complete});
    cases.push_back({"zenrath2_package_unknown", nullptr, none, Bonus::None, R::Complete});
    cases.push_back({"Zenrath2_package_shopgem1", nullptr, none, Bonus::None, R::Complete});

    // Whatever offer was current, each product grants its own row.
    InAppManager::instance->curShopData = *Shop()->Row("Pouch of Gems");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // `d` refers to the live record and so shows the grant after the delivery, while `before`
        // is a copy and keeps the old amounts.
        SaveManager::ServerSaveData& d = Rec();
        // Clearing the flags makes each case a first purchase again, so the bonus is due anew. The
        // gems, rubies and tickets are left to add up, which is why they are compared with
        // `before` and not with fixed totals.
        d.isFirstPurchase = false;
        for (auto* f : chestFlags) *f(d) = false;
        d.isSpeedPackage = false;
        const auto before = d;
        EXPECT_EQ(Deliver(c.id), c.result);
        const ShopData* row = c.row ? Shop()->Row(c.row) : nullptr;
        const int bonusGems = c.bonus == Bonus::None ? 0 : kBonusGems;
        // The row's goods and the bonus add up. Gem pack 5 raises the gems by its row alone, while
        // an id without a row or a bonus leaves them as they were.
        EXPECT_EQ(d.gem, before.gem + (row ? row->gem : 0) + bonusGems);
        EXPECT_EQ(d.ruby, before.ruby + (row ? row->ruby : 0) + (c.bonus == Bonus::None ? 0 : kBonusRubies));
        EXPECT_EQ(d.arenaScroll, before.arenaScroll + (row ? row->ticket : 0));
        // The flag is true once the bonus has been paid, so after gem pack 5 it must still be
        // false.
        EXPECT_EQ(d.isFirstPurchase, c.bonus != Bonus::None);
        if (bool* flag = c.flag(d)) {
            EXPECT_TRUE(*flag);
        }
        if (row) {
            // The purchase's save: the bonus inside it or after it.
            EXPECT_EQ(Saved().LoadBool("es_isFirstPurchase"), c.bonus == Bonus::InSave);
            // The saved gems tell the two orders apart: a gem pack's save holds only the row's
            // gems, while a chest's save holds the bonus as well.
            EXPECT_EQ(Saved().LoadInt("es_gem"),
                      before.gem + row->gem + (c.bonus == Bonus::InSave ? kBonusGems : 0));
            EXPECT_TRUE(SaveManager::instance->HasPurchaseTransaction("T" + std::to_string(transactions)));
        }
        // Pending leaves the purchase open at the store, so the game has to finish it itself once
        // the goods are granted. The recorder's last entry must be this delivery's transaction.
        if (c.result == R::Pending) {
            ASSERT_FALSE(recording->finished.empty());
            EXPECT_EQ(recording->finished.back(), "T" + std::to_string(transactions)) << "finished";
        }
    }
}

TEST_F(ShopTest, TheFirstPurchaseBonusIsPaidOncePerRecord) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    // Gem pack 5 first: no bonus, the button stays; the next purchase pays it.
    Deliver("zenrath2_package_shopgem5");
    EXPECT_FALSE(Rec().isFirstPurchase);
    // The home button follows the same flag: it stays while the bonus is still to be had and goes
    // once it is paid.
    EXPECT_TRUE(Child(HomePanel(), "BonusBtn")->activeSelf());
    Deliver("zenrath2_package_shopticket1");
    EXPECT_TRUE(Rec().isFirstPurchase);
    EXPECT_FALSE(Child(HomePanel(), "BonusBtn")->activeSelf());
    // The count is taken after the bonus, so each ruby that appears from here on must have another
    // source.
    const int rubies = Rec().ruby;
    Deliver("zenrath2_package_shopticket1");
    EXPECT_EQ(Rec().ruby, rubies) << "paid once";
    // The compensation pays its counts and leaves the bonus paid.
    SaveManager::instance->resetHooks.getRewardAlpah({100, 10, 1, 1, 2});
    // The 100 rubies are the compensation's own. Another bonus would show as a larger sum here or
    // after the next purchase.
    EXPECT_EQ(Rec().ruby, rubies + 100);
    EXPECT_TRUE(Rec().isFirstPurchase);
    Deliver("zenrath2_package_shopgem1");
    EXPECT_EQ(Rec().ruby, rubies + 100) << "still paid once";
    // An id already in the local list is only finished.
    const int gems = Rec().gem;
    // The product is built by hand because Deliver would give it a new id. Four deliveries came
    // before, so this one repeats T4.
    engine::Product again;
    again.id = "zenrath2_package_shopgem1";
    again.transactionId = "T" + std::to_string(transactions);
    EXPECT_EQ(InAppManager::instance->ProcessPurchase(again), engine::PurchaseProcessingResult::Complete);
    // A grant would come only with the validator's answer, so the frames are run before the gems
    // are compared.
    Run(3);
    EXPECT_EQ(Rec().gem, gems);
}

TEST_F(ShopTest, AnOwnedPackageStartsNothingAndAnUnknownKeyBindsNothing) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    // The recorder never reports itself ready, so the flags are set by hand. The purchase is then
    // held back by the owned chest and not by a store that isn't ready.
    InAppManager::m_StoreController = InAppManager::m_StoreExtensionProvider = true;
    Rec().purchase_chest2 = true;
    const ShopData chest2 = *Shop()->Row("Silver Chest");
    InAppManager::instance->BuyPackage(2, chest2);
    EXPECT_TRUE(recording->started.empty());
    EXPECT_EQ(InAppManager::instance->curShopData->name, "Silver Chest") << "the offer is kept";

    ShopPopup* popup = Shop()->shopPopup;
    // The number of click listeners shows whether a key was bound to a purchase: one for a known
    // key, none for an unknown one.
    struct Case {
        const char* desckey;
        int listeners;
        int chips;
    };
    // The row has no goods, so a chip can come only from the key itself, as it does for the speed
    // offer.
    ShopData zeros;
    for (const Case& c :
         {Case{"ShopSpeed", 1, 1}, Case{"ShopGem9", 0, 0}, Case{"Other", 0, 0}, Case{"ShopGem3", 1, 0}}) {
        zeros.desckey = c.desckey;
        popup->SetPopup(zeros, nullptr, c.desckey);
        // The same popup is set again for each key, so a count of 1 on the last one also shows
        // that earlier listeners do not pile up.
        EXPECT_EQ(popup->btn->onClick.listenerCount(), c.listeners) << c.desckey;
        EXPECT_EQ(popup->scrollPopup->transform()->childCount(), c.chips) << c.desckey;
    }
    // The speed offer's chip, and a row's chips: "x " on the popup, "x" on the card.
    zeros.desckey = "ShopSpeed";
    popup->SetPopup(zeros, nullptr, "ShopSpeed");
    ASSERT_EQ(popup->scrollPopup->transform()->childCount(), 1);
    EXPECT_EQ(Child(popup->scrollPopup->transform()->GetChild(0)->gameObject(), "Text")
                  ->GetComponent<engine::Text>()
                  ->text,
              "Game Speed");
    popup->SetPopup(*Shop()->Row("Ticket Stack"), nullptr, "ShopTicket2");
    ASSERT_EQ(popup->scrollPopup->transform()->childCount(), 1);
    EXPECT_EQ(Child(popup->scrollPopup->transform()->GetChild(0)->gameObject(), "Text")
                  ->GetComponent<engine::Text>()
                  ->text,
              "x 10");
    // The popup is closed before the taps on the home panel and the shop's tabs.
    popup->Close();
    ASSERT_TRUE(Tap(Child(HomePanel(), "ShopBtn")));
    ASSERT_TRUE(Tap(Child(Shop()->gameObject(), "Tabs/Tab4")));
    EXPECT_EQ(Child(Shop()->gameObject(), "List4/Grid/Ticket Stack/Face/Chips/Ticket/Count")
                  ->GetComponent<engine::Text>()
                  ->text,
              "x10");
    // The row gives tickets and no gems, so its gem chip is switched off.
    EXPECT_FALSE(Child(Shop()->gameObject(), "List4/Grid/Ticket Stack/Face/Chips/Gem")->activeSelf());
    // Not initialised: every price reads "Buy".
    InAppManager::m_StoreController = InAppManager::m_StoreExtensionProvider = false;
    // The prices are written by this call, so it has to follow the change of the flags.
    Shop()->InitButton();
    EXPECT_EQ(
        Child(Shop()->gameObject(), "List4/Grid/Ticket Stack/Buy/Price")->GetComponent<engine::Text>()->text,
        "Buy");
}

TEST_F(ShopTest, SummonButtonsFollowThePriceAndTenPayForEleven) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    ASSERT_TRUE(Tap(Child(HomePanel(), "ShopBtn")));
    PanelShop* shop = Shop();
    struct Case {
        int ruby;
        bool one, ten;
    };
    // The amounts lie on both sides of the two prices: 99 and 100 around a single summon, 999 and
    // 1000 around ten. The exact price is enough in both cases.
    for (const Case& c :
         {Case{99, false, false}, Case{100, true, false}, Case{999, true, false}, Case{1000, true, true}}) {
        Rec().ruby = c.ruby;
        shop->UpdateBtn();
        for (int pool = 0; pool < 5; ++pool) {
            EXPECT_EQ(shop->heroBuyBtn[static_cast<size_t>(pool)]->interactable, c.one)
                << c.ruby << " " << pool;
            EXPECT_EQ(shop->heroBuyBtn5[static_cast<size_t>(pool)]->interactable, c.ten)
                << c.ruby << " " << pool;
        }
    }
    // Exactly the price of ten is set, so the eleventh unit in the list below cannot have been
    // paid for.
    Rec().ruby = 1000;
    ASSERT_TRUE(Tap(Child(shop->gameObject(), "List0/Grid/Pool4/Buy10")));
    EXPECT_EQ(PanelShop::unitgetList.size(), 11u);
    ShopEffectManager* fx = ShopEffectManager::instance;
    EXPECT_TRUE(fx->IsShowing());
    // The pointers are compared, so the chest and glow in use must be the very objects from the
    // manager's lists.
    EXPECT_EQ(fx->curChest.get(), fx->weaponChest[3].get());
    EXPECT_EQ(fx->curEffect.get(), fx->backEffect[0].get());
}

TEST_F(ShopTest, TheRevealsChestBurstAndClose) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    ASSERT_TRUE(Tap(Child(HomePanel(), "ShopBtn")));
    ShopEffectManager* fx = ShopEffectManager::instance;
    LootBoxController* chest = fx->weaponChest[0];
    // The number is held within 1 to 9: 0 becomes 1 and 12 becomes 9, while 1, 2 and 8 stay. A
    // wrap around the range would give other results at both ends.
    for (auto [in, out] : {std::pair{0, 1}, {1, 1}, {2, 2}, {8, 8}, {12, 9}}) {
        chest->ChangedFx(in);
        EXPECT_EQ(chest->idEffect, out) << in;
    }
    // Eleven items: the chest and glow of the best grade, whichever grade that is.
    ItemManager* items = ItemManager::instance;
    std::set<int> bests;
    for (uint32_t seed = 1; seed < 120; ++seed) {
        // A fixed seed for each round makes the rolls the same on each run.
        engine::Random::InitState(seed);
        // One extra item is added just to learn the current number. New items are numbered in
        // sequence, so if this one gets 40, the eleven of the reveal are 41 to 51.
        int first = items->AddRandomItem(false, false) + 1;
        fx->StartEffectList(EffectIcon::ChestNormal, EffectGrade::Grade0, 11, 0);
        int best = 0;
        // The best grade is worked out here from the items themselves and then used as the index
        // of both the expected chest and the expected glow.
        for (int n = first; n < first + 11; ++n) best = std::max(best, items->GetItemGrade(n, true));
        EXPECT_EQ(fx->curChest.get(), fx->weaponChest[static_cast<size_t>(best)].get());
        EXPECT_EQ(fx->curEffect.get(), fx->backEffect[static_cast<size_t>(best)].get());
        bests.insert(best);
        // Each round closes its reveal, so the next one starts from a closed state.
        fx->CloseEffect();
    }
    // Without this, the loop could pass with the same chest each time and prove nothing about the
    // choice.
    EXPECT_GE(bests.size(), 2u) << "the rolls reached more than one best grade";
    // No hero granted: the result opens no popup.
    fx->GetHero(-1);
    EXPECT_FALSE(fx->popupPanel->gameObject()->activeSelf());

    // Summon, close before the tap: the hero is owned, the shop is back.
    Rec().ruby = 100;
    Shop()->UpdateBtn();
    ASSERT_TRUE(Tap(Child(Shop()->gameObject(), "List0/Grid/Pool4/Buy1")));
    ASSERT_TRUE(fx->IsShowing());
    EXPECT_FALSE(Shop()->gameObject()->activeSelf());
    // The chest has not been tapped yet, so this closes the reveal at its earliest point. The shop
    // was hidden when the reveal began and has to come back.
    ASSERT_TRUE(Tap(Child(fx->canvas.get(), "SkipBtn")));
    EXPECT_FALSE(fx->IsShowing());
    EXPECT_TRUE(Shop()->gameObject()->activeSelf());
    EXPECT_EQ(Rec().ruby, 0);
    // The grant belongs to the summon and not to the opening of the chest, so a player who closes
    // early loses nothing.
    EXPECT_NE(LegionManager::unitget, UnitGetType::None) << "the hero was granted at the summon";
    // Summon again, tap the chest: the result button, then the opened look and a burst.
    Rec().ruby = 100;
    Shop()->UpdateBtn();
    ASSERT_TRUE(Tap(Child(Shop()->gameObject(), "List0/Grid/Pool4/Buy1")));
    // The reveal runs for a few frames before its chest is tapped.
    Run(10);
    ASSERT_TRUE(Tap(fx->curChest->gameObject()));
    EXPECT_TRUE(fx->skilBtn->gameObject()->activeSelf());
    // The burst takes time to appear after the tap. It is looked up by its tag because the
    // manager's own fields are not what is tested here.
    Run(30);
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Effects").empty());
    ASSERT_TRUE(Tap(fx->skilBtn->gameObject()));
    // This time a hero was granted, so the result button opens the popup that stayed closed for
    // -1.
    EXPECT_TRUE(fx->popupPanel->gameObject()->activeSelf());
    EXPECT_TRUE(fx->curEffect->activeSelf());
}

}  // namespace
}  // namespace playtest
