#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using base::AppHome;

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
