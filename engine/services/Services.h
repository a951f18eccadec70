// Services: the implementation of each outside service the game reaches; the local stand-ins until
// the app installs real ones.
#pragma once

#include <memory>

#include "engine/services/Ads.h"
#include "engine/services/Backend.h"
#include "engine/services/Chat.h"
#include "engine/services/PlatformSignIn.h"
#include "engine/services/Receipts.h"
#include "engine/services/SecureClock.h"
#include "engine/services/Store.h"

namespace engine {

// Main thread only. A getter returns the installed implementation (the local stand-in over
// MainThreadQueue::Main() when none was installed); the reference lasts until the next Set or Reset
// of that service: do not keep it across frames. Set with nullptr restores the stand-in.
class Services {
  public:
    static Backend& GetBackend();
    static void SetBackend(std::unique_ptr<Backend> backend);
    static PlatformSignIn& GetPlatformSignIn();
    static void SetPlatformSignIn(std::unique_ptr<PlatformSignIn> signIn);
    static ChatService& GetChat();
    static void SetChat(std::unique_ptr<ChatService> chat);
    static Store& GetStore();
    static void SetStore(std::unique_ptr<Store> store);
    static ReceiptValidator& GetReceiptValidator();
    static void SetReceiptValidator(std::unique_ptr<ReceiptValidator> validator);
    static Ads& GetAds();
    static void SetAds(std::unique_ptr<Ads> ads);
    static SecureClock& GetSecureClock();
    static void SetSecureClock(std::unique_ptr<SecureClock> clock);

    // Every service back to its stand-in (tests, shutdown).
    static void Reset();
};

}  // namespace engine
