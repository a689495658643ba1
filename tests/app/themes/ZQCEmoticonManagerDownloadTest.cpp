/*
 * Drives pack downloads, cancellation and removal through the shared manager, with the fixture's
 * server standing behind the pack addresses. Results arrive on two channels: a notification per
 * pack, which watch() collects in seen_, and a manager-wide one that single tests observe with
 * their own lambdas. An observer has to be registered before the work starts, or the first
 * statuses are lost. The tests then run the main loop before they read the final state.
 */
#include "app/chat/EmoticonPackFixture.h"

#include "app/reply/EmoticonTestSupport.h"
#include "app/themes/ZQCEmoticonPackDownloader.h"

#include "platform/base/NotificationCenter.h"

#include <filesystem>
#include <vector>

namespace {

// Downloads and removals of the pack manager against the peer's packs.
class ZQCEmoticonManagerDownloadTest : public zqtest::EmoticonPackFixture {
protected:
    std::string packUrl(const std::string& pid) const { return server_.baseUrl() + "/faces/" + pid + "/pack.zip"; }

    // Notes the statuses the pack's downloader posts.
    void watch(const std::string& pid) {
        // The notification name is derived from the pack id, so seen_ gets this pack's statuses
        // alone. The entries carry no id, which is why a test watches a single pack.
        token_ = base::NotificationCenter::defaultCenter().addObserver(
            ZQCEmoticonPackDownloader::notificationName(pid), nullptr, [this](const base::Notification& note) {
                seen_.push_back(note.userInfo()->get("emoticonDownloadStatus").int64Value());
            });
    }

    std::shared_ptr<base::ObserverToken> token_;
    std::vector<int64_t> seen_;
};

TEST_F(ZQCEmoticonManagerDownloadTest, OnlyDecimalIdsAndWebAddressesStartADownload) {
    auto& manager = *ZQCEmoticonManager::sharedInstance();
    // Each row breaks one rule: the first four pair a good address with a bad or absent id, the
    // last a good id with an address that is not a web one.
    const std::pair<std::optional<std::string>, std::string> refused[] = {
        {std::string("../1001"), packUrl("1001")},   {std::string("10 01"), packUrl("1001")},
        {std::string(""), packUrl("1001")},          {std::nullopt, packUrl("1001")},
        {std::string("1001"), "file:///etc/passwd"},
    };
    for (const auto& [pid, url] : refused) {
        manager.downloadEmoticonWithPackURL(url, pid, std::string("跳跳兔"));
        EXPECT_FALSE(ZQCEmoticonManager::downloadingWithPackId(pid)) << pid.value_or("(none)") << " " << url;
    }
    // The rows with bad ids all point at this path, so a download started by mistake would show up
    // here.
    EXPECT_TRUE(server_.requestsTo("/faces/1001/pack.zip").empty());
}

TEST_F(ZQCEmoticonManagerDownloadTest, APackDownloadsOnceAndReportsEachStep) {
    watch("1001");
    auto& manager = *ZQCEmoticonManager::sharedInstance();
    manager.downloadEmoticonWithPackURL(packUrl("1001"), std::string("1001"), std::string("跳跳兔"));
    // Asked for again while the first download is under way; the single request counted below
    // shows that the repeat is ignored.
    manager.downloadEmoticonWithPackURL(packUrl("1001"), std::string("1001"), std::string("跳跳兔"));
    EXPECT_TRUE(ZQCEmoticonManager::downloadingWithPackId(std::string("1001")));
    EXPECT_GE(ZQCEmoticonManager::downloadProgressWithPackId(std::string("1001")), 0);
    ASSERT_TRUE(runUntil([] { return ZQCEmoticonManager::hasEmoticonPackWithId(std::string("1001")); }));
    // The wait ends as soon as the pack counts as installed, so the loop is drained before the
    // last status is read.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(server_.requestsTo("/faces/1001/pack.zip").size(), 1u);
    ASSERT_FALSE(seen_.empty());
    // Only the first and last statuses are pinned; progress reports between them may vary in
    // number.
    EXPECT_EQ(seen_.front(), ZQCEmoticonPackDownloader::kStarted);
    EXPECT_EQ(seen_.back(), ZQCEmoticonPackDownloader::kFinished);
    // With no download running the progress is -1, which keeps it apart from a download that
    // stands at 0.
    EXPECT_EQ(ZQCEmoticonManager::downloadProgressWithPackId(std::string("1001")), -1);
    EXPECT_EQ(ZQCEmoticonManager::emoticonListWithPackId(std::string("1001")).size(), 9u);
}

TEST_F(ZQCEmoticonManagerDownloadTest, RemovingAPackDropsItsFolderAndRecord) {
    std::vector<ZQCEmoticonPackInfo> records;
    zqtest::installPack("5", {"#(熊_抱)=hug"}, records);
    zqtest::installPack("6", {"#(熊_睡)=nap"}, records);
    std::vector<std::string> removed;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kZQCEmoticonManagerNotification, nullptr, [&](const base::Notification& note) {
            // Other statuses and failed removals are filtered out, so an entry in removed means
            // that pack 5 is really gone and the checks below may run.
            if (note.userInfo()->get("status").int64Value() == 2 && note.userInfo()->get("success").boolValue())
                removed.push_back(note.userInfo()->get("packId").stringOr());
        });
    ZQCEmoticonManager::removeEmoticonWithPackIdAsync(std::string("5"));
    ASSERT_TRUE(runUntil([&] { return !removed.empty(); }));
    EXPECT_EQ(removed, std::vector<std::string>{"5"});
    EXPECT_FALSE(ZQCEmoticonManager::hasEmoticonPackWithId(std::string("5")));
    const auto left = ZQCEmoticonManager::downloadedEmoticon();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].packId, "6");
}

TEST_F(ZQCEmoticonManagerDownloadTest, StoppingADownloadSaysSoAndKeepsNothing) {
    watch("1001");
    std::vector<int64_t> managerStatuses;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kZQCEmoticonManagerNotification, nullptr, [&](const base::Notification& note) {
            // Nothing is filtered here, so the exact comparison below also catches a surplus
            // manager status.
            managerStatuses.push_back(note.userInfo()->get("status").int64Value());
        });
    auto& manager = *ZQCEmoticonManager::sharedInstance();
    manager.downloadEmoticonWithPackURL(packUrl("1001"), std::string("1001"), std::string("跳跳兔"));
    manager.stopDownloadingEmoticonWithPackId(std::string("1001"));
    // The loop has not run since the stop, so both this state and the manager's status 1 must be
    // in place when the call returns.
    EXPECT_FALSE(ZQCEmoticonManager::downloadingWithPackId(std::string("1001")));
    EXPECT_EQ(managerStatuses, std::vector<int64_t>{1});
    // Gives a transfer that was not really cancelled the chance to finish and install the pack.
    time_.advance(1);
    base::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(ZQCEmoticonManager::hasEmoticonPackWithId(std::string("1001")));
    EXPECT_EQ(seen_, std::vector<int64_t>{ZQCEmoticonPackDownloader::kStarted});
}

} // namespace
