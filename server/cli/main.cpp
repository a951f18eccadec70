// legion-server: serves the backend over HTTP, or runs an admin command on its database directly.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "server/core/BackendCore.h"
#include "server/core/Crypto.h"
#include "server/core/Names.h"
#include "server/core/PracticeOpponents.h"
#include "server/http/HttpServer.h"
#include "server/storage/Storage.h"

namespace {

using namespace legion::server;

// Turns command-line arguments into either a running HTTP server or a single admin action on the
// database, and the outcome into an exit code of 0 or 1. With no subcommand, main hands its
// options to Serve, which opens the storage, stores the given title data, builds the core and the
// server, listens, and then sleeps until a stop signal. With a subcommand, main opens the same
// storage itself and runs the matching branch. Helpers print their own error to stderr and report
// failure by return value, while a StorageError is caught and printed where the storage calls are
// made.
bool SplitPair(const std::string& kv, std::string& k, std::string& v) {
    size_t eq = kv.find('=');
    // The first '=' splits, so a value may hold more of them: "a=b=c" gives key "a" and value
    // "b=c". "a=" gives an empty value, while "=b" has no key and is refused.
    if (eq == std::string::npos || eq == 0) return false;
    k = kv.substr(0, eq);
    v = kv.substr(eq + 1);
    return true;
}

// host and port are meaningful only when this returns true, since host is already written when the
// port turns out bad.
bool SplitHostPort(const std::string& s, std::string& host, uint16_t& port) {
    // The last colon splits, so a host with colons of its own stays whole: "[::1]:8470" gives
    // "[::1]" and 8470.
    size_t colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = s.substr(0, colon);
    // std::stoi throws when there are no digits, as in "host:", and when the number does not fit
    // an int. Both become a plain false.
    try {
        int p = std::stoi(s.substr(colon + 1));
        // The range is checked while the number is still an int; cast first, 65536 would wrap to 0
        // and pass as "any free port".
        if (p < 0 || p > 65535) return false;
        port = uint16_t(p);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Returns null after printing the reason, so callers only have to exit with 1.
std::shared_ptr<Storage> Open(const std::string& url) {
    std::string error;
    std::shared_ptr<Storage> s = OpenStorage(url, &error);
    if (!s) std::cerr << "legion-server: cannot open the database: " << error << "\n";
    return s;
}

// Entries are stored one by one as they are checked: with "a=1" followed by "b", a is already
// stored when b makes this return false.
bool SetTitles(Storage& s, const std::vector<std::string>& pairs) {
    for (const auto& kv : pairs) {
        std::string k, v;
        if (!SplitPair(kv, k, v)) {
            std::cerr << "legion-server: title data must be KEY=VALUE: " << kv << "\n";
            return false;
        }
        s.SetTitleData(k, v);
    }
    return true;
}

// Unix time in milliseconds from the system clock, the same scale as BackendCore's default clock,
// so times written by admin commands compare with those of the server.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The one way gifts enter a player's inventory: no HTTP route grants goods.
int AddGift(Storage& s, const std::string& player, const std::string& item, int uses,
            const std::string& catalog) {
    if (!IsValidDataKey(item) || item.find('_') == std::string::npos) {
        std::cerr << "legion-server: gift items are KIND_AMOUNT, e.g. Ruby_50; got " << item << "\n";
        return 1;
    }
    // Asked separately so that a mistyped player id gets its own message instead of the general
    // one below.
    if (!s.PlayerExists(player)) {
        std::cerr << "legion-server: no player " << player << "\n";
        return 1;
    }
    // Each gift gets a fresh random instance id, so two equal gifts to one player stay distinct; a
    // claim names the gift by this id. The braces fill Gift by position.
    Gift g{item, RandomHex(8), catalog, uses};
    if (!s.AddGift(player, g, NowMs())) {
        std::cerr << "legion-server: the gift could not be stored\n";
        return 1;
    }
    std::cout << "gift " << g.instanceId << " " << item << " x" << uses << " for " << player << "\n";
    return 0;
}

int Serve(const std::string& listen, const std::string& db, const std::vector<std::string>& titles,
          const std::string& titleId, bool allowCustomId, const std::vector<std::string>& faults,
          int threads) {
    std::string host;
    uint16_t port = 0;
    if (!SplitHostPort(listen, host, port)) {
        std::cerr << "legion-server: --listen wants HOST:PORT, got " << listen << "\n";
        return 1;
    }
    auto storage = Open(db);
    if (!storage) return 1;
    try {
        if (!SetTitles(*storage, titles)) return 1;
    } catch (const StorageError& e) {
        std::cerr << "legion-server: " << e.what() << "\n";
        return 1;
    }
    CoreOptions options;
    options.titleId = titleId;
    options.allowCustomId = allowCustomId;
    auto core = std::make_shared<BackendCore>(storage, options);

    // Block the stop signals before any thread starts, so that only the wait below receives them.
    sigset_t stopSignals;
    // sigwait needs these signals blocked. Left unblocked, their default action would end the
    // process and server.Stop() would not run.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    HttpServerOptions httpOptions;
    httpOptions.workerThreads = threads;
    HttpServer server(core, httpOptions);
    // Faults are parsed before Listen, so a malformed one ends the run before the port is opened.
    for (const auto& f : faults) {
        if (!server.faults().Parse(f)) {
            std::cerr << "legion-server: --fault wants ROUTE=delay:MS|fail:STATUS|drop|lose, got " << f
                      << "\n";
            return 1;
        }
    }
    std::string error;
    if (!server.Listen(host, port, &error)) {
        std::cerr << "legion-server: " << error << "\n";
        return 1;
    }
    // Prints the port the server reports rather than the one asked for, because port 0 lets the
    // system choose.
    std::printf("legion-server: listening on %s:%u\n", host.c_str(), unsigned(server.port()));
    // stdout is usually fully buffered when it is a pipe or file; without the flush, a script
    // waiting for this line would not see it while the server runs.
    std::fflush(stdout);
    int sig = 0;
    // The main thread sleeps here for the server's whole life and goes on to Stop once SIGINT or
    // SIGTERM arrives.
    sigwait(&stopSignals, &sig);
    server.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"legion-server: the legion backend (accounts, sessions, player data, leaderboards)"};
    // Zero subcommands means serve; two admin commands in one run are refused.
    app.require_subcommand(0, 1);
    app.fallthrough();  // --db may stand before or after an admin command

    std::string listen = "127.0.0.1:8470";
    std::string db = "sqlite:legion-server.db";
    std::vector<std::string> titles, faults;
    std::string titleId = "legion";
    bool allowCustomId = false;
    int threads = 8;
    app.add_option("--listen", listen, "HOST:PORT to serve on (port 0: any free port)");
    app.add_option("--db", db, "sqlite:FILE or postgresql://...")->capture_default_str();
    app.add_option("--title", titles, "title data KEY=VALUE to store before serving (repeatable)");
    app.add_option("--title-id", titleId, "the title id logins must name")->capture_default_str();
    app.add_flag("--allow-custom-id", allowCustomId, "development only: accept logins with a custom id");
    app.add_option("--fault", faults, "test hook: ROUTE=delay:MS|fail:STATUS|drop|lose (repeatable)");
    app.add_option("--threads", threads, "worker threads for the calls")->check(CLI::Range(1, 256));

    // Admin commands open the database directly; none of them goes through HTTP.
    auto* titleSet = app.add_subcommand("title-set", "store title data entries");
    std::vector<std::string> setPairs;
    titleSet->add_option("entries", setPairs, "KEY=VALUE")->required();
    auto* titleDelete = app.add_subcommand("title-delete", "remove title data entries");
    std::vector<std::string> deleteKeys;
    titleDelete->add_option("keys", deleteKeys, "KEY")->required();
    auto* titleList = app.add_subcommand("title-list", "print the title data as KEY=VALUE lines");
    auto* purge = app.add_subcommand("purge", "remove expired sessions, auth codes and failure counts");
    auto* gift = app.add_subcommand("gift", "player gifts");
    auto* giftAdd = gift->add_subcommand("add", "put a gift into a player's inventory");
    // A bare "gift" is a parse error, so the code below need only test giftAdd.
    gift->require_subcommand(1);
    auto* seed = app.add_subcommand("seed", "add authored players");
    auto* seedPractice =
        seed->add_subcommand("practice", "the twenty practice opponents of the first PvP tiers");
    seed->require_subcommand(1);
    std::string giftPlayer, giftItem, giftCatalog = "Gifts";
    int giftUses = 1;
    giftAdd->add_option("--player", giftPlayer, "the player id")->required();
    giftAdd->add_option("--item", giftItem, "KIND_AMOUNT: Diamond, Ruby, Chest or Steel, e.g. Ruby_50")
        ->required();
    giftAdd->add_option("--uses", giftUses, "how many times it can be claimed")->check(CLI::Range(1, 1000));
    giftAdd->add_option("--catalog", giftCatalog, "catalog version")->capture_default_str();

    // The macro returns from main on --help or a parse error, before any database is opened.
    CLI11_PARSE(app, argc, argv);

    // --listen, --title, --fault and the other serving options take effect only here; an admin
    // command uses just --db of them.
    if (app.get_subcommands().empty())
        return Serve(listen, db, titles, titleId, allowCustomId, faults, threads);

    auto storage = Open(db);
    if (!storage) return 1;
    try {
        if (titleSet->parsed()) return SetTitles(*storage, setPairs) ? 0 : 1;
        if (titleDelete->parsed()) {
            // A missing key does not stop the loop: deleting a, b and c when b is absent still
            // removes a and c, then exits with 1.
            int missing = 0;
            for (const auto& k : deleteKeys) {
                if (!storage->DeleteTitleData(k)) {
                    std::cerr << "legion-server: no title data entry " << k << "\n";
                    ++missing;
                }
            }
            return missing ? 1 : 0;
        }
        if (titleList->parsed()) {
            for (const auto& [k, v] : storage->TitleData()) std::cout << k << "=" << v << "\n";
            return 0;
        }
        if (giftAdd->parsed()) return AddGift(*storage, giftPlayer, giftItem, giftUses, giftCatalog);
        if (seedPractice->parsed()) {
            std::cout << "added " << SeedPracticeOpponents(*storage, NowMs()) << " practice opponents\n";
            return 0;
        }
        if (purge->parsed()) {
            // Serve changes only the title id and the custom id switch, so these defaults are also
            // the limits the server runs with. If session or failureWindowMs become configurable
            // there, purge must get the same values.
            CoreOptions defaults;
            int n = storage->PurgeExpired(NowMs(), defaults.session, defaults.failureWindowMs);
            std::cout << "purged " << n << " rows\n";
            return 0;
        }
    } catch (const StorageError& e) {
        std::cerr << "legion-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
