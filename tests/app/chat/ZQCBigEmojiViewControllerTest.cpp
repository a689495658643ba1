/*
 * Checks the page that plays one large emoticon, either fetched from an address or read from an
 * installed pack. Each page is built by show(), pushed without animation and examined once loaded.
 * A network picture and a local one use different views, so the tests tell the source apart by
 * which of the two exists. For local files, installSpacedPack() supplies a pack with one listed
 * and one unlisted file.
 */
#include "app/chat/EmoticonPackFixture.h"

#include "app/chat/ZQCBigEmojiViewController.h"
#include "app/media/GifTestBytes.h"
#include "app/reply/EmoticonTestSupport.h"
#include "app/widgets/ZQNetImageView.h"

#include "platform/base/FileManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <filesystem>

namespace {

class ZQCBigEmojiViewControllerTest : public zqtest::EmoticonPackFixture {
protected:
    // Path, pack id and the rest are set before the push, because the page reads them once its
    // view loads. The load is checked with EXPECT since ASSERT cannot be used in a function that
    // returns a value.
    std::shared_ptr<ZQCBigEmojiViewController> show(const std::string& path, const std::string& pid) {
        auto page = ZQCBigEmojiViewController::create();
        page->setPath(path);
        page->setIcon(server_.baseUrl() + "/faces/1001/cover.png");
        page->setPackName(std::string("跳跳兔"));
        page->setPid(pid);
        page->setBigEmojiSource(2);
        navigation_->pushViewController(page, false);
        EXPECT_TRUE(runUntil([&] { return page->isViewLoaded(); }));
        base::RunLoop::main().runUntilIdle();
        return page;
    }

    // Pack "42" installed with one emoticon whose file name holds a blank,
    // which no address may hold, and one more file its map does not list.
    std::filesystem::path installSpacedPack() {
        std::vector<ZQCEmoticonPackInfo> records;
        // The map entry gives the name "two words", and its file is "d_two words.gif". Both files
        // are written with the same bytes, so being listed is the only thing that sets them apart.
        zqtest::installPack("42", {"#(兔_空)=two words"}, records);
        const auto folder = *ZQCEmoticonManager::emoticonPackPathWithPackId(std::string("42"));
        const auto gif = zqtest::gifBytes({5, 5});
        EXPECT_TRUE(base::FileManager::writeFileAtomically(folder / "d_two words.gif", gif).ok());
        EXPECT_TRUE(base::FileManager::writeFileAtomically(folder / "d_not listed.gif", gif).ok());
        return folder;
    }
};

TEST_F(ZQCBigEmojiViewControllerTest, TheDetailStatisticFollowsTheSource) {
    // Sources 0 to 3 each have a statistic; the values just outside that range, -1 and 4, have
    // none.
    const std::pair<int64_t, std::optional<std::string>> cases[] = {
        {0, "sendthread_detail"},    {1, "userchat_detail"}, {2, "groupchat_detail"},
        {3, "forumuserchat_detail"}, {4, std::nullopt},      {-1, std::nullopt},
    };
    for (const auto& [source, statistic] : cases)
        EXPECT_EQ(ZQCBigEmojiViewController::detailStatistic(source), statistic) << source;
}

TEST_F(ZQCBigEmojiViewControllerTest, AnAddressPlaysFromTheNetworkAndDetailsOpenThePack) {
    auto page = show(server_.baseUrl() + "/faces/1001/d_hop.gif", "1001");
    EXPECT_EQ(titleOf(*page), "表情播放");
    ASSERT_TRUE(page->bigEmojiDisPlayImageView());
    // The y works out to (1024 - 114) / 2 - 60 = 395, which centres the 120-point square on y 455.
    EXPECT_EQ(page->bigEmojiDisPlayImageView()->frame(), ui::Rect(324, (1024 - 114) / 2.0 - 60, 120, 120));
    EXPECT_TRUE(runUntil([&] { return server_.requestsTo("/faces/1001/d_hop.gif").size() == 1; }));
    EXPECT_EQ(page->packNameLabel()->text(), "跳跳兔");
    page->detailButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto detail = std::dynamic_pointer_cast<ZQCEmojiDetailViewController>(navigation_->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->emojiID(), "1001");
}

TEST_F(ZQCBigEmojiViewControllerTest, AFailedDownloadSaysSoAndLeaves) {
    auto page = show(server_.baseUrl() + "/faces/1001/d_none.gif", "1001");
    // The message carries the pack name that show() set. The page leaves only after a delay, hence
    // the advance before the top screen is compared.
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().text == "下载大表情:跳跳兔失败"; }));
    time_.advance(1.5);
    EXPECT_NE(navigation_->topViewController(), page);
}

TEST_F(ZQCBigEmojiViewControllerTest, ALocalFileIsReadOnlyWhenThePacksMapListsIt) {
    const auto folder = installSpacedPack();
    struct Case {
        const char* name;
        std::string path;
        std::string pid;
        bool shown;
    };
    // The first case is the one that may show. Each of the others breaks one condition: the file
    // is not in the map, the pack id is not that of the file's folder, or the path lies in no pack
    // folder.
    const Case cases[] = {
        {"listed by its pack", (folder / "d_two words.gif").string(), "42", true},
        {"in the folder but not listed", (folder / "d_not listed.gif").string(), "42", false},
        {"listed, but another pack named", (folder / "d_two words.gif").string(), "1001", false},
        {"outside any pack", "/etc/host name.gif", "42", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = show(c.path, c.pid);
        // This holds for refused files as well: a path that fails the check must not fall back to
        // being fetched as an address.
        EXPECT_FALSE(page->bigEmojiDisPlayImageView()) << "never the network";
        EXPECT_EQ(page->localEmojiView() != nullptr, c.shown);
        // Popping without animation and draining the loop lets the next case start from the same
        // root screen.
        navigation_->popViewController(false);
        base::RunLoop::main().runUntilIdle();
    }
}

} // namespace
