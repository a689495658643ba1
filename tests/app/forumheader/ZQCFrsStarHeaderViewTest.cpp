/*
 * Tests the header of a star's forum and the countdown view that goes with it. The header is bound
 * to dictionaries of forum and star data, then read back for its frames, labels and fans card
 * values, and tapped to see which banners open a link and are logged. The countdown is run on the
 * test clock, where each second takes one from the interval and rewrites two number and unit
 * pairs. Link opening and logging go through shared state, which the header's fixture replaces or
 * resets around each test.
 */
#include "app/cells/CellTestSupport.h"
#include "app/forumheader/FrsHeaderTestSupport.h"

#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/forumheader/ZQCStarTimeView.h"

#include "app/items/ZQCCommonFansItem.h"
#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/base/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

class FrsStarHeaderViewTest : public zqtest::CellTest {
protected:
    FrsStarHeaderViewTest() {
        page_->screen = navigation_->topViewController();
        // The tests compare the exact number of log records, so records from earlier tests have to
        // go first.
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        // The opener only notes the link, so a tap opens nothing. It captures this fixture, which
        // is why the destructor must reset it before links_ is gone.
        ZQCFrsHeaderLinks::setLinkOpener(
            [this](const std::shared_ptr<ui::ViewController>&, const std::string& link) { links_.push_back(link); });
    }
    ~FrsStarHeaderViewTest() override {
        ZQCFrsHeaderLinks::resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    static std::shared_ptr<ZQCStarInfo> starInfo() {
        auto star = std::make_shared<ZQCStarInfo>();
        star->head = "http://pictures.example.com/star head.jpg";
        star->top = "http://pictures.example.com/top.jpg";
        star->fans = std::make_shared<ZQCCommonFansItem>();
        // The card's flags arrive as strings; the header gives them back as the numbers 1 and 0,
        // while num stays a string.
        star->fans->open = "1";
        star->fans->isGet = "0";
        star->fans->num = "8848";
        return star;
    }

    // Order matters here: the delegates are set and the header is shown before it is bound, and
    // the layout pass comes last so that the frames read by the tests are final.
    std::shared_ptr<ZQCFrsStarHeaderView> bound(int64_t headType, std::shared_ptr<ZQCFrsBarInfo> info) {
        auto header = ZQCFrsStarHeaderView::create({0, 0, 768, 105}, headType);
        header->setSubViewDelegate(page_, page_);
        show(header);
        header->bindStarData(
            base::Dictionary::create({{"baInfo", base::Value(info)}, {"starInfo", base::Value(starInfo())}}), "1");
        window_->layoutIfNeeded();
        return header;
    }

    std::shared_ptr<zqtest::RecordingHeaderPage> page_ = std::make_shared<zqtest::RecordingHeaderPage>();
    std::vector<std::string> links_;
};

TEST_F(FrsStarHeaderViewTest, TopPictureLayoutAndFansCard) {
    auto header = bound(3, zqtest::makeBarInfo("12", "明星", true));
    EXPECT_EQ(header->starImgBgView()->frame(), (ui::Rect{0, 0, 768, 152}));
    EXPECT_EQ(header->starView()->frame().y(), 152);
    // The star view begins under the 152 point picture, and 152 + 105 - 1 = 256 puts the separator
    // on the last point of a header 105 high.
    EXPECT_EQ(header->seperatorView()->frame().y(), 256);
    // The tap area ends at 112, 40 points above the picture's lower edge.
    EXPECT_EQ(header->starTopTapView()->frame(), (ui::Rect{0, 0, 768, 112}));
    EXPECT_EQ(header->followLabel()->text(), "粉丝");
    EXPECT_EQ(header->baNameLabel()->text(), "明星吧");
    EXPECT_EQ(header->isOpen(), 1);
    EXPECT_EQ(header->isGet(), 0);
    EXPECT_EQ(header->num(), "8848");
    // The like button and the level view take turns: for this forum the level is shown and the
    // button is hidden.
    EXPECT_TRUE(header->likeBtn()->isHidden());
    EXPECT_FALSE(header->levelView()->isHidden());
    // A forum without a fans card shows none of the previous card.
    auto plain = std::make_shared<ZQCFrsBarInfo>();
    plain->barId = "13";
    plain->barName = "另一个";
    // The same header is bound again, now without star data, so the values of the first card have
    // to be reset and not merely left unset.
    header->bindStarData(base::Dictionary::create({{"baInfo", base::Value(plain)}}), std::nullopt);
    EXPECT_EQ(header->isOpen(), 0);
    EXPECT_FALSE(header->num());
}

TEST_F(FrsStarHeaderViewTest, TopPictureTapRoutesOnlyBannersOfTypeTwo) {
    struct Case {
        const char* type;
        std::vector<std::string> links;
        size_t logged;
    };
    for (const auto& c : {Case{"1", {}, 0}, Case{"2", {"zequa:pb?tid=5"}, 1}}) {
        SCOPED_TRACE(c.type);
        // The fixture lives through both rounds, so the links and the log are emptied by hand
        // before each.
        links_.clear();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        auto info = zqtest::makeBarInfo();
        info->bannerItem = std::make_shared<ZQCFrsBannerItem>();
        info->bannerItem->type = c.type;
        // Both rounds carry the same link, which leaves the banner's type as the only thing that
        // can decide.
        info->bannerItem->value = "zequa:pb?tid=5";
        auto header = bound(3, info);
        header->jumpToStarBarLink(2);
        EXPECT_EQ(links_, c.links);
        EXPECT_EQ(ZQCNewStatisticLogService::sharedInstance()->records().size(), c.logged);
        // For type 1 the tap view doesn't take touches at all, besides the handler ignoring the
        // call made directly above.
        EXPECT_EQ(header->starTopTapView()->isUserInteractionEnabled(), c.logged == 1);
        // Each round puts a header in the same window, so the old one is taken out before the next
        // is shown.
        header->removeFromSuperview();
    }
}

} // namespace

namespace {

class StarTimeViewTest : public zqtest::CellTest {
protected:
    // Lists the view's texts in reading order: number, unit, number, unit.
    static std::vector<std::string> shown(const ZQCStarTimeView& view) {
        return {view.firstInput()->text(), view.firstLabel()->text(), view.secondInput()->text(),
                view.secondLabel()->text()};
    }
};

TEST_F(StarTimeViewTest, EachTickShowsTheTwoLargestUnitsLeft) {
    struct Case {
        const char* name;
        double interval;
        std::vector<std::string> afterOneTick;
    };
    // Most intervals are one second above the value to be shown, because the texts are read after
    // one tick. For example 190801 becomes 190800, which is 2 days and 5 hours. 86400 left still
    // counts in days, while 3600 drops to 3599 and so shows 59 minutes and 59 seconds.
    const Case kCases[] = {
        {"days and hours", 2 * 86400 + 5 * 3600 + 1, {"2", "天", "5", "小时"}},
        {"exactly a day", 86401, {"1", "天", "0", "小时"}},
        {"hours and minutes", 3 * 3600 + 7 * 60 + 1, {"3", "小时", "7", "分钟"}},
        {"minutes and seconds", 3600, {"59", "分钟", "59", "秒"}},
        {"the last second", 1, {"0", "分钟", "0", "秒"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto view = ZQCStarTimeView::create({0, 0, 80, 40});
        view->setInterval(c.interval);
        view->start();
        ASSERT_TRUE(view->timer());
        time_.advance(1);
        EXPECT_EQ(shown(*view), c.afterOneTick);
        EXPECT_DOUBLE_EQ(view->interval(), c.interval - 1);
        view->stop();
    }
}

TEST_F(StarTimeViewTest, NoTimeOrTooMuchShowsTheCapAndNeverRuns) {
    // Zero, a negative value and one second past the longest interval all take the same path:
    // start() makes no timer and the fixed cap text appears.
    for (double interval : {0.0, -5.0, ZQCStarTimeView::kLongestInterval + 1}) {
        SCOPED_TRACE(interval);
        auto view = ZQCStarTimeView::create({0, 0, 80, 40});
        EXPECT_EQ(view->titleLabel()->text(), "粉丝号倒计时");
        view->setInterval(interval);
        view->start();
        EXPECT_FALSE(view->timer());
        EXPECT_EQ(shown(*view), (std::vector<std::string>{"99", "天", "59", "小时"}));
        time_.advance(3);
        // The cap is for display only; the interval keeps the value it was given, even after three
        // seconds.
        EXPECT_DOUBLE_EQ(view->interval(), interval);
    }
}

TEST_F(StarTimeViewTest, CountsOncePerSecondEvenWhenStartedTwiceAndStopsAtNone) {
    auto view = ZQCStarTimeView::create({0, 0, 80, 40});
    view->setInterval(5);
    view->start();
    // A second start must not add a timer. With two running, two seconds would take four from the
    // 5 and leave 1, not 3.
    view->start();
    time_.advance(2);
    EXPECT_DOUBLE_EQ(view->interval(), 3) << "one timer only";
    // Ten seconds are far more than the 3 left, so this shows that the count halts at 0 instead of
    // going below it, and that the timer is let go.
    time_.advance(10);
    EXPECT_DOUBLE_EQ(view->interval(), 0);
    EXPECT_FALSE(view->timer());
    EXPECT_EQ(shown(*view), (std::vector<std::string>{"0", "分钟", "0", "秒"}));
}

TEST_F(StarTimeViewTest, TimerStopHaltsEveryRunningCountdown) {
    auto first = ZQCStarTimeView::create({0, 0, 80, 40});
    auto second = ZQCStarTimeView::create({0, 0, 80, 40});
    for (const auto& view : {first, second}) {
        view->setInterval(100);
        view->start();
    }
    time_.advance(1);
    // The notification is posted once and names no view, so both countdowns have to react to it on
    // their own.
    base::NotificationCenter::defaultCenter().post(ZQCStarTimeView::kTimerStopNotification);
    time_.advance(5);
    // Each lost one second before the notification, 100 - 1 = 99, and none in the five seconds
    // after it.
    EXPECT_DOUBLE_EQ(first->interval(), 99);
    EXPECT_DOUBLE_EQ(second->interval(), 99);
    EXPECT_FALSE(first->timer());
}

} // namespace
