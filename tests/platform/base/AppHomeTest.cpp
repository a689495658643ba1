#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using base::AppHome;

TEST(AppHome, DefaultRootIsNeverUnderTheCurrentFolder) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_TRUE(account && account->pw_dir && *account->pw_dir == '/');
    const std::filesystem::path accountRoot = std::filesystem::path(account->pw_dir) / ".local/share/zequa";
    struct Case {
        const char* name;
        const char* dataHome; // null: unset
        const char* home;
        std::filesystem::path root;
    };
    const Case kCases[] = {
        {"data folder", "/data", "/users/a", "/data/zequa"},
        {"relative data folder", "data", "/users/a", "/users/a/.local/share/zequa"},
        {"home", nullptr, "/users/a", "/users/a/.local/share/zequa"},
        {"no HOME", nullptr, nullptr, accountRoot},
        {"empty HOME", "", "", accountRoot},
        {"relative HOME", nullptr, ".", accountRoot},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        zqtest::ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
        zqtest::ScopedEnvironment home("HOME", c.home);
        auto root = AppHome::defaultRoot();
        ASSERT_TRUE(root) << root.error();
        EXPECT_EQ(root.value(), c.root);
    }
}

TEST(AppHome, LockIsHeldByOneOpenAtATime) {
    zqtest::TempFolder folder;
    auto home = AppHome::open(folder.path() / "home").ensureOk();
    auto other = AppHome::open(folder.path() / "other").ensureOk();

    auto held = home->lock();
    ASSERT_TRUE(held) << held.error();
    // Not passed on to programs the process starts.
    EXPECT_NE(::fcntl(held.value()->get(), F_GETFD) & FD_CLOEXEC, 0);
    // A second open of the lock file conflicts, as another process's would.
    auto refused = home->lock();
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().localizedDescription().find(home->root().string()), std::string::npos) << refused.error();
    EXPECT_TRUE(other->lock());

    held.value().reset();
    EXPECT_TRUE(home->lock());
}

TEST(AppHome, TidyLeavesWhatLinksLeadToAlone) {
    zqtest::TempFolder folder;
    auto home = AppHome::open(folder.path() / "home").ensureOk();
    auto outside = folder.path() / "outside";
    auto leftover = outside / ".draft.txt.A1b2C3.zqtmp";
    zqtest::writeFile(leftover, "kept");
    zqtest::writeFile(outside / "shared.txt", "kept");
    ASSERT_EQ(::chmod(outside.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((outside / "shared.txt").c_str(), 0644), 0);
    std::filesystem::create_directory_symlink(outside, home->documents() / "linked");
    std::filesystem::create_symlink(outside / "shared.txt", home->documents() / "shared.txt");

    ASSERT_TRUE(home->tidy());
    EXPECT_TRUE(base::FileManager::exists(leftover));
    EXPECT_EQ(zqtest::permissionsOf(outside), 0755u);
    EXPECT_EQ(zqtest::permissionsOf(outside / "shared.txt"), 0644u);
}

} // namespace
