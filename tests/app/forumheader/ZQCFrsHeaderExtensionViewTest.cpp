/*
 * Binds dictionaries to the block of rows under the forum header and checks which rows appear,
 * where they sit and what taps on them do. Each binding describes the whole block: a row whose
 * data is missing goes away, and those left close up, with dividers between them. Visitor mode,
 * the link opener and the stored ticket times live outside the view, so the fixture resets the
 * first two and the ticket test reads the third straight from its storage. Taps reach either the
 * recording page or the link opener.
 */
#include "app/cells/CellTestSupport.h"
#include "app/forumheader/FrsHeaderTestSupport.h"

#include "app/forumheader/ZQCFrsHeaderExtensionRows.h"
#include "app/forumheader/ZQCFrsHeaderExtensionView.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCCommonTicketItem.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCStarActivityItem.h"

#include "app/forumheader/ZQCFrsTicketRedPoint.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class FrsHeaderExtensionViewTest : public zqtest::CellTest {
protected:
    FrsHeaderExtensionViewTest() {
        // Visitor mode is kept in the shared settings, so it is reset before and after each test.
        ZQCAccountSettings::resetForTesting();
        page_->screen = navigation_->topViewController();
    }
    ~FrsHeaderExtensionViewTest() override {
        ZQCAccountSettings::resetForTesting();
        ZQCFrsHeaderLinks::resetForTesting();
    }

    static std::shared_ptr<ZQCCommonTicketItem> ticket(const char* time) {
        auto item = std::make_shared<ZQCCommonTicketItem>();
        item->ticketTime = time;
        return item;
    }

    // The index is written into both title and address, so the opened link tells which row was
    // used.
    static std::shared_ptr<base::Array> activities(size_t count) {
        auto array = base::Array::create();
        for (size_t i = 0; i < count; ++i) {
            auto item = std::make_shared<ZQCStarActivityItem>();
            item->title = "活动" + std::to_string(i);
            item->url = "zequa:activity?id=" + std::to_string(i);
            array->add(base::Value(item));
        }
        return array;
    }

    // The block starts with height 0; its real height is asked from heightOfView() after a
    // binding.
    std::shared_ptr<ZQCFrsHeaderExtensionView> block() {
        auto view = ZQCFrsHeaderExtensionView::create({0, 0, 768, 0});
        view->setController(page_);
        show(view);
        return view;
    }

    static std::vector<double> lines(const ZQCFrsHeaderExtensionView& view) {
        std::vector<double> ys;
        for (const auto& line : view.lineArray())
            ys.push_back(line->frame().y());
        return ys;
    }

    std::shared_ptr<zqtest::RecordingHeaderPage> page_ = std::make_shared<zqtest::RecordingHeaderPage>();
};

TEST_F(FrsHeaderExtensionViewTest, RowsStackInOrderWithDividers) {
    auto view = block();
    auto news = std::make_shared<ZQCFrsNewsInfo>();
    // No group data is given, yet the group row still shows, with a count of 0.
    view->bindData(base::Dictionary::create({{"topcode", base::Value(std::make_shared<ZQCFrsTopCode>())},
                                             {"newsInfo", base::Value(news)},
                                             {"hasGame", "1"},
                                             {"gameName", "三国"}}));
    // Top code 54, news 41, groups 46 (count 0), game 46.
    EXPECT_EQ(view->heightOfView(), 54 + 41 + 46 + 46);
    // A divider lies at the top of each row but the first: 54, then 54 + 41 = 95, then 95 + 46 =
    // 141.
    EXPECT_EQ(lines(*view), (std::vector<double>{54, 95, 141}));
    EXPECT_EQ(view->groupView()->groupLabel()->text(), " （0）");
    EXPECT_EQ(view->gameView()->frame().y(), 141);

    view->bindData(
        base::Dictionary::create({{"hasGame", "0"}, {"group", base::Dictionary::create({{"group_count", 7}})}}));
    // A hasGame of "0" removes the row just as missing data does. Only the group row is left, so
    // no divider remains.
    EXPECT_FALSE(view->gameView());
    EXPECT_FALSE(view->topCodeView());
    EXPECT_EQ(view->heightOfView(), 46);
    EXPECT_TRUE(lines(*view).empty());
    EXPECT_EQ(view->groupView()->groupLabel()->text(), " （7）");
}

TEST_F(FrsHeaderExtensionViewTest, VisitorTicketAndStarActivities) {
    // Visitor mode has to be set before the block is made, because the group row is already
    // missing before the first binding.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    std::vector<std::string> opened;
    ZQCFrsHeaderLinks::setLinkOpener(
        [&](const std::shared_ptr<ui::ViewController>&, const std::string& link) { opened.push_back(link); });
    auto view = block();
    EXPECT_FALSE(view->groupView());
    view->bindData(base::Dictionary::create(
        {{"ticket", base::Value(ticket("100"))}, {"baName", "明星"}, {"starActivities", base::Value(activities(3))}}));
    EXPECT_EQ(view->ticketView()->frame().y(), 0);
    EXPECT_EQ(view->ticketView()->ticketLabel()->text(), "明星吧巡演票务");
    EXPECT_EQ(lines(*view), std::vector<double>{46});
    // Three activities of 46 each make 138. The ticket row above takes another 46, as there is no
    // group row for a visitor.
    EXPECT_EQ(view->starActivityView()->heightOfView(), 138);
    EXPECT_EQ(view->heightOfView(), 46 + 138);

    // A second list keeps the first rows and height.
    view->bindData(base::Dictionary::create({{"starActivities", base::Value(activities(1))}}));
    // The ticket is missing from this binding, so its 46 goes away, while the activities stay at
    // 138 although only one was sent.
    EXPECT_EQ(view->heightOfView(), 138);
    view->starActivityView()->goToStartActivity(1);
    // Row 9 does not exist; the call is ignored and opens nothing.
    view->starActivityView()->goToStartActivity(9);
    EXPECT_EQ(opened, std::vector<std::string>{"zequa:activity?id=1"});
    page_->opensStarActivities = false;
    view->starActivityView()->goToStartActivity(2);
    EXPECT_EQ(opened.size(), 1u) << "the live page opens no star activity from these rows";
}

TEST_F(FrsHeaderExtensionViewTest, TicketRedPointFollowsTheTicketTime) {
    // Opens the same name space the red point uses, so the test sees what the view has stored.
    MXPConfig config(ZQCFrsTicketRedPoint::kNameSpace);
    auto view = block();
    // Returns whether the point shows after binding a ticket with the given time. The forum name
    // is part of the stored key, so each forum has its own record.
    auto bindTicket = [&](const char* time) {
        view->bindData(base::Dictionary::create({{"ticket", base::Value(ticket(time))}, {"baName", "明星"}}));
        return !view->ticketView()->redPointIcon()->isHidden();
    };
    // A time not seen before shows the point and stores the time, with the visit marked as "0".
    EXPECT_TRUE(bindTicket("100"));
    EXPECT_EQ(config.stringForKey("ticketTime明星"), "100");
    EXPECT_EQ(config.stringForKey("ticketAccessed明星"), "0");
    // A tap anywhere on the row opens the office and puts the point away.
    window_->layoutIfNeeded();
    const auto& row = *view->ticketView();
    // A null target view gives window coordinates, which the touch needs. The layout pass above
    // must come first, or the row's place would not be final.
    const auto onScreen = row.convertRectToView(row.bounds(), nullptr);
    touches_.tap({onScreen.midX(), onScreen.midY()});
    EXPECT_EQ(page_->calls, std::vector<std::string>{"ticketViewClick"});
    EXPECT_TRUE(view->ticketView()->redPointIcon()->isHidden());
    // The same time after a visit keeps the point hidden; only a changed time brings it back.
    EXPECT_FALSE(bindTicket("100"));
    // A later ticket shows the point again and forgets the visit.
    EXPECT_TRUE(bindTicket("200"));
    EXPECT_EQ(config.stringForKey("ticketAccessed明星"), "0");

    // A ticket without a time: once opened, the point stays away.
    auto untimed = [&] {
        view->bindData(base::Dictionary::create(
            {{"ticket", base::Value(std::make_shared<ZQCCommonTicketItem>())}, {"baName", "无时"}}));
        return !view->ticketView()->redPointIcon()->isHidden();
    };
    // This forum name has no record yet, so the point shows even without a time.
    EXPECT_TRUE(untimed());
    view->touchEndTicketView();
    EXPECT_FALSE(untimed());
    // Bound twice on purpose: the first binding after the visit must not undo it for the next one.
    EXPECT_FALSE(untimed());
}

} // namespace
