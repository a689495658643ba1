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
#include "support/ChildExit.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSignSuffix = "zqtest-full-disk";
// Real time: the client is another program.
constexpr std::chrono::seconds kPatience{90};

// Everything a child writes to its output, read on a thread so the pipe never
// fills.
class OutputReader {
public:
    explicit OutputReader(int fd) : fd_(fd), thread_([this] { read(); }) {}
    ~OutputReader() {
        if (thread_.joinable())
            thread_.join();
        ::close(fd_);
    }
    // Once the child has ended.
    std::string text() {
        if (thread_.joinable())
            thread_.join();
        return text_;
    }

private:
    void read() {
        char buffer[4096];
        for (;;) {
            ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                return;
            text_.append(buffer, static_cast<size_t>(got));
        }
    }

    int fd_;
    std::string text_;
    std::thread thread_;
};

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
    // What the test programs tell the leak checker (support/LeakCheckerHooks):
    // fontconfig's patterns read as lost at exit.
    const auto suppressions = folder.path() / "leaks.supp";
    zqtest::writeFile(suppressions, "leak:libfontconfig.so\n");
    const std::string leakOptions = "suppressions=" + suppressions.string() + ":print_suppressions=0";
    const std::string forum = "com.nuvex.zequa://?tname=" + base::Url::percentEncode(peer::SampleForum::kForumName);

    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        // Past the limit a write fails with EFBIG instead of killing the
        // process: every file the client writes stays empty.
        ::signal(SIGXFSZ, SIG_IGN);
        ::setenv("LSAN_OPTIONS", leakOptions.c_str(), 1);
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::execl(ZQ_CLIENT_PROGRAM, "zequa", "--home", home.c_str(), "--settings", settings.c_str(), "--open-url",
                forum.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(output[1]);
    OutputReader reader(output[0]);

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
    std::string said = reader.text();
    ASSERT_TRUE(status) << "the client did not end on SIGTERM:\n" << said;
    EXPECT_TRUE(synced) << said;
    EXPECT_TRUE(paged) << said;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status << ":\n" << said;
    for (const char* fault : {"unexpected failure", "AddressSanitizer", "runtime error", "LeakSanitizer"})
        EXPECT_EQ(said.find(fault), std::string::npos) << fault << ":\n" << said;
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
