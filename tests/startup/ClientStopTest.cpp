// The whole client, the program as `zequa` is started, asked to stop
// (SIGTERM) at every 50 ms from 0 to 3 s into a signed-in start while its
// passport page cache syncs against the peer in this process (each page
// answered late, so the sync is busy through the start). Every run must end
// by itself with status 0 and no sanitizer report: a stop while background
// work waits for the main loop, or while the application's objects are
// still alive, must not hang the process or reach freed memory at exit.
//
// The 61 instants all run, a few clients at a time. Each client is a real
// process: the instant of its stop is real time after its start, and real
// time bounds only a hang (a client that does not end is killed, and fails).
// The client's stop signals are held from its fork on, so an early one waits
// for the client to take it.
#include "app/account/ZQCAccountSettings.h"
#include "app/database/UserAccountData.h"
#include "app/database/ZQCDBService.h"
#include "app/shell/ZQCStartup.h"
#include "paqi/common/PAQIUtils.h"
#include "peer/AccountCommands.h"
#include "peer/ForumApi.h"
#include "peer/ManagerCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/Server.h"
#include "peer/passport/PassportService.h"
#include "platform/base/AppHome.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "startup/ClientRun.h"
#include "support/ChildExit.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kStopSignSuffix = "zqtest-stop";
constexpr const char* kUid = "3047";
constexpr int kInstants = 61;
constexpr std::chrono::milliseconds kStep{50};
constexpr int kClientsAtOnce = 6;
// The cache's pages, each answered this late: the sync stays busy for
// about 3 s after it starts.
constexpr int kPages = 20;
constexpr std::chrono::milliseconds kPageDelay{150};
// Real time bounds a hang only.
constexpr std::chrono::seconds kHangBound{30};

// Signs `kUid` in with `ticket` in the home at `root`, as a login does, in a
// child process that opens the home as the program does; then reads it back
// as the next start would. Returns the child's wait status.
int prepareSignedInHome(const fs::path& root, const std::string& ticket) {
    const pid_t pid = ::fork();
    if (pid != 0) {
        int status = -1;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
        return status;
    }
    auto fail = [](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    };
    ::umask(077);
    base::RunLoop::setMainThread();
    auto home = base::AppHome::open(root);
    if (!home)
        fail("the home does not open");
    base::AppHome::setCurrent(home.value());
    base::UserDefaults::openStandard((home.value()->library() / "Preferences").string());
    ZQCStartup::start(base::Value(base::Dictionary::create({{"signSuffix", kStopSignSuffix}})));
    auto account = std::make_shared<UserAccountData>();
    account->uID = kUid;
    account->uName = "stop-test";
    account->NXUSS = ticket;
    account->pToken = "P-" + ticket;
    if (!ZQCAccountSettings::sharedSettings()->addUserLogin(account) || !ZQCDBService::sharedInstance()->sync() ||
        !base::UserDefaults::standard().synchronize())
        fail("the login was not stored");
    ZQCAccountSettings::resetForTesting();
    ZQCDBService::resetForTesting();
    const auto settings = ZQCAccountSettings::sharedSettings();
    if (settings->getUserUID() != kUid || settings->getUserNXUSS() != ticket)
        fail("the stored login does not read back");
    std::_Exit(0);
}

// The stop signals, held on the calling thread while it lives: a child
// forked meanwhile holds them from its start, as the client holds them once
// it runs. One that came while the loader still works would end any
// program before its first instruction.
class HeldStopSignals {
public:
    HeldStopSignals() {
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stops, &previous_);
    }
    ~HeldStopSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

private:
    sigset_t previous_;
};

struct Outcome {
    int instant = 0;
    std::optional<int> status;
    std::string output;
};

TEST(ClientStop, AStopAtAnyInstantOfASignedInStartEndsCleanly) {
    peer::Server server;
    peer::ForumApi::install(server, kStopSignSuffix);
    auto media = peer::MediaUploads::install(server, kStopSignSuffix);
    auto pictures = peer::PictureHost::install(server);
    auto sample = peer::SampleForum::install(server, kStopSignSuffix, *pictures, *media);
    peer::ManagerCommands::install(server, kStopSignSuffix, sample->rights());
    peer::AccountCommands::install(server, kStopSignSuffix);
    auto passport = peer::PassportService::install(server, {"stop-app-key", "stop-device-key", "1", "voice", ""},
                                                   peer::ForumApi::bundledFixtureFolder());
    peer::PassportAccount account;
    account.uid = kUid;
    account.uname = "stop-test";
    passport->addAccount(account);
    const std::string ticket = passport->issueTicket(kUid);

    zqtest::TempFolder folder;
    // Signed in before the peer's threads start: the child forks a process
    // that runs nothing else.
    const auto signedIn = folder.path() / "signed-in";
    const int prepared = prepareSignedInHome(signedIn, ticket);
    ASSERT_TRUE(WIFEXITED(prepared) && WEXITSTATUS(prepared) == 0) << "wait status " << prepared;
    ASSERT_TRUE(server.start(peer::Options{}).ok());

    const std::string base = server.baseUrl();
    auto modules = base::Array::create();
    std::vector<std::string> pagePaths;
    for (int page = 0; page < kPages; ++page) {
        const std::string path = "/pages/stop-" + std::to_string(page) + ".html";
        const std::string html = "<html><body>page " + std::to_string(page) + "</body></html>";
        const auto id = PAQIUtils::moduleIdForURL(base + path);
        ASSERT_TRUE(id);
        modules->add(passport->addPageModule(*id, path, html, 1));
        // One late answer for each run's sync, and some to spare.
        for (int run = 0; run < 2 * kInstants; ++run) {
            peer::Response answer = peer::Response::text(html);
            answer.headers.set("Content-Type", "text/html; charset=utf-8");
            server.script(path, peer::ScriptedReply::delayed(kPageDelay, std::move(answer)));
        }
        pagePaths.push_back(path);
    }
    passport->setConfiguration(
        base::Json::write(base::Value(base::Dictionary::create(
                              {{"cache", base::Dictionary::create({{"enabled", true}, {"modules", modules}})}})))
            .value_or("{}"));

    const auto settings = folder.path() / "settings.json";
    zqtest::writeFile(settings, "{\"forumServer\": \"" + base + "\", \"passportServer\": \"" + base +
                                    "\", \"imServer\": \"" + server.webSocketUrl() + "\", \"signSuffix\": \"" +
                                    kStopSignSuffix + "\", \"cookieDomain\": \"127.0.0.1\"}");
    const std::vector<std::pair<std::string, std::string>> environment{
        {"LSAN_OPTIONS", zqtest::clientLeakCheckerOptions(folder.path())}};

    std::vector<Outcome> outcomes(kInstants);
    std::atomic<int> next = 0;
    auto runClients = [&] {
        for (int index = next++; index < kInstants; index = next++) {
            Outcome& outcome = outcomes[static_cast<size_t>(index)];
            outcome.instant = static_cast<int>(index * kStep.count());
            const auto home = folder.path() / ("run-" + std::to_string(index));
            std::error_code copied;
            fs::copy(signedIn, home, fs::copy_options::recursive, copied);
            if (copied) {
                outcome.output = "the signed-in home was not copied: " + copied.message();
                continue;
            }
            const auto started = std::chrono::steady_clock::now();
            zqtest::ClientRun client;
            {
                HeldStopSignals held;
                client = zqtest::startClient({"--home", home.string(), "--settings", settings.string(), "--headless"},
                                             environment);
            }
            if (client.pid <= 0) {
                outcome.output = "the client did not start";
                continue;
            }
            // The instant under test, in the client's real time.
            std::this_thread::sleep_until(started + index * kStep);
            ::kill(client.pid, SIGTERM);
            outcome.status = zqtest::waitForChildExit(client.pid, kHangBound);
            outcome.output = client.output->text();
        }
    };
    std::vector<std::thread> runners;
    for (int runner = 0; runner < kClientsAtOnce; ++runner)
        runners.emplace_back(runClients);
    for (auto& runner : runners)
        runner.join();

    for (const auto& outcome : outcomes) {
        SCOPED_TRACE("stopped " + std::to_string(outcome.instant) + " ms into the start");
        if (!outcome.status) {
            ADD_FAILURE() << "the client did not end:\n" << outcome.output;
            continue;
        }
        EXPECT_TRUE(WIFEXITED(*outcome.status) && WEXITSTATUS(*outcome.status) == 0)
            << "wait status " << *outcome.status << ":\n"
            << outcome.output;
        EXPECT_TRUE(zqtest::faultMarksIn(outcome.output).empty()) << outcome.output;
    }
    // The runs were what they claim: signed in (the settings sync carries
    // the ticket) and syncing the page cache.
    bool withTicket = false;
    for (const auto& request : server.requestsTo("/c/s/sync")) {
        for (const auto& [name, value] : request.formValues)
            withTicket = withTicket || (name == "NXUSS" && value == ticket);
    }
    EXPECT_TRUE(withTicket) << "no start was signed in";
    size_t pagesFetched = 0;
    for (const auto& path : pagePaths)
        pagesFetched += server.requestsTo(path).size();
    EXPECT_GT(pagesFetched, 0u) << "no start synced the page cache";
}

} // namespace
