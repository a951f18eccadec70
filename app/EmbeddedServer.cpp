// EmbeddedServer: storage, core and HTTP server of legion-server, inside the game process.
#include "app/EmbeddedServer.h"

#include <chrono>

#include "server/core/BackendCore.h"
#include "server/core/PracticeOpponents.h"
#include "server/http/HttpServer.h"
#include "server/storage/Storage.h"

using namespace legion::server;

// Works in a fixed order: open the SQLite file, write the version and practice opponents into it,
// then build the core on that storage and the HTTP server on the core. Nothing listens until the
// data is in place, and each handled failure returns null.
std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const std::string& dataDir, std::string* error) {
    std::shared_ptr<Storage> storage = OpenStorage("sqlite:" + dataDir + "/server.db", error);
    if (!storage) return nullptr;
    try {
        storage->SetTitleData("CurrentVersion", LEGION_VERSION);
        // PvP and the boards have opponents on one machine.
        SeedPracticeOpponents(*storage, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    } catch (const StorageError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    std::unique_ptr<EmbeddedServer> out(new EmbeddedServer());
    HttpServerOptions options;
    options.ioThreads = 1;
    options.workerThreads = 2;
    out->server_ =
        std::make_unique<HttpServer>(std::make_shared<BackendCore>(storage, CoreOptions{}), options);
    // Port 0 makes the system pick a free port, so url() has to ask the server for the number.
    if (!out->server_->Listen("127.0.0.1", 0, error)) return nullptr;
    return out;
}

// Defined here because the header only forward-declares HttpServer, and unique_ptr needs the
// complete type to delete it.
EmbeddedServer::~EmbeddedServer() = default;

std::string EmbeddedServer::url() const {
    return "http://127.0.0.1:" + std::to_string(server_->port());
}
