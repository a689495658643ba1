/*
 * Drives a pack's detail page from opening to download and preview, with a real text engine for
 * its layout. Most tests open a pack, wait for the icons they need, then press the download button
 * or hold a finger on the grid, and read the outcome from the page, the progress message, the
 * installed files and the requests the peer received. Icons have to show their pictures before
 * they can be touched. The remaining tests cover packs that cannot be had, a missing network and
 * the open command.
 */
#include "app/chat/EmoticonPackFixture.h"

#include "app/chat/ZQCEmojiHeaderView.h"
#include "app/chat/ZQCEmojiViewCell.h"
#include "app/chat/ZQCEmojiViewCellIconView.h"
#include "app/chat/ZQCEmojiViewDataSource.h"
#include "app/chat/ZQCEmojiViewItem.h"
#include "app/chat/ZQCProgressView.h"
#include "app/media/ZQCGifImageView.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/reply/ZQCEmoticonBubbleView.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/PangoTextEngine.h"

#include <filesystem>

namespace {

using peer::EmoticonCommands;

class ZQCEmojiDetailViewControllerTest : public zqtest::EmoticonPackFixture {
protected:
    // Gives null when the table has no such cell at the moment. The waits below treat that as not
    // ready yet, while callers that use the result directly need the row to be showing.
    std::shared_ptr<ZQCEmojiViewCell> row(long index) {
        return std::dynamic_pointer_cast<ZQCEmojiViewCell>(
            page_->tableView()->cellForRow(ui::IndexPath::forRow(index, 0)));
    }

    // Waits until every icon of the first rows shows its picture.
    // The first icon of each row has its picture; with `emoticons`, every
    // one of the first that many (a finger finds only icons with pictures).
    void waitForPictures(long rows, long emoticons = 0) {
        ASSERT_TRUE(runUntil([&] {
            for (long r = 0; r < rows; ++r) {
                auto cell = row(r);
                if (!cell)
                    return false;
                for (long c = 0; c < 4; ++c) {
                    // Icons are counted four to a row. With 3 rows and 9 emoticons, row 2 needs
                    // only column 0, as 2 * 4 + 0 = 8 is below 9 and the next is not. Without a
                    // count, the other columns are not waited for.
                    const bool wanted = emoticons > 0 ? r * 4 + c < emoticons : c == 0;
                    if (wanted && !cell->icons()[static_cast<size_t>(c)]->imageView()->image())
                        return false;
                }
            }
            return true;
        }));
    }

    // The centre of the icon in window coordinates.
    ui::Point iconCentre(long index) {
        // Index 9 is row 9 / 4 = 2, column 9 % 4 = 1. The row must be showing, since its cell is
        // used unchecked.
        auto icon = row(index / 4)->icons()[static_cast<size_t>(index % 4)];
        const auto frame = icon->convertRectToView(icon->bounds(), nullptr);
        return {frame.x() + frame.width() / 2, frame.y() + frame.height() / 2};
    }

    void tapDownload() {
        // Sends the button's event directly, with no touch involved. The header exists only once
        // the pack's detail has loaded, so open() has to succeed first.
        page_->headerView()->downLoadButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }

    static bool anyFileNamed(const std::filesystem::path& folder, const std::string& name) {
        // With an error code passed in, a folder that cannot be opened gives the end iterator, so
        // the answer is false instead of an exception.
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            if (it->path().filename() == name)
                return true;
        return false;
    }

    // Being a member, the engine is in place before SetUp builds the window and stays until the
    // fixture is destroyed.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
};

TEST_F(ZQCEmojiDetailViewControllerTest, ThePackShowsItsEmoticonsFourToARow) {
    open(EmoticonCommands::kRabbitPack);
    const auto asked = server_.requestsTo(EmoticonCommands::kFaceListPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].formValue("pid"), EmoticonCommands::kRabbitPack);
    EXPECT_EQ(titleOf(*page_), "跳跳兔");
    auto source = std::dynamic_pointer_cast<ZQCEmojiViewDataSource>(page_->dataSource());
    ASSERT_TRUE(source);
    const auto& rows = source->sections().at(0)->items();
    // Nine emoticons at four to a row fill two rows and leave one for the third.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<ZQCEmojiViewItem>(rows[2])->mArray.size(), 1u);
    EXPECT_EQ(page_->tableView()->tableHeaderView(), page_->headerView());
    EXPECT_EQ(page_->headerView()->downLoadButton()->titleForState(ui::ControlState::Normal), "点击下载");
    EXPECT_TRUE(page_->headerView()->downLoadButton()->isEnabled());
    waitForPictures(3);
    auto last = row(2);
    EXPECT_TRUE(last->icons()[0]->imageView()->image());
    // The empty slots of the last row stay without a picture but keep their place in the grid: the
    // second one sits at x 109 + 164 = 273.
    for (size_t column = 1; column < 4; ++column)
        EXPECT_FALSE(last->icons()[column]->imageView()->image()) << column;
    EXPECT_EQ(last->icons()[1]->frame(), ui::Rect(109 + 164, 10, 55, 55));
    zqtest::writeScreenPicture("chat", "emoticon-pack-page");
}

TEST_F(ZQCEmojiDetailViewControllerTest, ADownloadInstallsThePackAndPreviewsFromItsOwnFiles) {
    open(EmoticonCommands::kRabbitPack);
    page_->viewWillAppear(false);
    tapDownload();
    // The pack can be installed before the page has reacted to it, so the main loop is drained
    // before the button is read.
    ASSERT_TRUE(runUntil([] { return ZQCEmoticonManager::hasEmoticonPackWithId(std::string("1001")); }));
    base::RunLoop::main().runUntilIdle();
    const auto address = server_.requestsTo("/c/e/faces/dpack");
    ASSERT_EQ(address.size(), 1u);
    EXPECT_EQ(address[0].formValue("pid"), "1001");
    // The phone's resolution: 0 × 0 only on a pad.
    EXPECT_TRUE(address[0].formValue("scr_w"));
    EXPECT_TRUE(address[0].formValue("scr_h"));
    const auto& button = *page_->headerView()->downLoadButton();
    EXPECT_FALSE(button.isHidden());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.titleForState(ui::ControlState::Disabled), "已下载");
    const auto folder = *ZQCEmoticonManager::emoticonPackPathWithPackId(std::string("1001"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "map.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "d_hop.gif"));
    // The archive lies beside the pack's folder, not in it, and must be gone once it is unpacked.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "1001.zip"));
    const auto records = ZQCEmoticonManager::downloadedEmoticon();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].packName, "跳跳兔");
    EXPECT_EQ(records[0].count, 9);

    // The emoticon list follows a second later, and previews read the files.
    EXPECT_TRUE(page_->localEmotionInfoList().empty());
    time_.advance(1);
    ASSERT_EQ(page_->localEmotionInfoList().size(), 9u);
    waitForPictures(1);
    // The count is taken just before the hold and compared after it, so the check is about the
    // preview alone, whatever was fetched earlier.
    const size_t fetchedBefore = server_.requestsTo("/faces/1001/d_cry.gif").size();
    auto finger = touches_.touchDown(iconCentre(2));
    // The bubble comes from a held finger, so the touch has to rest before it is looked for.
    ui::TouchInjector::wait(0.4);
    auto bubble = page_->previewBubble();
    ASSERT_TRUE(bubble);
    bool animated = false;
    // The bubble holds an animated view only when it has an animation to play, here from the
    // installed file, which is also why the spinner is already still.
    for (const auto& view : bubble->subviews())
        animated = animated || std::dynamic_pointer_cast<ZQCGifImageView>(view) != nullptr;
    EXPECT_TRUE(animated);
    EXPECT_FALSE(bubble->loadingIndicator()->isAnimating());
    EXPECT_TRUE(row(0)->icons()[2]->isSelected());
    touches_.touchUp(finger);
    EXPECT_FALSE(page_->previewBubble());
    EXPECT_FALSE(row(0)->icons()[2]->isSelected());
    EXPECT_EQ(server_.requestsTo("/faces/1001/d_cry.gif").size(), fetchedBefore);
}

TEST_F(ZQCEmojiDetailViewControllerTest, AHeldEmoticonPreviewsAndTheBubbleFollowsTheFinger) {
    open(EmoticonCommands::kRabbitPack);
    // All nine are waited for because the finger later moves to icons 8 and 5, and 5 is not the
    // first of its row.
    waitForPictures(3, 9);
    // The empty slots of the last row preview nothing.
    auto finger = touches_.touchDown(iconCentre(9));
    ui::TouchInjector::wait(0.4);
    EXPECT_FALSE(page_->previewBubble());
    // The same finger goes on without lifting: a hold that began on an empty slot still previews
    // once it reaches an icon.
    touches_.touchMove(finger, iconCentre(8));
    ASSERT_TRUE(page_->previewBubble());
    EXPECT_EQ(page_->indexOfEmoticonTouched(), 8);
    EXPECT_TRUE(row(2)->icons()[0]->isSelected());
    auto first = page_->previewBubble();
    // Icons are 55 points wide, so 3 across and 2 down from the centre stays well inside the same
    // one.
    touches_.touchMove(finger, {iconCentre(8).x + 3, iconCentre(8).y + 2});
    EXPECT_EQ(page_->previewBubble(), first) << "within one icon the bubble stays";
    touches_.touchMove(finger, iconCentre(5));
    EXPECT_EQ(page_->indexOfEmoticonTouched(), 5);
    EXPECT_FALSE(row(2)->icons()[0]->isSelected());
    EXPECT_TRUE(row(1)->icons()[1]->isSelected());
    // This pack is not installed, so the animation comes from the peer, in one request. The bubble
    // is fetched anew on each check below, as it may have been replaced since the finger moved.
    ASSERT_TRUE(runUntil([&] { return server_.requestsTo("/faces/1001/d_fly.gif").size() == 1; }));
    ASSERT_TRUE(runUntil([&] {
        auto bubble = page_->previewBubble();
        return bubble && !bubble->loadingIndicator()->isAnimating();
    }));
    touches_.touchUp(finger);
    EXPECT_FALSE(page_->previewBubble());
}

TEST_F(ZQCEmojiDetailViewControllerTest, AStillOnlyPreviewNeverLeavesItsSpinnerTurning) {
    open(EmoticonCommands::kStillPack);
    // Waits for column 1 itself, since waitForPictures(1) would look at column 0 alone.
    ASSERT_TRUE(runUntil([&] { return row(0) && row(0)->icons()[1]->imageView()->image(); }));
    auto finger = touches_.touchDown(iconCentre(1));
    ui::TouchInjector::wait(0.4);
    auto bubble = page_->previewBubble();
    ASSERT_TRUE(bubble);
    // The spinner has to stop even though no animation arrives for this emoticon, leaving the
    // still picture in the bubble.
    ASSERT_TRUE(runUntil([&] { return !bubble->loadingIndicator()->isAnimating(); }));
    EXPECT_TRUE(bubble->previewImageView()->image()) << "the still picture shows";
    touches_.touchUp(finger);
    EXPECT_FALSE(page_->previewBubble());
}

TEST_F(ZQCEmojiDetailViewControllerTest, HostileAndDamagedPacksAreRefusedAndLeaveNothing) {
    for (const char* pid : {EmoticonCommands::kHostilePack, EmoticonCommands::kDamagedPack}) {
        SCOPED_TRACE(pid);
        // Cleared for each pack, otherwise the first one's failure message would end the wait for
        // the second at once.
        ZQCProgressHUD::resetForTesting();
        open(pid);
        page_->viewWillAppear(false);
        tapDownload();
        ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().text == "下载失败~"; }));
        const auto& button = *page_->headerView()->downLoadButton();
        EXPECT_FALSE(button.isHidden());
        // After a failure the button is back and enabled, so the download can be tried again.
        EXPECT_TRUE(button.isEnabled());
        EXPECT_TRUE(page_->headerView()->progressView()->isHidden());
        EXPECT_FALSE(ZQCEmoticonManager::hasEmoticonPackWithId(std::string(pid)));
        EXPECT_TRUE(ZQCEmoticonManager::downloadedEmoticon().empty());
        // The whole home is searched, so a file written outside the pack's own folder would be
        // found as well.
        EXPECT_FALSE(anyFileNamed(home_.home().root(), "escape.txt"));
        navigation_->popViewController(false);
        base::RunLoop::main().runUntilIdle();
    }
}

TEST_F(ZQCEmojiDetailViewControllerTest, PacksThatCannotBeDownloadedSaySo) {
    // The reason is the button's title in its disabled state, so the state and the title are
    // checked together.
    for (const auto& [pid, title] : {std::pair{EmoticonCommands::kWithdrawnPack, "已下架"},
                                     std::pair{EmoticonCommands::kComingPack, "敬请期待"}}) {
        SCOPED_TRACE(pid);
        open(pid);
        const auto& button = *page_->headerView()->downLoadButton();
        EXPECT_FALSE(button.isEnabled());
        EXPECT_EQ(button.titleForState(ui::ControlState::Disabled), title);
        navigation_->popViewController(false);
        base::RunLoop::main().runUntilIdle();
    }
}

TEST_F(ZQCEmojiDetailViewControllerTest, AnUnknownPackSaysSoAndLeaves) {
    // open() returns normally here, because a failed load also ends the loading it waits for.
    open("9999");
    EXPECT_EQ(ZQCProgressHUD::current().text, "表情加载失败，请稍后再试");
    EXPECT_FALSE(page_->tableView()->tableHeaderView());
    time_.advance(1.5);
    // page_ still holds the page after it has left the controller, so the comparison is with a
    // live object.
    EXPECT_NE(navigation_->topViewController(), page_);
}

TEST_F(ZQCEmojiDetailViewControllerTest, WithoutANetworkNothingIsAskedAndThePageLeaves) {
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The service learns of the change with a delay. Pushing the page before it has would still
    // find the network reachable.
    ASSERT_TRUE(runUntil([] { return !ZQCReachabilityService::sharedInstance()->isReachable(); }));
    page_ = ZQCEmojiDetailViewController::pushEmojiDetailViewController(navigation_, std::string("1001"));
    ASSERT_TRUE(runUntil([&] { return page_->isViewLoaded(); }));
    EXPECT_EQ(ZQCProgressHUD::current().text, "请检查你的网络配置");
    EXPECT_FALSE(page_->headerView());
    time_.advance(1.5);
    EXPECT_NE(navigation_->topViewController(), page_);
    // The check for a network comes before the request, so the peer must not have seen one at all.
    EXPECT_TRUE(server_.requestsTo(EmoticonCommands::kFaceListPath).empty());
}

TEST_F(ZQCEmojiDetailViewControllerTest, TheOpenCommandPushesThePackOfItsId) {
    // The command has to be registered before it is sent, or the bus has nothing to hand it to.
    // TearDown resets the bus, which ends the registration with the test.
    ZQCEmojiDetailViewController::registerTasks(*MXPMessageManager::sharedInstance());
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCEmojiDetailMessageDataConfig::kOpenCommand,
        base::Value(ZQCEmojiDetailMessageDataConfig::buildWithNavigationController(navigation_, std::string("1001")))));
    // Read right after sending, with no wait: the command is handled and the page pushed within
    // the send call.
    auto page = std::dynamic_pointer_cast<ZQCEmojiDetailViewController>(navigation_->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->emojiID(), "1001");
}

} // namespace
