// PlayFabSaveData: the cloud-save object: the session record, the cloud copy's sends and reads, other
// players' public records and the maintenance calls, over the backend client.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Services.h"
#include "game/data/SaveManager.h"

namespace legion {

class PlayFabSaveData : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it (it is registered in the intro scene and kept
    // across the scene switch). Null when the game runs without a cloud-save object.
    static inline engine::Ref<PlayFabSaveData> instance;

    bool isLogin = false;   // logged in to the backend
    bool isServer = false;  // backend use enabled
    std::string myPlayFabeId;
    // The backend's "first_open" value fetched at sign-in ("true" when the key is absent); empty until
    // the answer arrives.
    std::optional<std::string> isFirstOpen;
    // The cloud data version that came with the first-open answer (0: no cloud copy yet).
    int64_t firstOpenDataVersion = 0;
    // The own data version of the latest answer: every update names it as its base.
    int64_t dataVersion = 0;
    // This run could not sync with the cloud copy (a failed first-open query or cloud read, or an update
    // refused because another device wrote): it sends no cloud write, and local saves do not stamp the
    // login id, so the next merge cannot take an unsynced record for the cloud's own.
    bool cloudBroken = false;
    // The last start-up read's entries, by key.
    std::vector<legion::api::UserDataRecord> dicSavedData;
    bool isloaded = false;
    // The inventory fetch of the maintenance calls.
    static std::map<std::string, int> virtualCurrency;
    static std::vector<legion::api::InventoryItem> playerInventory;

    // Upward notification: save-and-exit's final write failed (the app stays open; the local save is
    // written). The ending popup offers retry or quit.
    std::function<void(const std::string& report)> onSaveAndExitFailed;

    void Awake() override;

    // The first-open query of the sign-in: reads "first_open" and the data version; returns at once.
    virtual void CheckFirstOpen();
    // True from CheckFirstOpen until its answer or error.
    bool FirstOpenPending() const { return firstOpenPending_; }
    // Runs `then` once the first-open query has ended (at once when none is pending).
    void AfterFirstOpen(std::function<void()> then);

    // Sends the cloud copy of SaveManager's record (the town texts and "first_open" too unless
    // isAfterStageOnly); every road ends SaveManager's save request (EndCloudSave).
    virtual void SetUserDataAll(bool isAfterStageOnly);
    // Reads the player's four entries; merges them into SaveManager and finishes its load, on the local
    // record when the read fails or finds nothing.
    virtual void GetUserDataAll();
    // Sends the full cloud copy and quits when it succeeds; quits at once when not logged in.
    virtual void SaveAndExit();

    // Another player's public record ("general_savedata"): `onRecord` gets it parsed, or nullopt when
    // the answer has none or it does not parse; `onError` gets the failure. Nothing when logged out.
    void ReadPublicRecord(const std::string& userId,
                          std::function<void(std::optional<SaveManager::ServerSaveData>)> onRecord,
                          std::function<void(const engine::ServiceError&)> onError);

    // Maintenance calls (no game flow uses them).
    void SetUserData(const std::string& itemKey, const std::string& value);
    void SetFirstOpen();
    void LoadFirstOpen() {}
    void GetUserDataCustom(const std::string& userId);
    void GetUserInventory();
    void AddCurrency(const std::string& name, int amount);

    // The JSON form of SaveManager's record and the five entries of a full save, in their order.
    static std::vector<std::pair<std::string, std::string>> CloudEntries(bool isAfterStageOnly);
    // Parses a record text; nullopt (logged) when it is not a record.
    static std::optional<SaveManager::ServerSaveData> ParseRecord(const std::string& text);

  protected:
    // Ends the save request of SaveManager (success or failure alike).
    static void FinishSave();
    static engine::Backend& Client() { return engine::Services::GetBackend(); }

  private:
    // An update of the own keys, marked readable by other players, on the known data version.
    legion::api::UpdateUserDataRequest UpdateRequest(
        std::vector<std::pair<std::string, std::string>> data) const;
    bool firstOpenPending_ = false;
    std::vector<std::function<void()>> afterFirstOpen_;
    void SettleFirstOpen();
};

}  // namespace legion
