/*
 * Exercises a list row for a forum thread together with its top line, count views, content view
 * and manage button. The helpers build a thread item, ask the cell class for its row height, size
 * the cell to it and bind the item; each test then changes the item, the settings or the network
 * and reads back frames, texts, opened pages and log entries. Settings, the statistics log and the
 * page opener are static or shared state, so the fixture resets them around each test. Expected
 * positions are mostly computed from the measured widths of neighbouring views, not from fixed
 * numbers.
 */
#include "app/cells/ZQCFrsCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCCellWebPages.h"
#include "app/cells/ZQCFrsCellContentView.h"
#include "app/cells/ZQCFrsCellTopView.h"
#include "app/cells/ZQCFrsFavorView.h"
#include "app/cells/ZQCFrsReplyView.h"
#include "app/cells/ZQCLBSLocationView.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/cells/ZQCZShowIcon.h"
#include "app/items/Content.h"
#include "app/items/ZQCFavorRequestItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQNetImageView.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

namespace {

// Records which of the two manage callbacks the cell picks. Both write to one log, a thread id for
// one and "row N" for the other, so a single comparison proves both the choice and the order. The
// row callback always claims to answer, which leaves inBaOrg as the only switch between them.
struct ManagerTaps : ZQCFrsCellDelegate {
    bool inBaOrg = false;
    bool answersOnBarManagerInBaOrg() const override { return inBaOrg; }
    void onBarManagerInBaOrg(const std::shared_ptr<ZQCFrsDataItem>& thread) override { log.push_back(*thread->tID); }
    bool answersOnBarManager() const override { return true; }
    void onBarManager(int64_t row) override { log.push_back("row " + std::to_string(row)); }
    std::vector<std::string> log;
};

class FrsCellTest : public zqtest::CellTest {
protected:
    // Resets on the way in as well as on the way out: a test here starts clean even if an earlier
    // suite in the same process left settings behind, and leaves nothing for the next one.
    FrsCellTest() { reset(); }
    ~FrsCellTest() override { reset(); }
    void reset() {
        ZQCConfigBridge::resetForTesting();
        ZQCSyncSettings::resetForTesting();
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCCellWebPages::setOpener(nullptr);
    }

    // The defaults make both counts visible: 3 replies and 5 likes, not liked by the user. The
    // last reply is 10 seconds before the current clock, so the time text doesn't depend on the
    // day the test runs. Tests that need another state overwrite single fields before binding.
    static std::shared_ptr<ZQCFrsDataItem> thread(std::string id = "1001", std::string name = "作者") {
        auto item = std::make_shared<ZQCFrsDataItem>();
        item->tID = std::move(id);
        item->tTitle = "标题";
        item->tReplyNum = base::Number(3);
        item->tLastTimeInt = base::Number(static_cast<int64_t>(base::Clock::current().unixTime()) - 10);
        item->authorInfo = std::make_shared<ZQCUserItem>();
        item->authorInfo->uID = "12345";
        item->authorInfo->uNameShow = std::move(name);
        item->authorInfo->uPortrait = "p1";
        item->favorInfo = std::make_shared<ZQCFavorItem>();
        item->favorInfo->favorerCount = base::Number(5);
        item->favorInfo->favoredByMyself = base::Number(false);
        return item;
    }
    // A cell laid out as a list lays out its row, then bound.
    std::shared_ptr<ZQCFrsCell> bound(const std::shared_ptr<ZQCFrsDataItem>& item, int64_t row = 0) {
        auto cell = ZQCFrsCell::create();
        const double w = static_cast<double>(ZQCScreenWidth());
        // Asking for the height also stores it in the item's frsItemHeight, so the item is already
        // changed before the cell sees it.
        const double h = ZQCFrsCell::tableViewRowHeightForObject(nullptr, item.get());
        cell->setFrame({0, 0, w, h});
        cell->contentView()->setFrame({0, 0, w, h});
        cell->setFromViewController(navigation_->topViewController());
        // The row index goes in before the object because binding may start picture loads, and the
        // picture test reads the request counts as soon as this helper returns, with nothing but
        // the row and the network to tell its cells apart.
        cell->setRowIndex(row);
        cell->setObject(item);
        return cell;
    }
    static double width() { return static_cast<double>(ZQCScreenWidth()); }
};

TEST_F(FrsCellTest, RowHeightsByCase) {
    ZQCConfigBridge::setFrsAbstractOnStat(1);
    struct Case {
        const char* name;
        bool last, manager, visitor;
        // Points added below the parts each row has in common. A plain row gets 10 and the last
        // row 0; a managed forum gets 34, which falls back to 10 in visitor mode because the
        // manage button is hidden there.
        double extra;
        bool holiday = false;
    };
    const Case kCases[] = {
        {"plain row", false, false, false, 10},
        {"last row", true, false, false, 0},
        {"managed forum", false, true, false, 34},
        {"managed forum, visitor", false, true, true, 10},
        // The holiday picture moves the card 35 points down: the row grows by
        // as much, or its bottom would be cut off.
        {"holiday row", false, false, false, 45, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(c.visitor);
        auto item = thread();
        item->isLastItem = c.last;
        item->uIsManager = base::Number(c.manager);
        item->needShowColorEgg = c.holiday;
        // The content height is asked from the content view instead of being written out, so this
        // test checks only what the row adds around it: 47 + 12 above, 12 below and the extra of
        // the case.
        const double content = ZQCFrsCellContentView::cellContentHeight(*item);
        const double height = ZQCFrsCell::tableViewRowHeightForObject(nullptr, item.get());
        EXPECT_EQ(height, 47 + 12 + content + 12 + c.extra);
        EXPECT_EQ(item->frsItemHeight, height);
        auto cell = bound(item);
        // The height and the button must agree: the row grows by 34 in just the case where the
        // button is shown.
        EXPECT_EQ(!cell->managerBtn()->isHidden(), c.manager && !c.visitor);
    }
    auto cached = thread();
    // A height already present in cellHeight is returned as it is, without being worked out from
    // the content again.
    cached->cellHeight = 99;
    EXPECT_EQ(ZQCFrsCell::tableViewRowHeightForObject(nullptr, cached.get()), 99);
    // An object of another type gives a height of 0 rather than being read as a thread.
    EXPECT_EQ(ZQCFrsCell::tableViewRowHeightForObject(nullptr, std::make_shared<ZQCFavorItem>().get()), 0);
}

TEST_F(FrsCellTest, CountsSitAtTheRightAndTheNameKeepsClear) {
    // 120 letters are far wider than the line, so the name's right edge is set by the limit and
    // not by its text.
    auto item = thread("1001", std::string(120, 'n'));
    auto cell = bound(item);
    const auto& reply = *cell->replyView();
    const auto& like = *cell->favorView();
    EXPECT_EQ(reply.frame().maxX(), width() - 12);
    // The 27 is the 12 point margin plus a 15 point gap between the two counts. The name then has
    // to end 5 points before the like count's left edge.
    EXPECT_EQ(like.frame().maxX(), width() - (reply.frame().width() + 27));
    EXPECT_EQ(cell->cellTopView()->nameLable()->frame().maxX(),
              width() - (reply.frame().width() + 27 + like.frame().width()) - 5);

    auto hot = thread();
    hot->isHotThread = true;
    // The like count gives way on a hot thread, and the reply count keeps its place at the margin.
    auto hotCell = bound(hot);
    EXPECT_TRUE(hotCell->favorView()->isHidden());
    EXPECT_EQ(hotCell->replyView()->frame().maxX(), width() - 12);

    auto quiet = thread();
    quiet->tReplyNum = base::Number(0);
    // With zero replies the reply view is hidden and must not keep its space: the like count moves
    // right to the 12 point margin.
    auto quietCell = bound(quiet);
    EXPECT_TRUE(quietCell->replyView()->isHidden());
    EXPECT_EQ(quietCell->favorView()->frame().maxX(), width() - 12);
}

TEST_F(FrsCellTest, ReusedRowShowsOnlyTheNewThread) {
    ZQCSyncSettings::getInstance()->syncData->userBigPhotoHost = "http://img.example.com/portrait/";
    auto first = thread("1001", "甲");
    first->tIsTop = base::Number(1);
    first->zshowIcon = base::Array::create({"http://img.example.com/z.png"});
    first->locaitonItem = std::make_shared<ZQCLocationItem>();
    first->locaitonItem->name = "北京";
    auto cell = bound(first);
    ASSERT_FALSE(cell->cellTopView()->lbsLocationView()->isHidden());
    EXPECT_EQ(cell->cellTopView()->lbsLocationView()->locationButton()->titleForState(ui::ControlState::Normal),
              " | 北京");
    // The place starts exactly where the time label ends; the separator is part of the button's
    // title, not a gap between the frames.
    EXPECT_EQ(cell->cellTopView()->lbsLocationView()->frame().x(), cell->cellTopView()->timeLable()->frame().maxX());

    // The next thread has no portrait host, no decorations, no place, no
    // badge and an empty place name.
    ZQCSyncSettings::getInstance()->syncData->userBigPhotoHost.reset();
    auto second = thread("2002", "乙");
    second->authorInfo->uPortrait.reset();
    second->locaitonItem = std::make_shared<ZQCLocationItem>();
    second->locaitonItem->name = "";
    // 4102444800 is above 2147483647, the largest signed 32-bit value, so a narrowing anywhere on
    // the way to the label would turn it into a different time.
    second->tLastTimeInt = base::Number(int64_t{4102444800});
    // Binds the same cell again without any reset in between, so whatever the second thread lacks
    // has to be cleared by setObject itself.
    cell->setObject(second);
    EXPECT_EQ(cell->cellTopView()->nameLable()->text(), "乙");
    // Far in the future (a 64-bit time) reads as just now.
    EXPECT_EQ(cell->cellTopView()->timeLable()->text(), "刚刚");
    EXPECT_TRUE(cell->cellTopView()->zshowIcon()->subviews().empty());
    EXPECT_TRUE(cell->cellTopView()->lbsLocationView()->isHidden());
    EXPECT_TRUE(cell->cellContentView()->iconImage()->isHidden());
    EXPECT_EQ(cell->contentData(), second);
}

TEST_F(FrsCellTest, PicturesLoadFromTheNetworkOnWifiOrInTheFirstRows) {
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    auto withPicture = [](const std::string& id) {
        auto item = thread(id);
        auto picture = std::make_shared<Content>();
        picture->type = 3;
        picture->src = "http://img.example.com/" + id + ".jpg";
        picture->isNewCDNUrl = true;
        item->pMediaArray = base::Array::create({picture});
        return item;
    };
    auto waiting = [](const std::string& id) {
        // Requests are counted per address. Each thread id yields its own picture address, so the
        // three cells below can't add to one another's count.
        return ZQCWebImageManager::sharedInstance()->waitingCount("http://img.example.com/" + id + ".jpg");
    };
    setNetwork(net::NetworkStatus::ReachableViaWWAN);
    ASSERT_EQ(ZQCReachabilityService::sharedInstance()->netStatus(), 2);
    // Rows 2 and 3 are the two sides of the limit on a mobile network: index 2 still requests its
    // picture while binding, index 3 doesn't.
    auto early = bound(withPicture("a"), 2);
    auto late = bound(withPicture("b"), 3);
    EXPECT_EQ(waiting("a"), 1u);
    EXPECT_EQ(waiting("b"), 0u);
    // An explicit call requests the picture that binding held back, on the same network and in the
    // same row.
    late->loadImageNet();
    EXPECT_EQ(waiting("b"), 1u);

    setNetwork(net::NetworkStatus::ReachableViaWiFi);
    auto wifi = bound(withPicture("c"), 7);
    EXPECT_EQ(waiting("c"), 1u);
}

TEST_F(FrsCellTest, LikeNotificationsUpdateTheRowAndTheThread) {
    auto item = thread();
    auto cell = bound(item);
    auto finished = std::make_shared<ZQCFavorItem>();
    // The id decides which rows react. It equals the bound thread's tID, while the last
    // notification in this test carries 9999 and must leave the count at 5.
    finished->threadId = "1001";
    finished->favorerCount = base::Number(12345);
    finished->favoredByMyself = base::Number(true);
    base::NotificationCenter::defaultCenter().post(ZQCFrsCell::kFavorPostNotification, finished);
    // 12345 is shown in units of ten thousand with one decimal, 1.2w, while the thread item keeps
    // the full number.
    EXPECT_EQ(cell->favorView()->favorBtnLabel()->text(), "1.2w");
    EXPECT_EQ(item->favorInfo->favorerCount->int64Value(), 12345);
    // The new text may change the width of the like view, so its right edge is checked again: it
    // must still end 15 points before the reply count.
    EXPECT_EQ(cell->favorView()->frame().maxX(), width() - (cell->replyView()->frame().width() + 27));

    auto failed = std::make_shared<ZQCFavorRequestItem>();
    // A failed request carries the like state to go back to. Both the label and the shared thread
    // item have to return to 5 and not liked.
    failed->originFavorItem = std::make_shared<ZQCFavorItem>();
    failed->originFavorItem->threadId = "1001";
    failed->originFavorItem->favorerCount = base::Number(5);
    failed->originFavorItem->favoredByMyself = base::Number(false);
    base::NotificationCenter::defaultCenter().post(ZQCFrsCell::kFavorRequestFailedNotification, failed);
    EXPECT_EQ(cell->favorView()->favorBtnLabel()->text(), "5");
    EXPECT_FALSE(item->favorInfo->favoredByMyself->boolValue());

    auto other = std::make_shared<ZQCFavorItem>();
    other->threadId = "9999";
    other->favorerCount = base::Number(77);
    base::NotificationCenter::defaultCenter().post(ZQCFrsCell::kFavorPostNotification, other);
    EXPECT_EQ(cell->favorView()->favorBtnLabel()->text(), "5");
}

TEST_F(FrsCellTest, AuthorTapsOpenThePersonalAndMedalPages) {
    recordCommand(ZQCPersonalMessageDataConfig::kOpenCommand);
    std::vector<std::string> opened;
    ZQCCellWebPages::setOpener(
        [&](const std::shared_ptr<ui::ViewController>&, const std::string& url) { opened.push_back(url); });
    auto item = thread();
    auto cell = bound(item);
    auto forum = std::make_shared<ZQCFrsBarInfo>();
    forum->barName = "吧名";
    // The forum is set after binding; its name still travels as the message of the command that
    // opens the personal page.
    cell->setBarInfo(forum);

    cell->clickUserName();
    ASSERT_EQ(sent_.size(), 1u);
    auto personal = std::dynamic_pointer_cast<ZQCPersonalMessageDataConfig>(sent_[0].config);
    ASSERT_TRUE(personal);
    EXPECT_EQ(personal->userID, "12345");
    EXPECT_EQ(personal->personalSourceType, 8);
    EXPECT_EQ(personal->message, "吧名");
    EXPECT_EQ(personal->navigationController.lock(), navigation_);

    cell->clickMedal();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].ends_with("/mo/q/icon/panelIcon?user_id=12345"));
    EXPECT_FALSE(cell->bageClicked());
    const auto& events = ZQCNewStatisticLogService::sharedInstance()->events();
    // One entry is expected for the name, medal and badge taps together, so a second one logged by
    // any of them would fail here.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, "c10134");
    EXPECT_EQ(events[0].extraParams, (std::vector<std::pair<std::string, std::string>>{{"obj_type", "3"}}));

    // An id that is not all digits never reaches an address.
    for (const char* id : {"12&x=1", "", "12 3"}) {
        // Only the item changes and the cell isn't bound again, so the tap has to read the id from
        // the item at that moment.
        item->authorInfo->uID = id;
        cell->clickMedal();
    }
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(ZQCCellWebPages::medalPanelURL("12/../x"), std::nullopt);
}

TEST_F(FrsCellTest, ManageAndActivityTaps) {
    auto item = thread();
    item->uIsManager = base::Number(true);
    // The list is empty while the cell is bound; the activity added later is found because the
    // item and the cell share the same array.
    item->actInfo = base::Array::create();
    auto cell = bound(item);
    cell->setIndexPath(ui::IndexPath(0, 4));
    auto managers = std::make_shared<ManagerTaps>();
    cell->setDelegate(managers);
    // The first tap falls to the row callback and the second, once inBaOrg is true, to the thread
    // callback. "row 4" comes from the index path: the helper had set the row index to 0.
    cell->managerHandler();
    managers->inBaOrg = true;
    cell->managerHandler();
    EXPECT_EQ(managers->log, (std::vector<std::string>{"row 4", "1001"}));
    EXPECT_EQ(cell->managerBtn()->frame().y(), cell->cellContentView()->frame().maxY());

    std::vector<std::string> opened;
    ZQCCellWebPages::setOpener(
        [&](const std::shared_ptr<ui::ViewController>&, const std::string& url) { opened.push_back(url); });
    auto activity = std::make_shared<ZQCActivityItem>();
    activity->activityType = "1";
    item->actInfo->add(activity);
    // Without an address the tap opens nothing. After the address is filled in, the same object
    // opens it unchanged, and the whole test leaves a single log entry.
    cell->handleActivityButtonTap();
    EXPECT_TRUE(opened.empty());
    activity->url = "https://activity.example.com/lottery?id=1";
    cell->handleActivityButtonTap();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://activity.example.com/lottery?id=1"}));
    ASSERT_EQ(ZQCNewStatisticLogService::sharedInstance()->events().size(), 1u);
    EXPECT_EQ(ZQCNewStatisticLogService::sharedInstance()->events()[0].key, "lottery");
}

TEST_F(FrsCellTest, NarrowScreensShortenTheMedalRowBeforeTheCounts) {
    // Set before any line is created, so that all the frames below are laid out for a screen 320
    // points wide.
    ui::Screen::setMainProfile({"phone", {320, 480}, 2, ui::UserInterfaceIdiom::Phone});
    struct Case {
        double room;
        bool hidden;
        double width;
    };
    // Room is the space between the name's right edge and the limit. Three medals take 75 points;
    // 45 leaves a banner of 40 and 25 one of 20. At 10 the banner is hidden, though its frame
    // still reads 20, so the flag has to be checked along with the width.
    const Case kCases[] = {{10, true, 20}, {25, false, 20}, {45, false, 40}, {75, false, 75}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.room);
        // Each case gets a new line because the adjustment changes the banner it is called on, and
        // a shortened one would carry over into the next case.
        auto line = ZQCFrsCellTopView::create({0, 0, 320, 47});
        auto author = std::make_shared<ZQCPBTopViewItem>();
        author->nameShow = "作者";
        auto medal = std::make_shared<ZQCIconInfo>();
        medal->icon = "http://img.example.com/m.png";
        author->userMedals = base::Array::create({medal, medal, medal});
        line->bindData(author, 35);
        line->adjustNameLabelWithMaxWidth(line->nameLable()->frame().maxX() + c.room);
        EXPECT_EQ(line->medalBanner()->isHidden(), c.hidden);
        EXPECT_EQ(line->medalBanner()->frame().width(), c.width);
    }
    // A name running past the counts is cut 5 pt before them.
    auto line = ZQCFrsCellTopView::create({0, 0, 320, 47});
    auto author = std::make_shared<ZQCPBTopViewItem>();
    author->nameShow = std::string(60, 'n');
    line->bindData(author, 35);
    line->adjustNameLabelWithMaxWidth(200);
    EXPECT_EQ(line->nameLable()->frame().maxX(), 195);
}

} // namespace
