/*
 * Drives a forum banner through loading, tapping and closing, and reads the results from recorders
 * instead of real screens. The fixture swaps the process-wide openers for lambdas that write to
 * opened_, commands land in sent_, and delegate calls land in the owner's events. Taps are counted
 * from the shared statistics log. Because the server address, openers and log are shared by the
 * whole process, the constructor sets them and the destructor puts them back after waiting for the
 * storage queue.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"

#include "app/items/ZQCFrsBannerItem.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorageQueues.h"

#include "support/MainLoopWait.h"

#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

namespace {

// Keeps the delegate calls as words in the order they came, so one comparison checks what was
// called, how often and in what order.
class BannerOwner : public ZQCFrsBannerViewDelegate {
public:
    void zqcFrsBannerLoadFinished() override { events.push_back("loaded"); }
    void zqcFrsBannerViewDidClosed() override { events.push_back("closed"); }
    std::vector<std::string> events;
};

class FrsBannerViewTest : public zqtest::CellTest {
protected:
    FrsBannerViewTest() {
        // The forum address decides which links count as thread links: a /p/12345 link on
        // forum.example.com gives a thread, the same path on another host gives none.
        ZQCServerConfig::setCurrent(
            base::Value(base::Dictionary::create({{ZQCServerConfig::kForumServerKey, "http://forum.example.com"}})));
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        // Both openers capture this, so the destructor must reset them before the fixture is gone.
        // The prefixes "link:" and "thread:" show which of the two ways a tap took.
        ZQCFrsHeaderLinks::setLinkOpener([this](const std::shared_ptr<ui::ViewController>&, const std::string& link) {
            opened_.push_back("link:" + link);
        });
        ZQCFrsHeaderLinks::setThreadOpener([this](const std::shared_ptr<ui::NavigationController>&,
                                                  const std::string& thread) { opened_.push_back("thread:" + thread); });
    }
    ~FrsBannerViewTest() override {
        // Takes a turn on the storage queue with an empty block, so that a cache write queued by
        // closing a banner is not left running behind the next test.
        MXPStorageQueues::asyncQueue()->sync([] {});
        ZQCFrsHeaderLinks::resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    static std::shared_ptr<ZQCFrsBannerItem> item(const char* type, const char* value,
                                                  std::optional<std::string> url = std::nullopt) {
        auto banner = std::make_shared<ZQCFrsBannerItem>();
        banner->bannerType = type;
        banner->value = value;
        banner->bannerUrl = std::move(url);
        return banner;
    }

    std::shared_ptr<ZQCFrsBannerView> banner(std::shared_ptr<ZQCFrsBannerItem> bannerItem) {
        // The "12" given here is the value taps() looks for in the logged event; the two must stay
        // the same.
        auto view = ZQCFrsBannerView::create({0, 0, 768, 108}, std::move(bannerItem), std::string("12"), navigation_);
        view->setDelegate(owner_);
        show(view);
        return view;
    }

    size_t taps() const {
        size_t count = 0;
        // The key is compared first, so the parameters of other events are never touched. A
        // top_banner_ck event must carry at least one parameter, since front() is read without a
        // check.
        for (const auto& event : ZQCNewStatisticLogService::sharedInstance()->events())
            count += event.key == "top_banner_ck" && event.extraParams.front().second == "12";
        return count;
    }

    std::shared_ptr<BannerOwner> owner_ = std::make_shared<BannerOwner>();
    std::vector<std::string> opened_;
};

TEST_F(FrsBannerViewTest, HeightOnceThePictureLoaded) {
    const std::string url = "http://pictures.example.com/banner.jpg";
    // The suffix gives this banner an address that is never put in the cache, so it stays without
    // a picture while the second banner finds its own.
    auto waiting = banner(item("3", "", url + "?late"));
    EXPECT_EQ(waiting->displayHeight(), 0);
    // The button ends at the right edge, 723 + 45 = 768, and is centred in the height: (108 - 45)
    // / 2 = 31.5.
    EXPECT_EQ(waiting->closeButton()->frame(), (ui::Rect{723, 31.5, 45, 45}));
    EXPECT_TRUE(owner_->events.empty());

    cachedPicture(url);
    auto loaded = banner(item("3", "", url));
    time_.runUntilIdle();
    EXPECT_EQ(loaded->displayHeight(), 108);
    EXPECT_EQ(owner_->events, std::vector<std::string>{"loaded"});
    // A finished load without a picture tells nobody.
    waiting->imageFinishLoad(nullptr);
    // The height depends on the load having ended, not on a picture: a null picture still takes it
    // from 0 to 108.
    EXPECT_EQ(waiting->displayHeight(), 108);
    EXPECT_EQ(owner_->events.size(), 1u);
}

TEST_F(FrsBannerViewTest, ThreadLinksOfTheWebHost) {
    struct Case {
        const char* link;
        std::optional<std::string> thread;
    };
    // The id comes either from the path after /p/ or from the kz parameter, and a query behind the
    // path is cut off. A link with an empty id gives no value rather than an empty string.
    const Case kCases[] = {
        {"http://forum.example.com/p/12345", "12345"},
        {"https://forum.example.com/p/12345?see_lz=1", "12345"},
        {"http://forum.example.com/f?kz=678", "678"},
        {"http://forum.example.com/f?kz=", std::nullopt},
        {"http://forum.example.com/p/", std::nullopt},
        {"http://other.example.com/p/12345", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(ZQCFrsBannerView::threadIdOfLink(c.link), c.thread);
    }
}

TEST_F(FrsBannerViewTest, TapOpensByType) {
    recordCommand(ZQCEmojiDetailMessageDataConfig::kOpenCommand);
    recordCommand(ZQCFrsMessageDataConfig::kOpenCommand);
    struct Case {
        const char* type;
        const char* value;
        std::vector<std::string> opened;
        size_t commands;
    };
    // Types 1 and 4 send a command, 2 opens a thread and 5 opens its value as a link. An empty
    // link and the unhandled type 7 open nothing.
    const Case kCases[] = {
        {"1", "pack7", {}, 1},
        {"2", "http://forum.example.com/p/12345", {"thread:12345"}, 0},
        {"4", "摄影", {}, 1},
        {"5", "zequa:frs?kw=a", {"link:zequa:frs?kw=a"}, 0},
        {"5", "", {}, 0},
        {"7", "anything", {}, 0},
    };
    size_t logged = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        opened_.clear();
        sent_.clear();
        auto view = banner(item(c.type, c.value));
        view->bannerTaped();
        EXPECT_EQ(opened_, c.opened);
        EXPECT_EQ(sent_.size(), c.commands);
        // The log is not cleared between rows, so the expected count runs from 1 to 6; taps that
        // open nothing are counted too.
        EXPECT_EQ(taps(), ++logged);
        view->removeFromSuperview();
    }
    // The table only counts commands, so type 4 is tapped once more to check that the banner's
    // value arrives as the forum name.
    auto forum = banner(item("4", "摄影"));
    sent_.clear();
    forum->bannerTaped();
    ASSERT_EQ(sent_.size(), 1u);
    auto config = std::dynamic_pointer_cast<ZQCFrsMessageDataConfig>(sent_[0].config);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->forumName, "摄影");
}

TEST_F(FrsBannerViewTest, ClosingTellsTheOwnerBeforeTheFadeEnds) {
    auto view = banner(item("3", "http://www.example.com/"));
    view->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The owner hears of the close within the button's action, while the view is still in its
    // superview.
    EXPECT_EQ(owner_->events, std::vector<std::string>{"closed"});
    EXPECT_TRUE(view->superview());
    // The cache writes its file in the background.
    EXPECT_TRUE(zqtest::runUntil(
        [&] { return view->mxpCache()->objectForKey(ZQCFrsBannerView::kClosedTimeKey).isString(); }, true));
    // Only moving the test clock past the fade takes the view out of its superview.
    time_.advance(ZQCFrsBannerView::kCloseFadeSeconds);
    EXPECT_FALSE(view->superview());
}

} // namespace
