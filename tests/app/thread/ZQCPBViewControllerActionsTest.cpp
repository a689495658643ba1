/*
 * Drives the thread page the way a user does and checks where each action leads: taps on rows,
 * calls from cells through the cell host, the reply box, the navigation buttons and the more menu.
 * The fixture supplies the screen, the navigation, the peer server and a clock that the tests move
 * by hand, so a test acts, advances the clock and then reads the result. Most tests open a thread
 * first and then run a table of cases against that page. Cases that depend on how the page was
 * loaded start again from a fresh screen. Link openers, openable schemes and sync settings are
 * shared by the process, so they are put back afterwards.
 */
#include "app/thread/ThreadPageOverPeer.h"

#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/photos/ZQCPhotoBrowser.h"
#include "app/thread/FloorViewController.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBLinkOpeners.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/cells/ZQCPBPromotionCell.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "peer/ProtobufCommands.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A thread page of twelve floors with one promotion placed third, linked
// the way the case asks.
std::string promotionPage(const std::string& urlType, const std::string& url, const std::string& iosUrl) {
    // Builds the floors as one JSON list, with a comma before every floor but the first. For n = 1
    // the entry starts with id 1 and floor 1 and no separator.
    std::string floors;
    for (int n = 1; n <= 12; ++n)
        floors += (n > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(n) + R"(, "floor": )" +
                  std::to_string(n) + R"(, "time": 1700000000, "author_id": 7, "content": [{"type": 0, "text": "第)" +
                  std::to_string(n) + R"(楼"}]})";
    // urlType goes in without quotes and so must read as a JSON number, while the two addresses
    // are put between quotes unescaped and must not hold quotes or backslashes. With pos_name "3"
    // the promotion is expected at row index 2, which is the row the test taps.
    return R"({"error": {"errorno": 0}, "data": {"forum": {"id": 81570, "name": "天气"},
        "anti": {"zqs": "live-token"}, "thread": {"id": 900, "title": "主题", "author": {"id": 7}},
        "page": {"current_page": 1, "total_page": 1, "has_more": 0, "has_prev": 0},
        "banner_list": {"app": [{"id": "ad7", "name": "推广", "url_type": )" +
           urlType + R"(, "url": ")" + url + R"(", "ios_url": ")" + iosUrl +
           R"(", "pos_name": "3", "goods_info": [{"id": 1, "user_name": "应用", "thread_title": "说明",
            "goods_style": 1}]}]},
        "post_list": [)" +
           floors + "]}}";
}

class ZQCPBViewControllerActionsTest : public threadtest::ThreadPageOverPeer {
protected:
    // The openers and the scheme list outlive the screen, so they are cleared here even when a
    // test stopped early. Otherwise the next test would reach an opener whose captured locals are
    // gone.
    void TearDown() override {
        ZQCPBLinkOpeners::setUrlOpener({});
        ZQCPBLinkOpeners::setLinkOpener({});
        ui::Application::shared().setOpenableSchemes({});
        threadtest::ThreadPageOverPeer::TearDown();
    }

    // The thread page answers with `body` from now on.
    void answerWith(std::string body) {
        // The handler copies the body, because it answers requests long after the parameter has
        // gone out of scope. The route has to be set before open(), which is what asks for the
        // page.
        server_.route(ZQCPBModel::kPath, ZQCPBModel::kCommand,
                      peer::ProtobufCommands::serve(kSignSuffix,
                                                    [body](const peer::ProtobufCommands::Decoded&) { return body; }));
    }

    // The row is used as an index without a check, so callers first assert that entries() is
    // larger. An entry that holds something other than a floor, such as a promotion, gives null.
    std::shared_ptr<ZQCPBCellItem> entry(size_t row) const {
        return (*screen_->pbModel()->pbListItem()->items)[row].objectAs<ZQCPBCellItem>();
    }

    // A finger taps a row of the floor section near its left edge (clear of
    // its buttons).
    void tapRow(long row) {
        // The row's rectangle is in table coordinates while touches are given in window
        // coordinates, hence the conversion. The row has to be on screen for the tap to land on
        // it.
        const auto rect = table().rectForRow(ui::IndexPath(ZQCPBViewController::kFloorSection, row));
        touches_.tap(
            table().convertPointToView({rect.origin.x + 10, rect.origin.y + rect.height() / 2}, window_.get()));
        time_.advance(1);
    }
};

// The outside cases differ only in the scheme of the iOS address, so the table shows which schemes
// the page lets through. A case that opens nothing must neither add an outside address nor push a
// web page, yet its click still counts.
TEST_F(ZQCPBViewControllerActionsTest, APromotionRowOpensOnlyWebPagesAndTheStoreAndLogsEveryTap) {
    struct Case {
        const char* name;
        const char* urlType;
        const char* url;
        const char* iosUrl;
        const char* openedOutside;
        bool webPage;
    };
    const Case kCases[] = {
        {"a web page inside", "1", "https://ads.example.com/p", "", nullptr, true},
        {"a web address outside", "2", "", "https://ads.example.com/app", "https://ads.example.com/app", false},
        {"the store", "2", "", "itms-apps://store.example.com/app/id1", "itms-apps://store.example.com/app/id1", false},
        {"a script address", "2", "", "javascript:alert(1)", nullptr, false},
        {"a local file", "2", "", "file:///etc/passwd", nullptr, false},
        {"another application", "2", "", "otherapp://pay?to=x", nullptr, false},
    };
    // All the schemes in the table are declared openable. A refusal therefore has to come from the
    // page's own choice and not from the application being unable to open the address.
    ui::Application::shared().setOpenableSchemes({"http", "https", "itms-apps", "javascript", "file", "otherapp"});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        answerWith(promotionPage(c.urlType, c.url, c.iosUrl));
        ASSERT_NO_FATAL_FAILURE(open(int64_t{900}));
        // The list of opened addresses keeps growing across the cases, so the count before the tap
        // is kept and compared. If one address was opened earlier, an outside case must end with
        // two.
        const auto opened = ui::Application::shared().openedURLs().size();
        // Guards the direct access to item 2 further down.
        ASSERT_GT(entries(), 3u);
        // Section 1 holds the floors and row 2 is the third place. The cast fails if an ordinary
        // floor was put there instead.
        auto row = std::dynamic_pointer_cast<ZQCPBPromotionCell>(table().cellForRow(ui::IndexPath(1, 2)));
        ASSERT_TRUE(row) << "the promotion takes its place among the floors";
        auto& logs = *ZQCSendLogService::sharedInstance();
        // This is an absolute count, unlike the one for opened addresses, so the log has to be
        // empty again when each case begins.
        EXPECT_EQ(logs.realTimeShowAdsArray().size(), 1u) << "shown once, when the row was made";
        // The row height the table uses must be the one the promotion cell computes for this very
        // item, or the cell would be cut off or leave a gap.
        EXPECT_DOUBLE_EQ(table().rectForRow(ui::IndexPath(1, 2)).height(),
                         ZQCPBPromotionCell::cellHeight(
                             (*screen_->pbModel()->pbListItem()->items)[2].objectAs<ZQCPromotionItem>().get()));

        tapRow(2);
        EXPECT_EQ(logs.realTimeClickAdsArray().size(), 1u) << "the click is logged whatever opens";
        EXPECT_EQ(screen_->currentPromotionCell(), row);
        const auto& urls = ui::Application::shared().openedURLs();
        if (c.openedOutside) {
            ASSERT_EQ(urls.size(), opened + 1);
            EXPECT_EQ(urls.back().absoluteString(), c.openedOutside);
        } else {
            EXPECT_EQ(urls.size(), opened);
        }
        // Compares two booleans, so the check works both ways: the inside case needs a web page on
        // top, and the others must not have one.
        EXPECT_EQ(std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController()) != nullptr,
                  c.webPage);
    }
}

// One open page serves all cases. Each case edits the answer in place and calls setReplyInfo() to
// push the values to the box, so nothing is loaded again between them.
TEST_F(ZQCPBViewControllerActionsTest, TheReplyBoxTakesTheThreadAndOffersVoiceOnlyWhereAllowed) {
    struct Case {
        const char* name;
        const char* forumId;
        bool threadAllowsVoice;
        uint32_t options;
    };
    const Case kCases[] = {
        {"voice allowed", "81570", true, 0},
        {"voice not allowed here", "81570", false, ZQCPbReplyView::kHideVoiceBadge},
        {"the forum that never takes voice", ZQCPBViewController::kNoVoiceForumId, true,
         ZQCPbReplyView::kHideVoiceBadge},
    };
    // The references taken next point into the loaded answer and the screen's reply box. They stay
    // good because the test does not load the thread again.
    ASSERT_NO_FATAL_FAILURE(open());
    auto& answer = *screen_->pbModel()->pbListItem();
    auto& box = *screen_->replayView();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        answer.forumId = c.forumId;
        // The flag and the tip are changed together: a thread that takes voice has no tip, and one
        // that refuses it has both a zero flag and a text to show.
        answer.enabledSendVoice = base::Number(c.threadAllowsVoice ? 1 : 0);
        answer.disabledSendVoiceTips = c.threadAllowsVoice ? "" : "本贴不能发语音";
        screen_->setReplyInfo();
        EXPECT_EQ(box.inputBarStyleOptions(), c.options);
        EXPECT_EQ(box.threadId(), answer.threadId);
        EXPECT_EQ(box.forumId(), c.forumId);
        EXPECT_EQ(box.barName(), answer.barName);
        EXPECT_EQ(box.replyNumStr(), answer.iReplayNum);
        // The badge and the response follow different rules. In the third case the forum hides the
        // badge, but the thread itself allows voice, so the answer here is still true.
        EXPECT_EQ(screen_->zqcPbReplyViewShouldRespondVoice(box), c.threadAllowsVoice)
            << "a thread that forbids voice says why instead";
    }

    // The box is hidden first, so that finding it visible afterwards can only be the work of the
    // button press.
    box.setHidden(true);
    screen_->onReplyButtonPressed();
    EXPECT_FALSE(box.isHidden());
    EXPECT_EQ(box.replyUid(), answer.floorOwnerId) << "a reply to the thread answers its starter";
    screen_->onReplyViewCancel();
    EXPECT_TRUE(box.isHidden());
}

// The same drag of 300 points is made twice, once during recording and once after it. Since only
// the recording state differs, the second drag proves that the first one was held back by it.
TEST_F(ZQCPBViewControllerActionsTest, WhileVoiceIsRecordedTheFloorsDoNotMove) {
    ASSERT_NO_FATAL_FAILURE(open());
    screen_->hasRecording();
    dragUp(300);
    EXPECT_DOUBLE_EQ(table().contentOffset().y, 0);
    screen_->hasRecorded();
    dragUp(300);
    EXPECT_GT(table().contentOffset().y, 0);
}

TEST_F(ZQCPBViewControllerActionsTest, APictureTapOpensTheBrowserWithTheThreadAndTheViewMode) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto host = screen_->cellHost();
    // One picture address is enough here, and the same array serves all cases. What changes
    // between them is the picture id and the state of the page.
    auto urls =
        base::Array::create({base::Value(base::Dictionary::create({{"cdn_url", "http://127.0.0.1/pic/a.jpg"}}))});
    struct Case {
        const char* name;
        const char* picId;
        bool seeLz;
        int64_t viewMode;
        bool opens;
    };
    const Case kCases[] = {
        {"every floor", "a", false, 1, true},
        {"thread starter only", "a", true, 3, true},
        {"no picture id", "", false, 1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The browser of the previous case has to go first. Without this the case with no picture
        // id would find the old browser still presented and seem to have opened one.
        if (screen_->presentedViewController())
            screen_->dismissViewController(false, {});
        time_.advance(1);
        screen_->setIsSeeLz(c.seeLz);
        screen_->setPbViewMode(c.viewMode);
        // The cell passes on just the picture's own facts. The thread, the forum, the starter
        // filter and the view mode are expected to be added by the page.
        auto info = base::Dictionary::create({{"picId", c.picId}, {"picIndex", "0"}, {"imageUrlArray", urls}});
        host->displayImageWithInfo(info, false, nullptr);
        time_.advance(1);
        auto browser = std::dynamic_pointer_cast<ZQCPhotoBrowser>(screen_->presentedViewController());
        ASSERT_EQ(browser != nullptr, c.opens);
        if (!browser)
            continue;
        const auto& sent = browser->photoInfo();
        const auto& answer = *screen_->pbModel()->pbListItem();
        // A missing key reads as "(none)", while a missing id in the answer reads as "?" below.
        // The two differ on purpose, so a value absent on both sides still fails the comparison.
        auto text = [&](const char* key) {
            const auto* value = sent->lookup(key).string();
            return value ? *value : std::string("(none)");
        };
        EXPECT_EQ(text("ZQCPhotoPicIDKey"), c.picId);
        EXPECT_EQ(text("ZQCPhotoThreadIDKey"), answer.threadId.value_or("?"));
        EXPECT_EQ(text("ZQCPhotoForumIDKey"), answer.forumId.value_or("?"));
        // The starter filter travels as a number, 1 or 0, and the view mode goes through
        // unchanged, so the second case must carry 1 and 3.
        EXPECT_EQ(sent->lookup("ZQCPhotoFloorOwnerKey").int64Value(), c.seeLz ? 1 : 0);
        EXPECT_EQ(sent->lookup("ZQCPhotoPBViewModeKey").int64Value(), c.viewMode);
    }
}

// Both openers write to one list tagged with their kind, so a single comparison checks the route,
// the text and the order of all calls.
TEST_F(ZQCPBViewControllerActionsTest, LinksInFloorsGoToTheInstalledOpenersFromThisScreen) {
    std::vector<std::pair<std::string, std::string>> opened;
    auto record = [&](const char* kind) {
        // The kind is copied but the list is held by reference, so these openers may run only
        // while the test body does. TearDown() drops them afterwards.
        return [&opened, kind](const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
            opened.emplace_back(kind, link);
            EXPECT_TRUE(std::dynamic_pointer_cast<ZQCPBViewController>(from));
        };
    };
    ZQCPBLinkOpeners::setUrlOpener(record("url"));
    ZQCPBLinkOpeners::setLinkOpener(record("link"));
    auto sync = std::make_shared<SyncData>();
    // The background decoration link is built from this address, so it has to be in the settings
    // before the decoration is clicked.
    sync->pbPaoPaoH5Url = "https://www.example.com/props";
    ZQCSyncSettings::getInstance()->syncData = sync;
    ASSERT_NO_FATAL_FAILURE(open());
    auto host = screen_->cellHost();

    // Six calls are made and four entries are expected. The empty decoration id and the missing
    // address must reach no opener at all.
    host->clickUrlWithUrl(std::string("https://www.example.com/p/1"));
    host->parseLink("frs:摄影");
    host->clickXiaoYingTail(std::string("tail:7"));
    host->clickBgBubbleWithPostId("12&x=1#y");
    host->clickBgBubbleWithPostId("");
    host->clickUrlWithUrl(std::nullopt);

    // In the last entry & becomes %26, = becomes %3D and # becomes %23. Left as they were, they
    // would split the id into a second parameter and a fragment.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"url", "https://www.example.com/p/1"},
        {"link", "frs:摄影"},
        {"link", "tail:7"},
        {"link", "https://www.example.com/props?props_id=12%26x%3D1%23y"},
    };
    EXPECT_EQ(opened, expected) << "the decoration id is one escaped query value";
    // The settings object is shared, so the test's data is taken out again.
    ZQCSyncSettings::getInstance()->syncData = nullptr;
}

// Follows the request a cell sends through its host until the floor page is on top of the
// navigation, then checks that both pages know each other.
TEST_F(ZQCPBViewControllerActionsTest, AFloorOpensItsFloorPageWhichReportsBackHere) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_GT(entries(), 1u);
    auto floor = entry(1);
    // The request carries both the id and the item. The new page must hold the very same item
    // object, since the comparison below is between pointers.
    ZQCPBFloorPageRequest request;
    request.threadId = screen_->pbModel()->pbListItem()->threadId;
    request.postId = floor->iPostID;
    request.itemFromPb = floor;
    request.isShouldDisPlayReplayView = true;
    screen_->cellHost()->openFloorPage(request);
    time_.advance(1);

    auto page = std::dynamic_pointer_cast<FloorViewController>(navigation_->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->postId(), floor->iPostID);
    EXPECT_EQ(page->itemFromPb(), floor);
    EXPECT_EQ(page->pbViewController(), screen_);
    // The thread page must be ready to take the report that the floor page sends when the reader
    // comes back.
    EXPECT_TRUE(screen_->answersReturnFromFloor());
}

// The more button simply follows the enabled flag. The starter button needs the flag and a kind
// other than "0", so in the third case enabling the bar revives one button and leaves the other
// off.
TEST_F(ZQCPBViewControllerActionsTest, NavigationButtonsFollowTheReplyBoxButTheStarterButtonKeepsItsKind) {
    struct Case {
        const char* name;
        bool enabled;
        const char* starterKind;
        bool moreTakesTouches;
        bool starterTakesTouches;
    };
    const Case kCases[] = {
        {"enabled", true, "1", true, true},
        {"disabled while sending", false, "1", false, false},
        {"enabled, starter of kind 0", true, "0", true, false},
    };
    ASSERT_NO_FATAL_FAILURE(open());
    // The buttons are made here and handed to the screen, so the test does not depend on how the
    // navigation bar was built.
    auto more = ui::Button::create();
    auto starter = ui::Button::create();
    screen_->setPbMoreButton(more);
    screen_->setFloorButton(starter);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The kind is written before the call, because the starter button's state is worked out
        // from it at that moment.
        screen_->pbModel()->pbListItem()->threadAuthorType = c.starterKind;
        screen_->setButtonAtNavigationBar(c.enabled);
        EXPECT_EQ(more->isUserInteractionEnabled(), c.moreTakesTouches);
        EXPECT_EQ(starter->isUserInteractionEnabled(), c.starterTakesTouches);
    }
}

// The menu must show the state of the page at the moment it opens. The view mode is given to
// open(), so each case needs a fresh screen and a load of its own.
TEST_F(ZQCPBViewControllerActionsTest, TheMoreMenuTakesThePagesAndTheOrderOfThePage) {
    struct Case {
        const char* name;
        int64_t viewMode;
        bool descending;
    };
    // The order follows the bit with value 4 in the view mode: 4 has it and is descending, while 1
    // and 3 do not and are ascending.
    const Case kCases[] = {{"ascending", 1, false}, {"descending", 4, true}, {"starter only", 3, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        ASSERT_NO_FATAL_FAILURE(open(std::nullopt, c.viewMode));
        auto menu = ZQCPBMoreController::create(screen_);
        // The menu is installed beforehand, so the values filled in by doMoreThing() can be read
        // from this object.
        screen_->setPbMoreController(menu);
        auto box = screen_->replayView();
        box->setHidden(false);
        // Editing is started so that there is a keyboard to put away. Otherwise the last check
        // would hold without the page doing anything.
        box->beginEditting();
        screen_->doMoreThing();
        EXPECT_EQ(menu->currentPage(), screen_->pbModel()->currentLastPage());
        EXPECT_EQ(menu->totalPage(), screen_->pbModel()->totalPage());
        EXPECT_GE(menu->totalPage(), 1);
        EXPECT_EQ(menu->isDescendScan(), c.descending);
        EXPECT_FALSE(box->growingTextView()->isFirstResponder()) << "the keyboard goes down first";
    }
}

// Either sign of failure is enough by itself. The first case has a usable address but a nonzero
// result, and the other two report 0 but bring no address or an empty one.
TEST_F(ZQCPBViewControllerActionsTest, AVideoThatCannotBeResolvedSaysSo) {
    struct Case {
        const char* name;
        int32_t result;
        std::optional<std::string> address;
    };
    const Case kCases[] = {
        {"a failure", 3, std::string("https://video.example.com/v.mp4")},
        {"no address", 0, std::nullopt},
        {"an empty address", 0, std::string()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the text left by the case before, which would otherwise satisfy the check even if
        // nothing was shown.
        ZQCProgressHUD::resetForTesting();
        screen_->requestSourceURLResult(c.result, c.address);
        EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), ZQCPBViewController::kVideoParseErrorText);
    }
}

} // namespace
