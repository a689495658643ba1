// zequa-peer: the sandbox server as a process, for the run command.

#include "peer/BubbleCommands.h"
#include "peer/AccountCommands.h"
#include "peer/CommandLine.h"
#include "peer/EmoticonCommands.h"
#include "peer/ForumApi.h"
#include "peer/ManagerCommands.h"
#include "peer/UserMuteCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/SampleInterestTags.h"
#include "peer/ShareCommands.h"
#include "peer/StoreCommands.h"
#include "peer/Server.h"
#include "peer/TailCommands.h"
#include "peer/im/ImSamples.h"
#include "peer/im/ImService.h"
#include "peer/passport/PassportService.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace {

// A secret of the JSON settings file ("signSuffix", the passport's keys,
// "shareKey"),
// kept off the command line; empty when the file does not name it.
std::string readSetting(const char* path, const char* key) {
    auto bytes = base::FileManager::readFile(path);
    if (!bytes.ok())
        return {};
    const auto& data = bytes.value();
    auto settings = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    auto dictionary = settings.dictionary();
    return dictionary ? dictionary->get(key).stringOr() : std::string();
}

std::string readFixtureText(const std::string& folder, const char* name) {
    auto bytes = base::FileManager::readFile(folder + "/" + name);
    return bytes.ok() ? std::string(bytes.value().begin(), bytes.value().end()) : std::string();
}

} // namespace

int main(int argc, char** argv) {
    auto line = peer::CommandLine::parse(std::span<const char* const>(argv, static_cast<size_t>(argc)));
    if (!line) {
        std::fprintf(stderr, "zequa-peer: %s\n%s", line.error().localizedDescription().c_str(),
                     peer::CommandLine::usage());
        return 2;
    }
    if (line.value().showHelp) {
        std::fputs(peer::CommandLine::usage(), stdout);
        return 0;
    }
    peer::Options options;
    options.port = line.value().port;
    options.fixtureFolder = line.value().fixtureFolder.value_or(peer::ForumApi::bundledFixtureFolder());
    std::string signSuffix;
    peer::PassportService::Options passport;
    if (const auto& settings = line.value().settingsFile; !settings.empty()) {
        const char* path = settings.c_str();
        signSuffix = readSetting(path, "signSuffix");
        passport = {readSetting(path, "passportAppKey"), readSetting(path, "passportDeviceIdKey"),
                    readSetting(path, "passportPackageSign"), readSetting(path, "passportVoiceKey"),
                    readSetting(path, "passportSmsNumber")};
        if (signSuffix.empty()) {
            std::fprintf(stderr, "zequa-peer: no signSuffix in %s\n", path);
            return 1;
        }
    }

    // Block the stop signals before the io thread starts so that only
    // sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    peer::Server server;
    server.route("/peer/ping", [](const peer::Request&) { return peer::Response::text("pong"); });
    peer::ForumApi::install(server, signSuffix);
    auto media = peer::MediaUploads::install(server, signSuffix);
    // The forum the running client opens: generated sample content ahead of
    // the fixtures of the forum's paths.
    auto pictures = peer::PictureHost::install(server);
    auto forum = peer::SampleForum::install(server, signSuffix, *pictures, *media);
    peer::SampleInterestTags::install(server, signSuffix, *pictures);
    peer::ManagerCommands::install(server, signSuffix, forum->rights(),
                                   {{peer::SampleForum::kForumId, peer::SampleForum::banReasons()}});
    peer::UserMuteCommands::install(server, signSuffix);
    peer::StoreCommands::install(server, signSuffix);
    peer::TailCommands::install(server, signSuffix);
    peer::BubbleCommands::install(server, signSuffix, *pictures);
    peer::EmoticonCommands::install(server, signSuffix);
    auto passportService = peer::PassportService::install(server, passport, options.fixtureFolder);
    auto accounts = peer::AccountCommands::install(server, signSuffix);
    // Shares from other applications carry a check made with the
    // deployment's share key; without one the share command stays off.
    if (auto shareKey = readSetting(line.value().settingsFile.c_str(), "shareKey"); !shareKey.empty()) {
        peer::ShareCommands::install(server, signSuffix, std::move(shareKey),
                                     [](const std::string& forum) { return forum == peer::SampleForum::kForumName; });
    }
    // The IM side needs the deployment's salt; without one it stays off.
    std::shared_ptr<peer::ImService> im;
    if (auto salt = peer::ImService::saltFromHex(
            readSetting(line.value().settingsFile.c_str(), peer::ImService::kSaltSettingKey))) {
        peer::ImService::Options imOptions;
        imOptions.privateKeyPem = readFixtureText(options.fixtureFolder, peer::ImService::kPrivateKeyFixture);
        imOptions.salt = *salt;
        imOptions.signSuffix = signSuffix;
        imOptions.accountOfTicket = [passportService, accounts](const std::string& ticket) {
            auto uid = passportService->uidOfTicket(ticket);
            return uid ? uid : accounts->accountOfTicket(ticket);
        };
        im = peer::ImService::install(server, std::move(imOptions));
        if (!im)
            std::fprintf(stderr, "zequa-peer: the IM service's key does not read; IM is off\n");
        else
            peer::ImSamples::addPictures(*pictures);
    }
    if (auto started = server.start(options); !started.ok()) {
        std::fprintf(stderr, "zequa-peer: %s\n", started.error().localizedDescription().c_str());
        return 1;
    }
    std::printf("zequa-peer listening on %s\n", server.baseUrl().c_str());
    std::fflush(stdout);

    // The sample users write on the peer's clock, which runs from the
    // samples' start with the sandbox, so a person sees them chat.
    std::atomic<bool> stopping{false};
    std::thread clock;
    if (im) {
        clock = std::thread([&stopping, im] {
            const auto started = std::chrono::steady_clock::now();
            while (!stopping) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                const auto ran =
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
                im->setNow(peer::ImSamples::kClockStart + ran.count());
            }
        });
    }

    int received = 0;
    sigwait(&stopSignals, &received);
    stopping = true;
    if (clock.joinable())
        clock.join();
    server.stop();
    return 0;
}
