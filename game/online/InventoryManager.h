// InventoryManager: the gift mailbox: the backend inventory's gifts as rows, claimed one use at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/Backend.h"
#include "engine/visual/Sprite.h"

namespace legion {

// A gift's item id is "Kind_Amount" (exactly one "_"); the kinds pay Diamond -> gem, Ruby -> ruby,
// Chest -> weaponChest, Steel -> stone. A row is one remaining use.
//
// A claim grants first and asks the backend second: the goods and the claim's id go into the local
// save in one transaction, then the unlock is sent under that id (the backend applies an id once).
// Its success clears the id; a refusal because the use is gone (claimed on another device, or not
// this player's) takes the goods back; any other failure keeps the id, whose claim is re-sent when
// the mailbox opens again and whose use shows no row meanwhile. So a lost answer neither loses the
// gift nor pays it twice.
class InventoryManager : public engine::Behaviour {
  public:
    static constexpr const char* kPendingKey = "es_mailPendingClaims";

    static inline engine::Ref<InventoryManager> instance;  // the first one to wake

    enum class GiftKind { Diamond, Ruby, Chest, Steel };
    struct Gift {
        GiftKind kind;
        int amount;
    };
    // A claim granted locally whose unlock has not been confirmed.
    struct PendingClaim {
        std::string claimId, catalogVersion, instanceId, itemId;
        template <class V>
        void Visit(V& v) {
            v("claimId", claimId);
            v("catalogVersion", catalogVersion);
            v("instanceId", instanceId);
            v("itemId", itemId);
        }
    };

    // Scene values: the row template (child 0 an image, child 1 a text; a lobby button), the rows'
    // parent, the panel, the progress card shown while a claim is in flight, the kinds' sprites and
    // the claim's sound.
    engine::Ref<engine::GameObject> mailSlot, mailTrans, mailPanel, progressPanel;
    std::shared_ptr<engine::Sprite> diaSprite, rubySprite, chestSprite, steelSprite;
    engine::AudioClipPtr sound;

    bool isMod = false;  // a gift was claimed since the panel opened
    std::vector<legion::api::InventoryItem> itemList;

    void Awake() override;
    void OnDestroy() override;

    void OpenMailPanel();
    void CloseMailPanel();
    void GetAll() {}
    void GetInventory();
    void UpdateList();
    void ConsumeItem(const legion::api::InventoryItem& item, engine::GameObject* row);

    // The kind and amount of an item id; none for another shape, kind or a non-decimal amount.
    static std::optional<Gift> ParseGift(const std::string& itemId);
    const std::vector<PendingClaim>& Pending() const { return pending_; }

  private:
    void LoadPending();
    // Writes the pending list; with the record too when `withRecord` (one transaction).
    void SavePending(bool withRecord);
    void SendClaim(const PendingClaim& claim, bool live);
    void SettleClaim(const std::string& claimId, bool takeBack);
    static void Pay(const Gift& gift, int sign);
    static std::string NewClaimId();
    void AfterResend();

    std::vector<PendingClaim> pending_;
    int resendsOpen_ = 0;
    int generation_ = 0;  // one per opening: answers of an earlier opening draw no rows
};

}  // namespace legion
