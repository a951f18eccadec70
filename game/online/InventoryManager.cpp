// InventoryManager: the mailbox's rows, claims, pending claim ids and the save on closing.
#include "game/online/InventoryManager.h"

#include <algorithm>
#include <random>

#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "engine/services/Services.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ListRows.h"

namespace legion {

using engine::Debug;
using listrows::ChildAt;
using listrows::ComponentOf;

namespace {
// Shows the player's mailbox gifts and pays them out with a claim that survives a lost connection.
// ConsumeItem pays the gift at once, saves it together with a pending claim and then asks the
// backend; SettleClaim removes the claim when the answer comes and takes the gift back if the use
// belonged to someone else. OpenMailPanel sends unanswered claims again and reads the inventory
// after they have answered. pending_ is shared by all these steps, and generation_ rises with each
// opening so that late replies to an earlier one are ignored.
struct PendingList {
    std::vector<InventoryManager::PendingClaim> claims;
    template <class V>
    void Visit(V& v) {
        v("claims", claims);
    }
};

// The backend's answers that mean the use will never be this player's: taken on another device, or
// not this player's gift at all.
bool UseIsGone(const engine::ServiceError& e) {
    // Other errors, such as a lost connection, say nothing about who owns the use, so they must
    // not take the gift back.
    return e.code == api::err::kGiftUsedUp || e.code == api::err::kNotFound;
}
}  // namespace

void InventoryManager::Awake() {
    if (!instance) instance = this;
}

void InventoryManager::OnDestroy() {
    // Cleared only by the manager that holds it, so that destroying a spare one leaves the active
    // reference alone.
    if (instance.get() == this) instance = nullptr;
}

std::optional<InventoryManager::Gift> InventoryManager::ParseGift(const std::string& itemId) {
    size_t cut = itemId.find('_');
    // Exactly one underscore is allowed: Ruby_30 gives Ruby with 30, while Ruby and Ruby_3_0 give
    // nothing.
    if (cut == std::string::npos || itemId.find('_', cut + 1) != std::string::npos) return std::nullopt;
    std::string kind = itemId.substr(0, cut), amount = itemId.substr(cut + 1);
    // Nine digits at most keep the value below the 32-bit limit, so stoi cannot overflow; signs,
    // spaces and an empty amount are refused.
    if (amount.empty() || amount.size() > 9 ||
        !std::all_of(amount.begin(), amount.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int n = std::stoi(amount);
    if (kind == "Diamond") return Gift{GiftKind::Diamond, n};
    if (kind == "Ruby") return Gift{GiftKind::Ruby, n};
    if (kind == "Chest") return Gift{GiftKind::Chest, n};
    if (kind == "Steel") return Gift{GiftKind::Steel, n};
    return std::nullopt;
}

void InventoryManager::Pay(const Gift& gift, int sign) {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    // The currency operations spend their argument: a grant is a negated amount.
    int spend = -sign * gift.amount;
    switch (gift.kind) {
        case GiftKind::Diamond:
            save->UseGem(spend);
            break;
        case GiftKind::Ruby:
            save->UseRuby(spend);
            break;
        case GiftKind::Chest:
            save->UseWeaponChest(spend);
            break;
        case GiftKind::Steel:
            save->UseStone(spend);
            break;
    }
}

std::string InventoryManager::NewClaimId() {
    // Not the game's seeded generator: two devices of one player must not draw the same ids.
    static std::mt19937_64 gen{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Writes one 64-bit draw as 16 hex digits, lowest first: 0x1f becomes f1 followed by fourteen
    // zeros.
    for (uint64_t v = gen(), i = 0; i < 16; ++i, v >>= 4) id += hex[v & 15];
    return id;
}

void InventoryManager::LoadPending() {
    pending_.clear();
    SaveManager* save = SaveManager::instance;
    if (!save || !save->store) return;
    std::string text = save->store->LoadString(kPendingKey, "");
    if (text.empty()) return;
    PendingList list;
    if (!engine::json::Read(text, list)) {
        Debug::LogError("InventoryManager: the pending claims do not parse; kept as they are: {}", text);
        return;
    }
    for (auto& c : list.claims) {
        // SettleClaim needs the id to find a claim and a readable gift to take it back, so entries
        // lacking either are dropped here.
        if (c.claimId.empty() || c.instanceId.empty() || !ParseGift(c.itemId)) {
            Debug::LogWarning("InventoryManager: a pending claim without id or gift is skipped");
            continue;
        }
        pending_.push_back(std::move(c));
    }
}

void InventoryManager::SavePending(bool withRecord) {
    SaveManager* save = SaveManager::instance;
    if (!save || !save->store) {
        Debug::LogError("InventoryManager: no save store; the claim is kept for this run only");
        return;
    }
    // The batch puts the claim list and the record into one commit. Saved apart, an interrupted
    // run could keep the gift but lose its claim, or the reverse.
    engine::SaveStore::Batch batch(*save->store);
    save->store->SaveString(kPendingKey, engine::json::Write(PendingList{pending_}));
    if (withRecord) save->SaveData(true);
    if (!batch.Commit()) Debug::LogError("InventoryManager: the claim could not be saved");
}

void InventoryManager::OpenMailPanel() {
    isMod = false;
    // Replies that carry an older number no longer match and are dropped.
    ++generation_;
    if (mailTrans) listrows::Clear(mailTrans->transform());
    LoadPending();
    // Claims whose answer never came go again first; the inventory is read once they have answered,
    // so that its counts already hold them.
    resendsOpen_ = 0;
    if (engine::Services::GetBackend().IsClientLoggedIn()) {
        // A copy, because an answer erases its claim from pending_ and would disturb the loop.
        std::vector<PendingClaim> again = pending_;
        resendsOpen_ = int(again.size());
        for (const auto& c : again) SendClaim(c, false);
    }
    // With nothing to resend the list is read now. Otherwise AfterResend reads it: two claims
    // count 2, 1, 0, and the read starts at 0.
    if (resendsOpen_ == 0) GetInventory();
    if (mailPanel) mailPanel->SetActive(true);
    itemList.clear();
}

void InventoryManager::AfterResend() {
    if (resendsOpen_ > 0 && --resendsOpen_ == 0) GetInventory();
}

void InventoryManager::GetInventory() {
    engine::Backend& backend = engine::Services::GetBackend();
    if (!backend.IsClientLoggedIn()) return;
    engine::Ref<InventoryManager> self(this);
    int generation = generation_;
    backend.GetInventory(
        [self, generation](const api::InventoryReply& reply) {
            // Without the generation test, a late reply from an earlier opening would add its
            // items to the list a second time.
            if (!self || generation != self->generation_) return;
            for (const auto& item : reply.inventory) self->itemList.push_back(item);
            self->UpdateList();
        },
        [](const engine::ServiceError&) { Debug::Log(""); });
}

void InventoryManager::UpdateList() {
    if (!mailTrans || !mailSlot) {
        Debug::LogWarning("InventoryManager: no row template or row parent");
        return;
    }
    listrows::Clear(mailTrans->transform());
    engine::Ref<InventoryManager> self(this);
    for (const auto& item : itemList) {
        std::optional<Gift> gift = ParseGift(item.itemId);
        // Items whose id is not a gift get no row.
        if (!gift) continue;
        if (!item.remainingUses) {
            Debug::LogWarning("InventoryManager: gift {} has no use count; no row", item.itemInstanceId);
            continue;
        }
        // A use whose claim is still pending is already in the record.
        int hidden = int(std::count_if(pending_.begin(), pending_.end(), [&](const PendingClaim& c) {
            return c.instanceId == item.itemInstanceId;
        }));
        // Indexed by the GiftKind value below, so this order must match the enum's.
        const std::shared_ptr<engine::Sprite>* sprite[] = {&diaSprite, &rubySprite, &chestSprite,
                                                           &steelSprite};
        for (int use = hidden; use < *item.remainingUses; ++use) {
            engine::GameObject* row = engine::Instantiate(*mailSlot, mailTrans->transform());
            row->SetActive(true);
            row->transform()->SetLocalScale({1, 1, 1});
            if (auto* image = ComponentOf<engine::Image>(ChildAt(row->transform(), 0)))
                image->sprite = *sprite[int(gift->kind)];
            if (auto* text = ComponentOf<engine::Text>(ChildAt(row->transform(), 1)))
                text->SetText("x" + std::to_string(gift->amount));
            engine::Ref<engine::GameObject> rowRef(row);
            // The button keeps its own copy, since itemList is cleared at the next opening while
            // the click can come much later.
            api::InventoryItem copy = item;
            listrows::Rebind(row->GetComponent<engine::Button>(), [self, copy, rowRef] {
                if (self) self->ConsumeItem(copy, rowRef.get());
            });
        }
    }
}

void InventoryManager::ConsumeItem(const api::InventoryItem& item, engine::GameObject* row) {
    if (item.itemId.empty() || item.itemInstanceId.empty()) return;
    std::optional<Gift> gift = ParseGift(item.itemId);
    if (!gift) return;
    // Grant and remember the claim in one local write, then ask the backend.
    PendingClaim claim{NewClaimId(), item.catalogVersion, item.itemInstanceId, item.itemId};
    Pay(*gift, +1);
    pending_.push_back(claim);
    SavePending(true);
    if (sound) AudioManager::PlaySound(sound, {0, 0, 0}, 0);
    if (row) engine::Destroy(row);
    // Tells CloseMailPanel that there is something to send to the server.
    isMod = true;
    if (progressPanel) progressPanel->SetActive(true);
    SendClaim(claim, true);
}

// A live claim comes from a click and closes the progress panel when answered; a resend from
// OpenMailPanel counts down through AfterResend instead.
void InventoryManager::SendClaim(const PendingClaim& claim, bool live) {
    engine::Ref<InventoryManager> self(this);
    // Copied out because the claim passed in may be gone before the answer arrives.
    std::string id = claim.claimId;
    // A re-sent claim counts towards the resends of the opening that sent it only: a late answer
    // from an earlier opening must not read the list before this opening's own resends answered.
    int generation = generation_;
    engine::Services::GetBackend().UnlockContainer(
        {claim.catalogVersion, claim.instanceId, claim.claimId},
        [self, id, live, generation](const engine::UnlockContainerReply&) {
            if (!self) return;
            self->SettleClaim(id, false);
            if (live && self->progressPanel) self->progressPanel->SetActive(false);
            if (!live && generation == self->generation_) self->AfterResend();
        },
        [self, id, live, generation](const engine::ServiceError& e) {
            if (!self) return;
            Debug::LogWarning("InventoryManager: claim {} failed: {} {}", id, e.code, e.message);
            // After any other failure the claim stays in pending_ and is sent again when the
            // mailbox next opens.
            if (UseIsGone(e)) self->SettleClaim(id, true);
            if (live && self->progressPanel) self->progressPanel->SetActive(false);
            // A failed resend counts as answered too; otherwise a single error would keep the
            // inventory from being read.
            if (!live && generation == self->generation_) self->AfterResend();
        });
}

void InventoryManager::SettleClaim(const std::string& claimId, bool takeBack) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const PendingClaim& c) { return c.claimId == claimId; });
    // The same claim can be answered twice, once live and once as a resend; the second answer
    // finds nothing and changes no balance.
    if (it == pending_.end()) return;
    if (takeBack) {
        if (std::optional<Gift> gift = ParseGift(it->itemId)) Pay(*gift, -1);
        Debug::LogWarning("InventoryManager: gift {} was not this device's to claim; taken back", it->itemId);
    }
    pending_.erase(it);
    // A take-back changes the balance, so the record is saved with the list; a plain success
    // changes the list alone.
    SavePending(takeBack);
}

void InventoryManager::CloseMailPanel() {
    if (isMod) {
        // The server save waits for closing, so several claims in one visit share one upload.
        if (SaveManager* save = SaveManager::instance) save->SaveServer(true);
    }
    if (mailPanel) mailPanel->SetActive(false);
}

}  // namespace legion
