// The whole client, the program as `zequa` is started, on a disk that takes
// no more bytes: a child process with a file size limit of 0 (SIGXFSZ
// ignored, so a write fails as it does on a full disk) against the peer in
// this process. It must start, work (ask for the settings and open the
// forum page), save nothing, say so, and end cleanly on SIGTERM.
#include "peer/ForumApi.h"
#include "peer/ManagerCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/Server.h"
#include "platform/base/FileManager.h"
#include "platform/base/Url.h"
#include "startup/ClientRun.h"
#include "support/ChildExit.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include <sys/resource.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSignSuffix = "zqtest-full-disk";
// Real time: the client is another program.
constexpr std::chrono::seconds kPatience{90};

TEST(FullDiskRun, TheClientStartsWorksSavesNothingSaysSoAndEndsCleanly) {
    peer::Server server;
    peer::ForumApi::install(server, kSignSuffix);
    auto media = peer::MediaUploads::install(server, kSignSuffix);
    auto pictures = peer::PictureHost::install(server);
    auto sample = peer::SampleForum::install(server, kSignSuffix, *pictures, *media);
    peer::ManagerCommands::install(server, kSignSuffix, sample->rights());
    ASSERT_TRUE(server.start(peer::Options{}).ok());

    zqtest::TempFolder folder;
    const auto settings = folder.path() / "settings.json";
    const std::string base = server.baseUrl();
    zqtest::writeFile(settings, "{\"forumServer\": \"" + base + "\", \"passportServer\": \"" + base +
                                    "\", \"signSuffix\": \"" + kSignSuffix + "\", \"cookieDomain\": \"127.0.0.1\"}");
    const auto home = folder.path() / "home";
    const std::string leakOptions = zqtest::clientLeakCheckerOptions(folder.path());
    const std::string forum = "com.nuvex.zequa://?tname=" + base::Url::percentEncode(peer::SampleForum::kForumName);

    auto client = zqtest::startClient({"--home", home.string(), "--settings", settings.string(), "--open-url", forum},
                                      {{"LSAN_OPTIONS", leakOptions}}, [] {
                                          // Past the limit a write fails with EFBIG instead of killing the
                                          // process: every file the client writes stays empty.
                                          ::signal(SIGXFSZ, SIG_IGN);
                                          rlimit none{0, 0};
                                          ::setrlimit(RLIMIT_FSIZE, &none);
                                      });
    const pid_t pid = client.pid;
    ASSERT_GT(pid, 0);

    // It works: the settings sync goes out and the forum page is asked for.
    // A client that ends meanwhile (an abort) ends the wait.
    std::optional<int> status;
    auto requested = [&](std::string_view path) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!status && std::chrono::steady_clock::now() < until) {
            if (server.waitForRequestsTo(path, 1, std::chrono::seconds(1)))
                return true;
            if (int ended = 0; ::waitpid(pid, &ended, WNOHANG) == pid)
                status = ended;
        }
        return false;
    };
    const bool synced = requested("/c/s/sync");
    const bool paged = requested(peer::SampleForum::kPagePath);
    if (!status) {
        ::kill(pid, SIGTERM);
        status = zqtest::waitForChildExit(pid, kPatience);
    }
    std::string said = client.output->text();
    ASSERT_TRUE(status) << "the client did not end on SIGTERM:\n" << said;
    EXPECT_TRUE(synced) << said;
    EXPECT_TRUE(paged) << said;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status << ":\n" << said;
    EXPECT_TRUE(zqtest::faultMarksIn(said).empty()) << said;
    // It says so: the settings, and what the stores could not write.
    EXPECT_NE(said.find("the settings could not be saved"), std::string::npos) << said;
    EXPECT_NE(said.find("not saved"), std::string::npos) << said;
    // It saved nothing.
    auto entries = base::FileManager::enumerate(home);
    ASSERT_TRUE(entries.ok());
    for (const auto& entry : entries.value()) {
        std::error_code ec;
        if (fs::is_regular_file(fs::symlink_status(entry, ec))) {
            EXPECT_EQ(fs::file_size(entry, ec), 0u) << entry;
        }
    }
}

} // namespace
