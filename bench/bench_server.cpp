// Benchmark: backend load: N loopback clients saving, submitting and reading ladders against a server
// of each storage engine (SQLite in this process; PostgreSQL behind two legion-server processes).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/api/Api.h"
#include "server/core/BackendCore.h"
#include "server/http/BlockingClient.h"
#include "server/http/HttpServer.h"
#include "server/http/ServerProcess.h"
#include "server/storage/ThrowawayCluster.h"

namespace {

using namespace legion;
using namespace legion::server;
using Clock = std::chrono::steady_clock;

// Measures request rate and latency of the backend under many clients at once. main reads the
// flags, brings up a server for each chosen storage engine and passes its ports to Load. Load runs
// one thread per client through RunClient, opens the measured window once the sign-ins are over,
// joins the threads and lets Report merge their figures. The threads share the logins and results
// vectors without a lock: a client writes its own entries, and reads a neighbour's login only
// after the go flag is set.
struct Options {
    int clients = 32;
    int seconds = 10;
    std::string engines = "sqlite,postgresql";
};

// An after-stage save: a record of about 40 KB as one JSON object.
std::string Record(int client, int round) {
    // The list travels as text inside a JSON string, so its quotes are written with a backslash.
    // The number in a piece is the text's length so far: 0, then 19, then 39. The last piece may
    // pass 40 * 1024 by a few characters.
    std::string heroes;
    while (heroes.size() < 40 * 1024) heroes += "{\\\"heroKeyNum\\\":" + std::to_string(heroes.size()) + "},";
    return "{\"userName\":\"bench" + std::to_string(client) + "\",\"round\":" + std::to_string(round) +
           ",\"curHeroStruct\":\"[" + heroes + "]\"}";
}

// Filled by one client thread without a lock; Load reads it only after joining the threads.
struct ClientResult {
    std::vector<double> ms;
    int errors = 0;
};

// The measured loop starts once every client has signed in (password hashes are not measured).
struct StartLine {
    // Counts finished sign-in attempts, failed ones included, since Load waits for it to reach the
    // number of clients.
    std::atomic<int> signedIn{0};
    std::atomic<bool> go{false};
    Clock::time_point deadline;  // written before go is set
};

// One client: signs in once, then loops the five calls until the deadline.
void RunClient(int index, int clients, const std::vector<uint16_t>& ports, StartLine& line,
               std::vector<api::LoginReply>& logins, ClientResult& out) {
    // Clients take the ports in turn: with two servers, client 5 gets ports[5 % 2], the second.
    BlockingClient client("127.0.0.1", ports[size_t(index) % ports.size()]);
    std::string name = "bench" + std::to_string(index);
    // Signing in takes two calls: the first returns an auth code, the second trades it for the
    // session ticket and player id.
    ClientReply r = client.Post(api::kSignIn, api::Encode(api::SignInRequest{name, "bench-password", true}));
    api::SignInReply code;
    api::LoginReply& login = logins[size_t(index)];
    bool ok = r.status == 200 && api::Decode(r.body, code);
    if (ok) {
        r = client.Post(api::kLoginWithAuthCode,
                        api::Encode(api::LoginWithAuthCodeRequest{"legion", code.authCode, true}));
        ok = r.status == 200 && api::Decode(r.body, login);
    }
    // Raised on failure too, or Load would wait forever. It comes after the login entry is
    // written, so the entries are final by the time go is set.
    ++line.signedIn;
    if (!ok) {
        ++out.errors;
        return;
    }
    while (!line.go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string& t = login.sessionTicket;
    // Each save sends the version returned by the last one; if a reply does not decode, the old
    // version is sent again.
    int64_t version = 0;
    // The deadline is checked between rounds only, so a round that has begun still makes all five
    // calls.
    for (int round = 0; Clock::now() < line.deadline; ++round) {
        // Times the post alone: the body is built before the clock starts. A failed request adds
        // both a latency sample and an error.
        auto timed = [&](std::string_view route, const std::string& body) {
            auto start = Clock::now();
            ClientReply reply = client.Post(route, body, t);
            out.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (reply.status != 200) ++out.errors;
            return reply;
        };
        api::UpdateUserDataRequest save{{{"general_savedata", Record(index, round)}}, "Public", version};
        api::UpdateUserDataReply saved;
        if (api::Decode(timed(api::kUpdateUserData, api::Encode(save)).body, saved))
            version = saved.dataVersion;
        timed(api::kUpdateStatistics, api::Encode(api::UpdateStatisticsRequest{{{"Single_Publish", round}}}));
        timed(api::kGetLeaderboardAround,
              api::Encode(api::GetLeaderboardAroundRequest{"Single_Publish", "", 10}));
        timed(api::kGetLeaderboard, api::Encode(api::GetLeaderboardRequest{"Single_Publish", 0, 10}));
        // Reads the next client's record, wrapping at the end: of 32 clients, 31 reads that of 0.
        // With two servers the neighbour usually saves through the other process.
        const std::string& other = logins[size_t((index + 1) % clients)].playerId;
        timed(api::kGetUserData, api::Encode(api::GetUserDataRequest{other, {"general_savedata"}}));
    }
}

void Report(const std::string& engine, const Options& o, std::vector<ClientResult>& results, double seconds) {
    std::vector<double> all;
    int errors = 0;
    for (auto& r : results) {
        all.insert(all.end(), r.ms.begin(), r.ms.end());
        errors += r.errors;
    }
    std::sort(all.begin(), all.end());
    // Picks by rank from the sorted samples: of 200, p50 takes index 100 and p99 index 198. No
    // samples give 0.
    auto pct = [&](double p) {
        return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * all.size()))];
    };
    std::printf("server_load engine=%s clients=%d seconds=%.1f rps=%.0f p50_ms=%.2f p99_ms=%.2f errors=%d\n",
                engine.c_str(), o.clients, seconds, double(all.size()) / seconds, pct(0.50), pct(0.99),
                errors);
    std::fflush(stdout);
}

void Load(const std::string& engine, const Options& o, const std::vector<uint16_t>& ports) {
    // Both vectors get their full size before any thread starts, because the threads keep
    // references to their elements.
    std::vector<api::LoginReply> logins(size_t(o.clients));
    std::vector<ClientResult> results(size_t(o.clients));
    StartLine line;
    std::vector<std::thread> threads;
    for (int i = 0; i < o.clients; ++i) {
        threads.emplace_back([&, i] { RunClient(i, o.clients, ports, line, logins, results[size_t(i)]); });
    }
    while (line.signedIn.load() < o.clients) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto start = Clock::now();
    // Set before go: a client reads the deadline only after seeing go true, which makes this plain
    // field visible to it.
    line.deadline = start + std::chrono::seconds(o.seconds);
    line.go = true;
    for (auto& t : threads) t.join();
    // Uses the time really elapsed, as the last rounds run past the deadline.
    Report(engine, o, results, std::chrono::duration<double>(Clock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value it takes. A flag at the end of the line yields an empty string,
        // which atoi turns into 0 and the clamp below into 1.
        auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--clients")
            o.clients = std::atoi(value().c_str());
        else if (a == "--seconds")
            o.seconds = std::atoi(value().c_str());
        else if (a == "--engines")
            o.engines = value();
        else if (a.rfind("--benchmark", 0) == 0)
            continue;  // the bench runner's flags
        else {
            std::fprintf(
                stderr,
                "usage: bench_server [--clients N<=64] [--seconds S<=60] [--engines sqlite,postgresql]\n");
            return 2;
        }
    }
    o.clients = std::clamp(o.clients, 1, 64);
    o.seconds = std::clamp(o.seconds, 1, 60);

    if (o.engines.find("sqlite") != std::string::npos) {
        char tmpl[] = "/tmp/legion-bench-server-XXXXXX";
        std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        std::string error;
        std::shared_ptr<Storage> storage = OpenStorage("sqlite:" + dir + "/bench.db", &error);
        if (!storage) {
            std::fprintf(stderr, "bench_server: %s\n", error.c_str());
            return 1;
        }
        CoreOptions options;
        // Sign-in lies outside the measured window, so a cheap hash only shortens the wait before
        // it.
        options.hashCost = PasswordHasher::Cost::Minimal;
        {
            HttpServer server(std::make_shared<BackendCore>(storage, options));
            // Port 0 lets the system choose a free port, which port() then reports.
            if (!server.Listen("127.0.0.1", 0, &error)) {
                std::fprintf(stderr, "bench_server: %s\n", error.c_str());
                return 1;
            }
            Load("sqlite", o, {server.port()});
        }
        storage.reset();
        std::filesystem::remove_all(dir);
    }
    if (o.engines.find("postgresql") != std::string::npos) {
        std::string error;
        auto cluster = ThrowawayCluster::Start(&error);
        if (!cluster) {
            std::fprintf(stderr, "bench_server: PostgreSQL: %s\n", error.c_str());
            return 1;
        }
        std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--db", cluster->url()};
        // Both processes use the cluster's one database. Being declared after the cluster, they
        // are destroyed before it.
        ServerProcess a(LEGION_SERVER_BIN, args), b(LEGION_SERVER_BIN, args);
        if (!a.port() || !b.port()) {
            std::fprintf(stderr, "bench_server: a legion-server process did not start\n");
            return 1;
        }
        Load("postgresql", o, {a.port(), b.port()});
    }
    return 0;
}
