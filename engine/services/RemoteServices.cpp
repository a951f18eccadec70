// RemoteServices: the three services that the server answers.
#include "engine/services/RemoteServices.h"

#include "engine/core/Debug.h"
#include "engine/services/BackendClock.h"
#include "engine/services/Services.h"
#include "engine/services/WebSocketChat.h"

namespace engine {

// Builds the backend, the optional chat and the sign-in over one transport and hands them to
// Services, which takes ownership; the caller gets plain pointers to two of them. The backend must
// exist before the chat, because the chat reads the backend's session.
RemoteServices InstallRemoteServices(std::shared_ptr<BackendTransport> transport,
                                     const std::string& chatUrl) {
    RemoteServices out;
    auto backend = std::make_unique<RemoteBackend>(transport);
    if (!chatUrl.empty()) {
        WebSocketChatOptions chat;
        chat.url = chatUrl;
        // Reads the shared record at each call, so a login after this point still supplies its
        // ticket.
        chat.ticket = [session = backend->Session()] { return session->ticket; };
        std::string error;
        if (auto service = WebSocketChatService::Create(std::move(chat), &error)) {
            Services::SetChat(std::move(service));
        } else {
            Debug::LogError("RemoteServices: no chat: {}", error);
        }
    }
    auto signIn = std::make_unique<AccountSignIn>(transport);
    // Taken before the moves below, which leave the local pointers null.
    out.backend = backend.get();
    out.signIn = signIn.get();
    Services::SetBackend(std::move(backend));
    Services::SetPlatformSignIn(std::move(signIn));
    Services::SetSecureClock(std::make_unique<BackendClock>(transport));
    return out;
}

}  // namespace engine
