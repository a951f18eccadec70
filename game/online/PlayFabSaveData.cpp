// PlayFabSaveData: the cloud copy's requests and answers, and the session's first-open query.
#include "game/online/PlayFabSaveData.h"

#include "engine/core/Debug.h"
#include "engine/input/Application.h"
#include "engine/json/Json.h"
#include "game/online/ServiceReport.h"
#include "game/ui/UserInfoPanel.h"

using engine::Debug;
using engine::ServiceError;
namespace api = legion::api;

namespace legion {

// Static, so the last inventory answer is shared by all instances and the answer can be stored
// without a live object.
std::map<std::string, int> PlayFabSaveData::virtualCurrency;
std::vector<api::InventoryItem> PlayFabSaveData::playerInventory;

namespace {
// The keys requested by GetUserDataAll and GetUserDataCustom. They must match the names
// CloudEntries writes, or a saved entry is not read back. "first_open" is left out because
// CheckFirstOpen asks for it on its own.
constexpr const char* kSaveKeys[] = {"general_savedata", "general_buildingIdx", "general_buildingLv",
                                     "general_buildingTime"};
}  // namespace

void PlayFabSaveData::Awake() {
    if (!instance) instance = this;
}

// Static, so a callback can end the save request even when the cloud-save object is gone.
void PlayFabSaveData::FinishSave() {
    if (SaveManager::instance) SaveManager::instance->EndCloudSave();
}

// Gives one entry after a stage and five for a full save, or an empty list when there is no
// SaveManager.
std::vector<std::pair<std::string, std::string>> PlayFabSaveData::CloudEntries(bool isAfterStageOnly) {
    std::vector<std::pair<std::string, std::string>> data;
    SaveManager* save = SaveManager::instance;
    if (!save) return data;
    data.emplace_back("general_savedata", engine::json::Write(save->severData));
    if (!isAfterStageOnly) {
        data.emplace_back("general_buildingIdx", save->buildingIdxArrayServer);
        data.emplace_back("general_buildingLv", save->buildingLvArrayServer);
        data.emplace_back("general_buildingTime", save->buildingTimeArrayServer);
        // Marks the account as already opened: the next CheckFirstOpen reads "false" instead of
        // falling back to "true" for a missing key.
        data.emplace_back("first_open", "false");
    }
    return data;
}

// A text that fails to parse gives nullopt, so a half-filled record never reaches the caller.
std::optional<SaveManager::ServerSaveData> PlayFabSaveData::ParseRecord(const std::string& text) {
    SaveManager::ServerSaveData record;
    engine::json::ReadOptions options;
    options.context = "general_savedata";
    if (!engine::json::Read(text, record, options)) return std::nullopt;
    return record;
}

// The base version lets the backend notice a write from elsewhere. Say the last answer carried
// version 7: this update names 7, and if its answer carries 8, the next one names 8. If another
// device wrote in between, the base no longer fits and SetUserDataAll gets kDataVersionMismatch.
// The public permission is what lets ReadPublicRecord read this entry from another account.
api::UpdateUserDataRequest PlayFabSaveData::UpdateRequest(
    std::vector<std::pair<std::string, std::string>> data) const {
    api::UpdateUserDataRequest req;
    req.data = std::move(data);
    req.permission = std::string(api::kPublic);
    req.baseVersion = dataVersion;
    return req;
}

// ---- First open ----

void PlayFabSaveData::CheckFirstOpen() {
    // Set before the request goes out, so AfterFirstOpen queues its callers from this moment on.
    firstOpenPending_ = true;
    engine::Ref<PlayFabSaveData> self(this);
    Client().GetUserData(
        {myPlayFabeId, {"first_open"}},
        [self](const api::UserDataReply& reply) {
            if (!self) return;
            Debug::Log("Got user data:");
            // "true" is the default for an account without the key; a stored value then replaces
            // it.
            self->isFirstOpen = "true";
            for (const auto& r : reply.data) {
                if (r.key == "first_open") self->isFirstOpen = r.value;
            }
            // The first-open copy keeps the version as it was at sign-in, while dataVersion moves
            // on with later answers.
            self->firstOpenDataVersion = self->dataVersion = reply.dataVersion;
            // Comes last, because the waiting functions may read isFirstOpen and the versions.
            self->SettleFirstOpen();
        },
        [self](const ServiceError& e) {
            Debug::LogError("Got error retrieving user data: {}", Report(e));
            if (!self) return;
            // Without the answer this run cannot tell whether a cloud copy exists: it stays local.
            self->cloudBroken = true;
            // Waiting functions run after a failure as well, or the start-up would hang. They find
            // isFirstOpen without a new value and cloudBroken set.
            self->SettleFirstOpen();
        });
}

// An empty function is accepted on both paths: it is tested here and again in SettleFirstOpen.
void PlayFabSaveData::AfterFirstOpen(std::function<void()> then) {
    if (!firstOpenPending_) {
        if (then) then();
        return;
    }
    afterFirstOpen_.push_back(std::move(then));
}

void PlayFabSaveData::SettleFirstOpen() {
    // The flag is lowered and the list moved out before anything runs. A waiting function that
    // calls AfterFirstOpen is then served at once, and one that starts a new query can queue
    // functions without changing the list being walked.
    firstOpenPending_ = false;
    auto waiting = std::move(afterFirstOpen_);
    afterFirstOpen_.clear();
    for (auto& fn : waiting) {
        if (fn) fn();
    }
}

// ---- The cloud copy ----

void PlayFabSaveData::SetUserDataAll(bool isAfterStageOnly) {
    if (!isLogin || !isServer) {
        FinishSave();
        return;
    }
    if (cloudBroken) {
        Debug::LogWarning(
            "PlayFabSaveData: this run is not in step with the cloud copy; the cloud save is skipped");
        FinishSave();
        return;
    }
    // CloudEntries is evaluated now, so the request carries the record as it stands at this
    // moment; changes made while it is under way wait for the next save.
    engine::Ref<PlayFabSaveData> self(this);
    Client().UpdateUserData(
        UpdateRequest(CloudEntries(isAfterStageOnly)),
        [self](const api::UpdateUserDataReply& r) {
            Debug::Log("Successfully updated user data");
            if (self) self->dataVersion = r.dataVersion;
            FinishSave();
        },
        [self](const ServiceError& e) {
            Debug::LogError("PlayFabSaveData: the cloud save failed: {}", Report(e));
            // Another device wrote since this run read: writing on would overwrite its progress.
            if (e.code == api::err::kDataVersionMismatch && self) {
                Debug::LogError(
                    "PlayFabSaveData: another device saved this account; cloud saves stop for this run");
                self->cloudBroken = true;
            }
            FinishSave();
        });
}

void PlayFabSaveData::GetUserDataAll() {
    SaveManager* save = SaveManager::instance;
    // Looks SaveManager up when it runs, not when the request is sent, since the answer may come
    // much later.
    auto finishLocal = [] {
        if (SaveManager* s = SaveManager::instance) s->AfterLoad();
    };
    // Without a session there is nothing to read: the loading flag is lowered and the load
    // finishes on the local record.
    if (!isLogin || !isServer) {
        if (save) save->isLoading = false;
        finishLocal();
        return;
    }
    dicSavedData.clear();
    isloaded = false;
    engine::Ref<PlayFabSaveData> self(this);
    Client().GetUserData(
        {myPlayFabeId, {std::begin(kSaveKeys), std::end(kSaveKeys)}},
        [self, finishLocal](const api::UserDataReply& reply) {
            Debug::Log("Got user data:");
            if (!self) return;
            // Taken before the merge and AfterLoad, so a save started from there already names the
            // right base.
            self->dataVersion = reply.dataVersion;
            // An account without a cloud copy plays on with the local record; isloaded stays
            // false, but cloudBroken is not set, so later saves may create the copy.
            if (reply.data.empty()) {
                Debug::Log("No Data");
                finishLocal();
                return;
            }
            std::vector<std::pair<std::string, std::string>> entries;
            for (const auto& r : reply.data) {
                self->dicSavedData.push_back(r);
                entries.emplace_back(r.key, r.value);
            }
            if (SaveManager* s = SaveManager::instance) {
                // The merge has to come before AfterLoad, which finishes the load on whatever
                // SaveManager then holds.
                s->LoadDataServer(entries);
                s->AfterLoad();
            }
            self->isloaded = true;
        },
        [self, finishLocal](const ServiceError& e) {
            Debug::LogError("Got error retrieving user data: {}", Report(e));
            // The game goes on with the local record; writing it up would overwrite the unread copy.
            if (self) self->cloudBroken = true;
            finishLocal();
        });
}

void PlayFabSaveData::SaveAndExit() {
    // With no session, or a run out of step with the cloud, there is nothing to send and the app
    // quits directly.
    if (!isLogin || !isServer || cloudBroken) {
        engine::Application::Quit();
        return;
    }
    // Quitting waits for the answer, since closing the app earlier could cut the write off.
    engine::Ref<PlayFabSaveData> self(this);
    Client().UpdateUserData(
        UpdateRequest(CloudEntries(false)),
        [](const api::UpdateUserDataReply&) { engine::Application::Quit(); },
        [self](const ServiceError& e) {
            Debug::LogError("PlayFabSaveData: save and exit failed: {}", Report(e));
            // A failure leaves the app running; whoever set the callback decides what comes next.
            if (self && self->onSaveAndExitFailed) self->onSaveAndExitFailed(Report(e));
        });
}

void PlayFabSaveData::ReadPublicRecord(
    const std::string& userId, std::function<void(std::optional<SaveManager::ServerSaveData>)> onRecord,
    std::function<void(const ServiceError&)> onError) {
    // Neither callback runs here, so a caller must not wait for one while logged out.
    if (!isLogin || !isServer) return;
    Client().GetUserData(
        {userId, {"general_savedata"}},
        [onRecord](const api::UserDataReply& reply) {
            Debug::Log("Got user data:");
            for (const auto& r : reply.data) Debug::Log("{}", r.key);
            // Stays nullopt when the key is absent or its text does not parse; onRecord is called
            // in both cases. The reply's version is ignored, because dataVersion tracks the
            // player's own data.
            std::optional<SaveManager::ServerSaveData> record;
            for (const auto& r : reply.data) {
                if (r.key == "general_savedata") record = ParseRecord(r.value);
            }
            if (reply.data.empty()) Debug::Log("No Data");
            if (onRecord) onRecord(std::move(record));
        },
        [onError](const ServiceError& e) {
            Debug::LogError("Got error retrieving user data: {}", Report(e));
            if (onError) onError(e);
        });
}

// ---- Maintenance ----

void PlayFabSaveData::SetUserData(const std::string& itemKey, const std::string& value) {
    engine::Ref<PlayFabSaveData> self(this);
    Client().UpdateUserData(
        UpdateRequest({{itemKey, value}}),
        [self](const api::UpdateUserDataReply& r) {
            Debug::Log("Successfully updated user data");
            // Keeps later saves in step: with the old base, the next SetUserDataAll would be
            // refused as if another device had written.
            if (self) self->dataVersion = r.dataVersion;
        },
        [](const ServiceError& e) { Debug::LogError("PlayFabSaveData: update failed: {}", Report(e)); });
}

void PlayFabSaveData::SetFirstOpen() {
    if (isLogin) SetUserData("check_fisrt", "true");
}

void PlayFabSaveData::GetUserDataCustom(const std::string& userId) {
    if (!isLogin) return;
    Client().GetUserData(
        {userId, {std::begin(kSaveKeys), std::end(kSaveKeys)}},
        [](const api::UserDataReply& reply) {
            Debug::Log("Got user data:");
            for (const auto& r : reply.data) {
                Debug::Log("{}", r.key);
                // The building texts are logged by key and otherwise unused; the panel needs just
                // the save record.
                if (r.key != "general_savedata") continue;
                auto record = ParseRecord(r.value);
                if (record && UserInfoPanel::instance) {
                    UserInfoPanel::instance->curData = std::move(*record);
                    // The qualified call runs PanelBase's own Open, bypassing an override in
                    // UserInfoPanel. The data is set first so the panel opens on the new record.
                    UserInfoPanel::instance->PanelBase::Open();
                }
            }
        },
        [](const ServiceError& e) { Debug::LogError("Got error retrieving user data: {}", Report(e)); });
}

void PlayFabSaveData::GetUserInventory() {
    Client().GetInventory(
        [](const api::InventoryReply& reply) {
            // Cleared first, so a currency missing from the reply doesn't keep its old amount.
            virtualCurrency.clear();
            for (const auto& [code, amount] : reply.virtualCurrency) virtualCurrency[code] = amount;
            playerInventory = reply.inventory;
        },
        [](const ServiceError& e) { Debug::LogError("PlayFabSaveData: inventory: {}", Report(e)); });
}

void PlayFabSaveData::AddCurrency(const std::string& name, int amount) {
    engine::Ref<PlayFabSaveData> self(this);
    Client().AddCurrency(
        {name, amount},
        [self](const engine::AddCurrencyReply& r) {
            // The reply covers the changed currency alone, so the whole inventory is fetched
            // again; virtualCurrency holds the old amount until that second answer arrives.
            if (self) self->GetUserInventory();
            Debug::Log("User has a current balance of: {} ({}) after this change: {}", r.balance,
                       r.virtualCurrency, r.balanceChange);
        },
        [](const ServiceError& e) { Debug::LogWarning("Got an error: {}", e.message); });
}

}  // namespace legion
