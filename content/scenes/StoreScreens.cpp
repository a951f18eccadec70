// StoreScreens: the sandbox store's installation and the store's scene wiring.
#include "content/scenes/StoreScreens.h"

#include "content/data/SheetLibrary.h"
#include "content/ui/AdLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/PanelDailyLayout.h"
#include "content/ui/PanelHomeLayout.h"
#include "content/ui/PanelShopLayout.h"
#include "content/ui/StorePopupsLayout.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/services/Receipts.h"
#include "engine/services/SandboxAds.h"
#include "engine/services/SandboxStore.h"
#include "engine/services/Services.h"
#include "engine/store/PlayerPrefs.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/AdmobController.h"
#include "game/ui/LootBoxController.h"
#include "game/ui/PanelDailyReward.h"
#include "game/ui/PopupMsg.h"
#include "game/ui/PopupSpeedPanel.h"
#include "game/ui/ShopPopup.h"

namespace legion {

using engine::GameObject;

// Puts the sandbox store, its receipt validator and the sandbox ads into engine::Services, and
// ties a scene's shop, reward and purchase popups to the managers behind them. Prices, device
// token and fill rate are passed as callables, so they are read when the service asks for them.
// WireStore looks the store up in Services, so the sandbox store must be installed before the
// scene is wired or its dialog is not attached. Handlers and hooks keep Refs to scene objects and
// test them when they fire, because they may be called after the scene is gone.
void InstallSandboxStore(std::shared_ptr<engine::BackendTransport> transport) {
    auto prices = [] {
        std::vector<engine::SandboxPrice> out;
        const SheetSet& sheets = SheetLibrary::Instance().Sheets();
        // Without a shop sheet the list is empty; a later call reads the sheets again.
        if (!sheets.shop) return out;
        for (const ShopData& row : sheets.shop->dataArray) {
            // The product each offer's buy button starts, through its description key.
            for (int i = 0; i < 6; ++i) {
                // Keys count from 1 and the product arrays from 0: "ShopGem3" matches at i = 2 and
                // takes kProductIDGem[2].
                std::string n = std::to_string(i + 1);
                const char* id = nullptr;
                if (row.desckey == "ShopGem" + n) id = InAppManager::kProductIDGem[i];
                // The bound is tested first, so chests stop at index 4 and tickets at index 2
                // while the loop runs on to 5 for the gems.
                if (i < 5 && row.desckey == "ShopChest" + n) id = InAppManager::kProductIDChest[i];
                if (i < 3 && row.desckey == "ShopTicket" + n) id = InAppManager::kProductIDTicket[i];
                // This key has no number and would match on every pass; testing i == 0 lists the
                // product once instead of six times.
                if (i == 0 && row.desckey == "ShopSpeed") id = InAppManager::kProductIDChestSpeed;
                if (id) out.push_back({id, engine::Format::F(row.pricedollor, 2)});
            }
        }
        return out;
    };
    auto token = [] { return engine::StoreDeviceToken(); };
    engine::Services::SetStore(std::make_unique<engine::SandboxStore>(transport, token, prices));
    // Store and validator share one transport and one token source, so both speak to the backend
    // as the same device.
    engine::Services::SetReceiptValidator(
        std::make_unique<engine::BackendReceiptValidator>(transport, token));
}

void InstallSandboxAds() {
    engine::SandboxAds::Options options;
    // The stored value is read on each call, so a change applies without installing the service
    // again; with nothing stored the rate is 1.
    options.fillRateSetting = [] { return double(engine::PlayerPrefs::GetFloat("AdFillRate", 1.0f)); };
    engine::Services::SetAds(std::make_unique<engine::SandboxAds>(options));
}

// The speed popup must exist, since it is used without a test. The reward popup, the battle panel
// and the ad controller may be null, and each then drops only its own links.
void WireAds(LobbyObjects& lobby, AdManager& ads) {
    AdmobController* admob = ads.admobController;
    engine::Ref<AdManager> self(&ads);
    engine::Ref<AdmobController> ctrl(admob);
    ads.mulAd = kAdGoldMultiplier;
    ads.goldSound = engine::ClipLibrary::Get("AdReward");
    ads.sprite = lobbystyle::Icon(lobbystyle::icons::kGold);
    ads.popupMsg = lobby.adRewardPopup;
    ads.popupSpeedPanel = lobby.speedPopup;
    lobby.speedPopup->admobController = admob;
    // The offer popup's accept button watches the advertisement; the speed popup's does for speed.
    if (lobby.adRewardPopup && lobby.adRewardPopup->btn)
        lobby.adRewardPopup->btn->onClick.AddListener([self] {
            if (self) self->GetReward();
        });
    if (lobby.speedPopup->adBtn)
        lobby.speedPopup->adBtn->onClick.AddListener([self] {
            if (self) self->GetRewardSpeed();
        });
    PanelBase* battle = lobby.ctrHome->panelBase[kPanelGame].get();
    if (battle) {
        // The button lives on the battle panel, so without that panel rewardBtn is not set here.
        ads.rewardBtn = BuildAdRewardButton(battle->transform());
        if (auto* b = ads.rewardBtn->GetComponent<ButtonBase>())
            b->onClick.AddListener([self] {
                if (self) self->OnClickBtn();
            });
    }
    if (admob) {
        // Load results go back to the controller itself, while reward, close and failure to show
        // go to the AdManager. These handlers are assigned, so wiring again replaces them, whereas
        // the AddListener calls above would add a second one.
        admob->OnAdLoadedEvent = [ctrl] {
            if (ctrl) ctrl->AfterRequest();
        };
        admob->OnAdFailedToLoadEvent = [ctrl] {
            if (ctrl) ctrl->AfterRequestFail();
        };
        admob->OnUserEarnedRewardEvent = [self] {
            if (self) self->GetRewardAfterAd();
        };
        admob->OnAdClosedEvent = [self] {
            if (self) self->ExitAd();
        };
        admob->OnAdFailedToShowEvent = [self] {
            if (self) self->OnFailedToShow();
        };
        admob->showFpsMeter = false;
    }
    BuildTestAd();
}

// Everything here depends on the shop panel. Without it the function returns early, leaving the
// bonus popups unbuilt and the reset hooks, daily button and purchase dialog unset.
StoreObjects WireStore(LobbyObjects& lobby, const EquipmentScreens& equipment, InAppManager& store,
                       SaveManager& save, ZRGameManager& flow) {
    StoreObjects out;
    out.shop = dynamic_cast<PanelShop*>(lobby.ctrHome->panelBase[kPanelShop].get());
    if (!out.shop) {
        engine::Debug::LogError("GameScene: panel {} is not the shop; the store has no screen", kPanelShop);
        return out;
    }
    WireShopStore(*out.shop, store);

    // The reveal sits among the panels just below the hero popup, so the result popups draw over it.
    engine::Transform* before = equipment.heroPopup ? equipment.heroPopup->transform() : nullptr;
    out.reveal = BuildShopReveal(lobby.panelRoot, before, out.shop->gameObject());
    out.reveal->popupPanel = equipment.heroPopup;
    out.reveal->itemPanel = equipment.itemPopup;
    out.reveal->itemListPanel = equipment.equipList;
    for (int g = 0; g < 4; ++g)
        out.reveal->endSound.push_back(engine::ClipLibrary::Get("RevealEnd" + std::to_string(g)));
    for (auto& chest : out.reveal->weaponChest) chest->startSound = engine::ClipLibrary::Get("RevealOpen");
    if (out.shop->shopPopup) out.shop->shopPopup->buySound = engine::ClipLibrary::Get("ShopBuy");

    // The bonus popups.
    out.bonus = BuildPopupBonusPanel(lobby.popupRoot, "PopupFirstPurchase", "FirstPurchaseTitle");
    // The names cross over here: gemCount carries the rubies and diamondCount the gems. The
    // first-purchase hook below reads these fields back, so they must keep that meaning.
    out.bonus->gemCount = kBonusRubies;
    out.bonus->diamondCount = kBonusGems;
    out.bonus->steelCount = kBonusStone;
    out.bonus->chestCount = kBonusChests;
    out.bonus->ticketCount = 0;
    // This popup gets no counts yet; the getRewardAlpah hook fills them in when the reset has its
    // sum.
    out.alpha = BuildPopupBonusPanel(lobby.popupRoot, "PopupAlphaReward", "ShopCompensationTitle");
    store.bonusPanel = out.bonus;
    engine::Ref<PopupBonusPanel> bonus(out.bonus), alpha(out.alpha);
    if (PanelBase* home = lobby.ctrHome->panelBase[kPanelHome].get()) {
        if (engine::Transform* b = home->transform()->Find("BonusBtn")) {
            out.bonus->bonusBtn = b->gameObject();
            if (auto* btn = b->gameObject()->GetComponent<ButtonBase>())
                btn->onClick.AddListener([bonus] {
                    if (bonus) bonus->Open();
                });
        }
    }
    lobby.ctrHome->hooks.setFirstPurchase = [bonus] {
        if (bonus) bonus->SetFirstPurchase();
    };

    // The one-off reset's shop side.
    engine::Ref<PanelShop> shop(out.shop);
    // The result is null when the shop is gone, so the caller must test it before reading the row.
    save.resetHooks.shopRow = [shop](const std::string& name) -> const ShopData* {
        return shop ? shop->Row(name) : nullptr;
    };
    // The counts are read from the popup at the time of the call. If the popup is gone, the caller
    // gets a default AlphaReward.
    save.resetHooks.firstPurchaseBonus = [bonus] {
        SaveManager::AlphaReward r;
        if (bonus) {
            r.gemCount = bonus->gemCount;
            r.diamondCount = bonus->diamondCount;
            r.steelCount = bonus->steelCount;
        }
        return r;
    };
    save.resetHooks.getRewardAlpah = [alpha](const SaveManager::AlphaReward& sum) {
        if (!alpha) return;
        // GetRewardAlpah takes no arguments, so the sum has to be in the popup's fields before it
        // is called.
        alpha->gemCount = sum.gemCount;
        alpha->diamondCount = sum.diamondCount;
        alpha->steelCount = sum.steelCount;
        alpha->chestCount = sum.chestCount;
        alpha->ticketCount = sum.ticketCount;
        alpha->GetRewardAlpah();
    };

    // The daily reward: its home button needs the backend; a hero it pays shows in the hero popup.
    if (auto* daily = dynamic_cast<PanelDailyReward*>(lobby.ctrHome->panelBase[kPanelDaily].get()))
        daily->popupPanel = equipment.heroPopup;
    if (PanelBase* home = lobby.ctrHome->panelBase[kPanelHome].get()) {
        if (engine::Transform* b = home->transform()->Find("DailyBtn")) {
            // The button is registered twice: its component in the controller's network list, its
            // object with the game flow. A home panel without "DailyBtn" skips both.
            lobby.ctrHome->listBtnNetwork.emplace_back(b->gameObject()->GetComponent<ButtonBase>());
            flow.dailyReward = b->gameObject();
        }
    }

    // The sandbox store's dialog; a dialog asked for after the scene is gone counts as cancelled.
    out.dialog = BuildPopupSandboxPurchase(lobby.canvas->transform()->Find("TopPopups"));
    // With another kind of store the cast gives null, and the dialog is built but not connected.
    if (auto* sandbox = dynamic_cast<engine::SandboxStore*>(&engine::Services::GetStore())) {
        engine::Ref<PopupSandboxPurchase> dialog(out.dialog);
        sandbox->SetDialog([dialog](const engine::Product& product, std::function<void(bool)> answer) {
            // The store waits on this callback, so a missing dialog has to answer at once;
            // otherwise the purchase would stay open.
            if (!dialog) return answer(false);
            dialog->Ask(product, std::move(answer));
        });
    }
    return out;
}

}  // namespace legion
