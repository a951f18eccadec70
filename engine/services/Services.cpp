// Services: one slot per service, filled with its local stand-in on first use.
#include "engine/services/Services.h"

namespace engine {
namespace {

template <class Interface>
std::unique_ptr<Interface>& Slot() {
    // Each instantiation has a static of its own, so Slot<Store>() and Slot<Ads>() are separate
    // pointers.
    static std::unique_ptr<Interface> slot;
    return slot;
}

template <class Interface, class Local>
Interface& Get() {
    std::unique_ptr<Interface>& slot = Slot<Interface>();
    // Local is built only for an empty slot; an installed implementation is returned as it is.
    if (!slot) slot = std::make_unique<Local>();
    return *slot;
}

}  // namespace

Backend& Services::GetBackend() {
    return Get<Backend, LocalBackend>();
}
void Services::SetBackend(std::unique_ptr<Backend> backend) {
    Slot<Backend>() = std::move(backend);
}
PlatformSignIn& Services::GetPlatformSignIn() {
    return Get<PlatformSignIn, LocalPlatformSignIn>();
}
void Services::SetPlatformSignIn(std::unique_ptr<PlatformSignIn> signIn) {
    Slot<PlatformSignIn>() = std::move(signIn);
}
ChatService& Services::GetChat() {
    return Get<ChatService, LocalChatService>();
}
void Services::SetChat(std::unique_ptr<ChatService> chat) {
    Slot<ChatService>() = std::move(chat);
}
Store& Services::GetStore() {
    return Get<Store, LocalStore>();
}
void Services::SetStore(std::unique_ptr<Store> store) {
    Slot<Store>() = std::move(store);
}
ReceiptValidator& Services::GetReceiptValidator() {
    return Get<ReceiptValidator, LocalReceiptValidator>();
}
void Services::SetReceiptValidator(std::unique_ptr<ReceiptValidator> validator) {
    Slot<ReceiptValidator>() = std::move(validator);
}
Ads& Services::GetAds() {
    return Get<Ads, LocalAds>();
}
void Services::SetAds(std::unique_ptr<Ads> ads) {
    Slot<Ads>() = std::move(ads);
}
SecureClock& Services::GetSecureClock() {
    return Get<SecureClock, LocalSecureClock>();
}
void Services::SetSecureClock(std::unique_ptr<SecureClock> clock) {
    Slot<SecureClock>() = std::move(clock);
}

void Services::Reset() {
    Slot<Backend>().reset();
    Slot<PlatformSignIn>().reset();
    Slot<ChatService>().reset();
    Slot<Store>().reset();
    Slot<ReceiptValidator>().reset();
    Slot<Ads>().reset();
    Slot<SecureClock>().reset();
}

}  // namespace engine
