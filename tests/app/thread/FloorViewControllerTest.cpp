/*
 * Tests the floor page against a channel that the test answers by hand, so loading, scrolling,
 * replying and moderation can be checked one step at a time. A test opens the page, which leaves a
 * request waiting in the channel, then answers it with JSON or fails it with a code, and looks at
 * the rows, the reply box and what was reported on leaving. Delays pass only as the test advances
 * time_. The channel, the window size and the progress display are shared beyond one test, so the
 * main fixture resets them when it ends. A last fixture draws the page with real fonts into a
 * picture file.
 */
#include "app/thread/FloorTestChannel.h"

#include "app/thread/FloorViewController.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBCellTopView.h"
#include "app/thread/ZQCFloorContentView.h"
#include "app/thread/ZQCFloorModel.h"
#include "app/thread/ZQCFloorViewReplyHandlerDelegate.h"
#include "app/thread/ZQCPBViewController.h"

#include "app/reply/ZQCFloorPostQuery.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/postactions/ZQCForumManagerController.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/FileManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextView.h"
#include "support/UiTestFixture.h"
#include "app/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// One reply as JSON. The id is a number here but text in the answer, so tests compare it with
// strings such as "20".
std::string floorReply(int id, const std::string& author = "200", const std::string& name = "乙") {
    return R"({"id": ")" + std::to_string(id) + R"(", "author": {"id": ")" + author + R"(", "name_show": ")" + name +
           R"("}, "time": "1700000000", "content": [{"type": "0", "text": "好"}]})";
}

// Builds a whole floor answer with replies from..to, both included. floorPage(1, 1, 10, 15, 2) is
// page 1 of 2 with ten of fifteen replies. Nothing checks that the numbers agree, so the caller
// must keep them consistent. The anti argument is inserted as it is and must be a complete JSON
// object.
std::string floorPage(int page, int from, int to, int totalCount, int totalPage,
                      const std::string& anti = R"({"zqs": "token", "ifpost": "1", "ifvoice": 1})") {
    std::string list;
    for (int id = from; id <= to; ++id)
        list += (list.empty() ? "" : ",") + floorReply(id);
    return R"({"page": {"current_page": ")" + std::to_string(page) + R"(", "total_count": ")" +
           std::to_string(totalCount) + R"(", "total_page": ")" + std::to_string(totalPage) +
           R"("}, "subpost_list": [)" + list +
           R"(], "post": {"id": "70", "floor": "3", "time": "1700000000", "sub_post_number": ")" +
           std::to_string(totalCount) +
           R"(", "author": {"id": "100", "name_show": "甲"}, "content": [{"type": "0", "text": "楼"}]},)"
           R"( "thread": {"id": "7", "author": {"id": "100", "name_show": "甲"}},)"
           R"( "forum": {"id": "81570", "name": "摄影"}, "anti": )" +
           anti + "}";
}

// Taps the button that lies behind a row's content.
void tapBehind(ui::TableViewCell& row) {
    // Only direct subviews of the content view are searched, and the first button found gets the
    // tap.
    for (const auto& view : row.contentView()->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
            return;
        }
    }
    // Records a failure but doesn't stop the test, which runs on without a tap.
    ADD_FAILURE() << "no button behind the row";
}

class LeaveRecorder : public ZQCFloorViewReplyHandlerDelegate {
public:
    // Answering true declares that this delegate wants the report made when the page is left.
    bool answersReturnFromFloor() const override { return true; }
    void returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& floor,
                                              const std::optional<std::string>& postId) override {
        reports.emplace_back(floor, postId);
    }
    // Holds the floor by shared pointer, so a test can check that it is the very object the model
    // holds.
    std::vector<std::pair<std::shared_ptr<ZQCFloorListItem>, std::optional<std::string>>> reports;
};

class FloorViewControllerTest : public zqtest::UiTest {
protected:
    FloorViewControllerTest() {
        // Reset before the navigation is built, so a size left by an earlier test can't affect
        // this one.
        resetZQCWindowSizeForTesting();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
    }
    ~FloorViewControllerTest() override {
        navigation_.reset();
        // Takes this test's channel out of the shared place, so later requests don't land in it.
        ZQCMessageChannel::install(nullptr);
        ZQCProgressHUD::resetForTesting();
        resetZQCWindowSizeForTesting();
    }

    std::shared_ptr<FloorViewController> open(std::optional<std::string> postId,
                                              std::optional<std::string> subPostId = std::nullopt,
                                              std::shared_ptr<ZQCPBCellItem> itemFromPb = nullptr) {
        // Thread "7" matches the thread in floorPage, and "200" is the user id that the reply box
        // later shows as the one being answered.
        auto page = FloorViewController::create("7", std::move(postId), std::move(subPostId), "200");
        // The thread page's item and the delegate are set before the push and before view(),
        // because replies from that item must show without waiting for an answer.
        page->setItemFromPb(std::move(itemFromPb));
        page->setReplyHandlerDelegate(leave_);
        navigation_->pushViewController(page, false);
        page->view();
        // When open returns, the first request is in flight, so a test can answer or fail it
        // straight away.
        time_.advance(0.5);
        return page;
    }

    long rows(FloorViewController& page) { return page.numberOfRows(*page.theTableView(), 0); }
    // Gives "(none)" for a missing request, a missing key and a value that isn't text, so a
    // parameter sent as a number would show up as a mismatch.
    std::string lastParam(const char* key) const {
        auto params = channel_->lastParams();
        const auto* value = params ? params->find(key) : nullptr;
        return value && value->string() ? *value->string() : std::string("(none)");
    }

    zqtest::AppTestHome home_;
    // User "300" is neither the floor's author "100" nor the replies' author "200", so none of the
    // posts is the user's own.
    zqtest::TestLogin login_{"300"};
    // Member initialisers run before the constructor's body, so the channel is in place before any
    // page can send.
    std::shared_ptr<zqtest::FloorTestChannel> channel_ = zqtest::FloorTestChannel::install();
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<LeaveRecorder> leave_ = std::make_shared<LeaveRecorder>();
};

TEST_F(FloorViewControllerTest, TheFirstAnswerTitlesThePageAndFillsTheRepliesAndTheReplyBox) {
    auto page = open(std::string("70"));
    EXPECT_EQ(lastParam("pid"), "70");
    EXPECT_EQ(lastParam("pn"), "1");
    EXPECT_EQ(rows(*page), 0) << "nothing to show before the answer";

    channel_->answer(floorPage(1, 1, 10, 15, 2));
    time_.advance(0.5);
    EXPECT_EQ(page->floorDataSource().size(), 10u);
    // The floor row, ten replies and a footer make 12.
    EXPECT_EQ(rows(*page), 12);
    // Row 11 is the footer. It has its end height here even though a second page remains.
    EXPECT_EQ(page->heightForRow(*page->theTableView(), ui::IndexPath(0, 11)), FloorViewController::kEndFooterHeight);
    const auto& box = *page->replyView();
    EXPECT_EQ(box.forumId(), "81570");
    EXPECT_EQ(box.barName(), "摄影");
    EXPECT_EQ(box.zqs(), "token");
    // The total from the answer, not the ten replies held so far.
    EXPECT_EQ(box.replyNumStr(), "15");
    EXPECT_EQ(box.postId(), "70");
    // The user id given to open, not the floor's author "100".
    EXPECT_EQ(box.replyUid(), "200");
    EXPECT_EQ(box.replayStyle(), ZQCPbReplyView::kReplyFloor);
    EXPECT_EQ(box.inputBarStyleOptions(), 0u) << "voice allowed";
}

TEST_F(FloorViewControllerTest, VoiceIsNeverOfferedInTheForumThatRefusesIt) {
    auto page = open(std::string("70"));
    std::string answer = floorPage(1, 1, 2, 2, 1);
    // 13 is the length of the text being replaced, quotes and space included. It occurs once in
    // the answer, in the forum record.
    answer.replace(answer.find(R"("id": "81570")"), 13, R"("id": "2631903")");
    channel_->answer(answer);
    // The answer still says ifvoice 1, so only the forum's id can have hidden the voice button.
    EXPECT_EQ(page->replyView()->inputBarStyleOptions(), ZQCPbReplyView::kHideVoiceBadge);
}

TEST_F(FloorViewControllerTest, RepliesFromTheThreadPageShowAtOnceAndAFailedFirstLoadKeepsTheFloorRow) {
    auto floor = std::make_shared<ZQCPBCellItem>();
    floor->iFloorNum = "3";
    // Starts true so that the test can see the page clear it on opening and set it again on
    // leaving.
    floor->isDisPlayFloor = true;
    floor->replyFloorArray = base::Array::create();
    for (int id : {1, 2})
        floor->replyFloorArray->add(
            base::Value(ZQCBaseItem::initWithData<ZQCFloorItem>(base::Json::parse(floorReply(id)))));
    auto page = open(std::string("70"), std::nullopt, floor);
    EXPECT_FALSE(floor->isDisPlayFloor) << "the floor row never draws the replies itself";
    // Before any answer: the floor row, the two replies handed over and the footer, which has its
    // loading height.
    EXPECT_EQ(rows(*page), 4);
    EXPECT_EQ(page->heightForRow(*page->theTableView(), ui::IndexPath(0, 3)),
              FloorViewController::kLoadingFooterHeight);

    // A code other than 4, since 4 would close the page.
    channel_->fail(110);
    EXPECT_EQ(rows(*page), 1) << "only the floor row stays";

    page->onBack();
    EXPECT_TRUE(floor->isDisPlayFloor) << "the thread page draws its replies again";
    EXPECT_TRUE(leave_->reports.empty()) << "no reply, no deletion";
}

TEST_F(FloorViewControllerTest, ErrorNumberFourClosesThePageASecondLater) {
    auto page = open(std::string("70"));
    ASSERT_EQ(navigation_->topViewController(), page);
    channel_->fail(4);
    // The two checks fall on either side of the second: still on top at 0.9, gone by 1.5.
    time_.advance(0.9);
    EXPECT_EQ(navigation_->topViewController(), page);
    time_.advance(0.6);
    EXPECT_NE(navigation_->topViewController(), page);
}

TEST_F(FloorViewControllerTest, ScrollingNearTheEndLoadsTheNextPageOnceAtATime) {
    auto page = open(std::string("70"));
    // 25 replies make three pages, so there is something left to load after the first.
    channel_->answer(floorPage(1, 1, 10, 25, 3));
    const size_t sent = channel_->sent.size();
    auto& table = *page->theTableView();
    // Moves to the very end of the list, or to 0 when the content is shorter than the table.
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
    page->didScroll(table);
    // The second call comes while page 2 is still in flight and must not send another request.
    page->didScroll(table);
    ASSERT_EQ(channel_->sent.size(), sent + 1);
    EXPECT_EQ(lastParam("pn"), "2");
    channel_->answer(floorPage(2, 11, 20, 25, 3));
    EXPECT_EQ(page->floorDataSource().size(), 20u);
    EXPECT_EQ(page->floorDataSource().back()->iFloorId, "20");
}

TEST_F(FloorViewControllerTest, AReplySentOnTheLastPageReloadsItHalfASecondLaterAndAppendsOnlyTheNewReplies) {
    auto page = open(std::string("70"));
    // One page of one: the last page is already held, so the new reply can be looked for there.
    channel_->answer(floorPage(1, 1, 8, 8, 1));
    const size_t sent = channel_->sent.size();
    page->onReplyFloorSuccess(*page->replyView(), "好");
    EXPECT_TRUE(page->replyed());
    time_.advance(0.4);
    // Nothing may go out at 0.4 seconds; by 0.6 exactly one request must have.
    EXPECT_EQ(channel_->sent.size(), sent);
    time_.advance(0.2);
    ASSERT_EQ(channel_->sent.size(), sent + 1);
    // The same page is asked for again, not page 2.
    EXPECT_EQ(lastParam("pn"), "1");
    // The answer repeats replies 1 to 8 and adds 9 and 10. Only the two unknown ones may be
    // appended, which gives 10 and not 18.
    channel_->answer(floorPage(1, 1, 10, 10, 1));
    EXPECT_EQ(page->floorDataSource().size(), 10u);
    EXPECT_EQ(ZQCProgressHUD::current().text, "回复成功");

    page->onBack();
    ASSERT_EQ(leave_->reports.size(), 1u);
    EXPECT_EQ(leave_->reports[0].second, "70");
    EXPECT_EQ(leave_->reports[0].first, page->floorModel()->itemlist());
    // onBack has already reported, so this second way out must not report again.
    page->cleanBeforeReturn();
    EXPECT_EQ(leave_->reports.size(), 1u) << "reported once";
}

TEST_F(FloorViewControllerTest, TappingAReplyAnswersItsAuthor) {
    // Opened with reply "5" named, so the test can see that mark replaced by "0" once another
    // reply is tapped.
    auto page = open(std::string("70"), std::string("5"));
    channel_->answer(floorPage(1, 1, 6, 6, 1));
    auto view = ZQCFloorContentView::create();
    // Index 2 in the data source is the third reply, as the floor row isn't counted there.
    view->setFloorCellData(page->floorDataSource()[2]);
    page->clickFloorContentView(*view);
    const auto& box = *page->replyView();
    EXPECT_FALSE(box.isHidden());
    EXPECT_EQ(box.growingTextView()->text(), "回复 乙 ：");
    EXPECT_EQ(box.replyUid(), "200");
    EXPECT_EQ(box.postId(), "70");
    EXPECT_EQ(box.subPostId(), "0");
    EXPECT_EQ(page->subPostId(), "0") << "the mark of the named reply goes";
}

TEST_F(FloorViewControllerTest, AModerationResultRemovesTheReplyItWasAskedForById) {
    auto page = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 5, 5, 1));
    const auto& controller = *page->forumManagerController();
    EXPECT_TRUE(controller.fromFloor());
    EXPECT_EQ(controller.forumID(), "81570");
    EXPECT_EQ(controller.threadID(), "7");
    EXPECT_EQ(controller.threadStarterID(), "100");
    // The callback the page gave its controller. The test calls it directly, in place of a
    // finished moderation.
    const auto& result = controller.forumManagerReturn();
    ASSERT_TRUE(result);

    // Reads the page's list afresh at each call, so one helper serves before and after a removal.
    auto ids = [&] {
        std::vector<std::string> held;
        for (const auto& reply : page->floorDataSource())
            held.push_back(reply->iFloorId.value_or("?"));
        return held;
    };
    // Asked at row 0, but the list moved meanwhile: the id decides.
    result(ZQCForumManagerController::kDeleted, ZQCForumManagerController::kReply, {0, 0}, std::string("3"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2", "4", "5"}));
    // The reply must leave the model's list too, 5 - 1 = 4, or page and model would disagree.
    EXPECT_EQ(page->floorModel()->itemlist()->subpostArray->count(), 4u);
    EXPECT_TRUE(page->deletedFloor());
    result(ZQCForumManagerController::kFailed, ZQCForumManagerController::kReply, {0, 0}, std::string("1"));
    result(ZQCForumManagerController::kDeleted, ZQCForumManagerController::kReply, {0, 0}, std::string("99"));
    result(ZQCForumManagerController::kDeleted, ZQCForumManagerController::kReply, {9, 0}, std::nullopt);
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2", "4", "5"})) << "a refusal, an unknown id, a row out of range";
    // The first number is the index among the replies: index 1 of 1, 2, 4, 5 is reply "2".
    result(ZQCForumManagerController::kDeleted, ZQCForumManagerController::kReply, {1, 0}, std::nullopt);
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "4", "5"})) << "no id: the row, checked";
    // The floor row, three replies and the footer.
    EXPECT_EQ(rows(*page), 5);

    page->onBack();
    // Two replies were removed, yet leaving makes a single report.
    EXPECT_EQ(leave_->reports.size(), 1u);
}

TEST_F(FloorViewControllerTest, TheFloorRowIsThePostCellAndModeratesThroughThePageWithoutAThreadPage) {
    auto page = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 3, 3, 1));
    auto cell = std::dynamic_pointer_cast<ZQCPBCell>(page->cellForRow(*page->theTableView(), ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isFloorPbCell());
    // The cell shows the model's own item, not a copy.
    EXPECT_EQ(cell->iPbCellItem(), page->floorModel()->itemlist()->pbItem);
    EXPECT_TRUE(cell->moreButtonView() == nullptr || cell->moreButtonView()->isHidden());
    ASSERT_TRUE(cell->topCellView());
    EXPECT_TRUE(cell->topCellView()->shouldHideFavoriteAndCommentBtn()) << "no thread page to favour on";
    // The page must size the row with the cell's own calculation, or the floor's content wouldn't
    // fit its row.
    EXPECT_EQ(page->heightForRow(*page->theTableView(), ui::IndexPath(0, 0)),
              ZQCPBCell::calculateCellHeight(*page->floorModel()->itemlist()->pbItem));

    // Opened from a notice: no thread page, yet the floor's moderation acts
    // through the page's own controller.
    auto host = cell->fatherViewController();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->hostViewController(), page);
    ZQCPBModerationRequest request;
    // The floor's own post id, as in the answer.
    request.operatedId = "70";
    request.isFloor = 1;
    request.managerThreadType = 1;
    EXPECT_TRUE(host->moderate(request));
    EXPECT_TRUE(page->forumManagerController()->fromFloor());
    EXPECT_TRUE(host->hasFloorList());
}

TEST_F(FloorViewControllerTest, LinksOfTheServiceOpenTheirThreadByTheDigitsOfThePath) {
    struct Case {
        const char* url;
        std::optional<std::string> thread;
    };
    // The digits must fill the whole value: "12a" gives nothing, not 12. After /p/ they may be
    // followed by a slash or a query, and kz may stand anywhere in the query of /f. The host is
    // matched whole and without regard to case, so a different host with the service's name in its
    // path gives nothing. The /p/ form is taken over https as well, the /f form over http only.
    const std::vector<Case> kCases = {
        {"http://forum.example.com/p/12345", "12345"},
        {"https://forum.example.com/p/12345?see_lz=1", "12345"},
        {"http://FORUM.example.com/p/9/", "9"},
        {"http://forum.example.com/f?kz=678", "678"},
        {"http://forum.example.com/f?ie=utf-8&kz=678", "678"},
        {"http://forum2.example.com/f?kz=678", std::nullopt},
        {"http://other.example.org/forum.example.com/p/1", std::nullopt},
        {"http://forum.example.com/p/abc", std::nullopt},
        {"http://forum.example.com/f?kz=12a", std::nullopt},
        {"https://forum.example.com/f?kz=678", std::nullopt},
        {"not a link 123", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        // The host is passed in, so the cases don't depend on any configured address.
        EXPECT_EQ(FloorViewController::threadIdOfLink(c.url, "forum.example.com"), c.thread);
    }
}

TEST_F(FloorViewControllerTest, TheMayPostQueryAnswersFromTheHeldAnswer) {
    auto& bus = *MXPMessageManager::sharedInstance();
    // The query is answered by a task on the shared bus, so it has to be registered before
    // anything is asked.
    FloorViewController::registerTasks(bus);
    auto page = open(std::string("70"));
    // Captures page by reference, so assigning another page to that variable later changes which
    // one is asked.
    auto ask = [&] {
        auto query = std::make_shared<ZQCFloorPostQuery>();
        query->page = page;
        auto answer = bus.runTask(
            std::make_shared<MXPCustomRequestMessage>(FloorViewController::kCanPostCommand, base::Value(query)));
        // Three outcomes stay apart: "0" is a refusal, no value under the key means posting is
        // allowed, and "(no answer)" means that no task replied.
        return answer ? MXPExtension::stringAtPath(answer->dataConfig.dictionary(), ZQCFloorPostQuery::kCanSendKey)
                      : std::optional<std::string>("(no answer)");
    };
    const size_t sent = channel_->sent.size();
    // Without an answer held the page refuses, since it can't yet know whether posting is allowed.
    EXPECT_EQ(ask(), "0") << "nothing held";
    channel_->answer(floorPage(1, 1, 2, 2, 1));
    EXPECT_GE(channel_->sent.size(), sent);
    EXPECT_EQ(ask(), std::nullopt) << "may post";

    auto refused = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 2, 2, 1, R"({"ifpost": "0", "forbid_info": "只限吧务"})"));
    // Points the helper at the second page, whose answer carries ifpost "0".
    page = refused;
    EXPECT_EQ(ask(), "0");
    // A refusal also shows the forum's own reason to the user.
    EXPECT_EQ(ZQCProgressHUD::current().text, "只限吧务");
}

TEST_F(FloorViewControllerTest, TheNavigationBarTitlesThePageWithTheFloorNumber) {
    // The two fallback texts tell a button without a title from a title view that is missing or no
    // button.
    auto title = [](FloorViewController& page) {
        auto button = std::dynamic_pointer_cast<ui::Button>(page.navigationItem()->titleView());
        return button ? button->currentTitle().value_or("(no title)") : std::string("(no title view)");
    };
    auto page = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 2, 2, 1));
    EXPECT_EQ(title(*page), "3楼");

    // Opened from the thread page, whose floor keeps the bare number: a
    // failed first load titles the page from it the same way.
    auto floor = std::make_shared<ZQCPBCellItem>();
    // The bare number, as the thread page keeps it; the page has to add the 楼 itself.
    floor->iFloorNum = "5";
    auto fromThread = open(std::string("71"), std::nullopt, floor);
    channel_->fail(110);
    EXPECT_EQ(title(*fromThread), "5楼");
}

TEST_F(FloorViewControllerTest, ComingOnScreenTurnsTheStatusBarLight) {
    // Set to the other style first, so a light bar left by an earlier test can't make the check
    // pass.
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    auto page = open(std::string("70"));
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_FALSE(navigation_->isNavigationBarHidden());
}

TEST_F(FloorViewControllerTest, ScrollingSwipingOrTouchingTheRepliesClosesTheFloorRowsPanel) {
    struct Case {
        const char* name;
        std::function<void(FloorViewController&)> act;
    };
    const Case kCases[] = {
        {"the list scrolls",
         [](FloorViewController& page) {
             page.didScroll(*page.theTableView());
         }},
        {"a swipe back starts",
         [](FloorViewController& page) {
             page.startSliderWithIOS7Gesture();
         }},
        {"a tap on a reply",
         [](FloorViewController& page) {
             // Row 0 is the floor, so row 1 is the first reply.
             auto row = page.cellForRow(*page.theTableView(), ui::IndexPath(0, 1));
             // Looked up by its tag in the row the page built, so the tap comes from the view a
             // user would touch.
             auto reply = std::dynamic_pointer_cast<ZQCFloorContentView>(
                 row->contentView()->viewWithTag(FloorViewController::kReplyViewTag));
             page.clickFloorContentView(*reply);
         }},
        {"a tap beside a reply",
         [](FloorViewController& page) {
             tapBehind(*page.cellForRow(*page.theTableView(), ui::IndexPath(0, 1)));
         }},
        {"a tap beside the last reply",
         [](FloorViewController& page) {
             // With two replies, row 3 is the footer below them, and a tap behind its content must
             // close the panel as well.
             tapBehind(*page.cellForRow(*page.theTableView(), ui::IndexPath(0, 3)));
         }},
        {"the whole thread is opened",
         [](FloorViewController& page) {
             page.openWholeThread();
         }},
    };
    // Opened from a thread page: the floor row offers its favourite panel.
    auto threadPage = ZQCPBViewController::create();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Built here because open has no parameter for a thread page.
        auto page = FloorViewController::create("7", std::string("70"), std::nullopt, "200");
        // With a thread page set, the floor row offers the favourite button; without one it is
        // hidden and the panel couldn't be opened.
        page->setPbViewController(threadPage);
        page->setFromPB(true);
        navigation_->pushViewController(page, false);
        page->view();
        channel_->answer(floorPage(1, 1, 2, 2, 1));
        auto floorRow =
            std::dynamic_pointer_cast<ZQCPBCell>(page->cellForRow(*page->theTableView(), ui::IndexPath(0, 0)));
        ASSERT_TRUE(floorRow && floorRow->topCellView());
        ASSERT_FALSE(floorRow->topCellView()->shouldHideFavoriteAndCommentBtn());
        floorRow->topCellView()->clickFavoriateAndCommentBtn();
        // Lets the panel finish opening before its state is read.
        time_.advance(1);
        // Makes sure the panel is open first, or the last check of the case would pass without
        // anything having closed.
        ASSERT_TRUE(floorRow->topCellView()->btnExpanded());
        c.act(*page);
        time_.advance(1);
        EXPECT_FALSE(floorRow->topCellView()->btnExpanded());
        // Takes the top page off, so the next case doesn't pile its page on this one.
        navigation_->popViewController(false);
        time_.advance(1);
    }
}

// The floor page with real fonts as the running client shows it (pushed
// onto the application's navigation, over its background), for people to
// look at: a floor of a photography thread with replies of several lengths,
// two by the thread's starter, and the reply box closed.
class FloorPageSnapshotTest : public zqtest::ShellTest {
protected:
    // Held as a member so that the engine stays in use for the whole test, including the width
    // check at its end.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    zqtest::TestLogin login_{"300"};
};

TEST_F(FloorPageSnapshotTest, FloorWithItsReplies) {
    // Installed before the page exists, so its first request lands here and not elsewhere.
    auto channel = zqtest::FloorTestChannel::install();
    auto page = FloorViewController::create("7", std::string("70"), std::nullopt, "200");
    shellNavigation_->pushViewController(page, false);
    time_.advance(1);
    ASSERT_FALSE(channel->sent.empty());
    // The channel reads any answer as a floor, whatever was asked, so the command is checked
    // before answering.
    ASSERT_EQ(channel->sent.back().cmd, 302002);
    struct Reply {
        const char* author;
        const char* name;
        const char* text;
    };
    // Author "100" is also the floor's and the thread's author in the answer below. The number of
    // entries must match the "6" written there twice and the size checked later.
    const Reply kReplies[] = {
        {"201", "路过的摄影师", "构图很棒，第二张的剪影特别有感觉"},
        {"100", "海边的风", "谢谢！那天云层刚好，六点左右光线最柔和。"},
        {"202", "小明", "同问，用的什么镜头？"},
        {"100", "海边的风", "24-70，最后几张换了 70-200 拍远处的船"},
        {"203", "阿花", "下次约拍带上我，想学学怎么控制逆光的曝光，总是拍得一片黑或者天空过曝"},
        {"204", "老王", "日落时间记下了"},
    };
    std::string list;
    int id = 1;
    for (const auto& reply : kReplies)
        list += std::string(list.empty() ? "" : ",") + R"({"id": ")" + std::to_string(id++) +
                R"(", "author": {"id": ")" + reply.author + R"(", "name_show": ")" + reply.name +
                R"("}, "time": "1700000000", "content": [{"type": "0", "text": ")" + reply.text + R"("}]})";
    channel->answer(
        R"({"page": {"current_page": "1", "total_count": "6", "total_page": "1"}, "subpost_list": [)" + list +
        R"(], "post": {"id": "70", "floor": "3", "time": "1700000000", "sub_post_number": "6",)"
        R"( "author": {"id": "100", "name_show": "海边的风"},)"
        R"( "content": [{"type": "0", "text": "傍晚六点的海边，云层刚好遮住一半太阳。这组是用三脚架慢门拍的。"}]},)"
        R"( "thread": {"id": "7", "author": {"id": "100", "name_show": "海边的风"}},)"
        R"( "forum": {"id": "81570", "name": "摄影"}, "anti": {"zqs": "token", "ifpost": "1", "ifvoice": 1}})");
    time_.advance(1);
    // Lays out the rows that came with the answer before the window is drawn.
    window_->layoutIfNeeded();
    // Goes two levels up from the running program: for /build/bin/test the folder is
    // /build/snapshots/thread.
    const auto folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "thread";
    ASSERT_TRUE(base::FileManager::createDirectory(folder).ok());
    auto picture = ui::Renderer::snapshot(*window_, 1);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ui::Renderer::writePng(*picture, folder / "floor-page.png").ok());
    EXPECT_EQ(page->floorDataSource().size(), 6u);
    auto title = std::dynamic_pointer_cast<ui::Button>(page->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->currentTitle(), "3楼");
    // Opened from a notice: the item that opens the whole thread shows its
    // words whole.
    const auto& item = page->navigationItem()->rightBarButtonItem();
    auto wholeThread = std::dynamic_pointer_cast<ui::Button>(item ? item->customView() : nullptr);
    ASSERT_TRUE(wholeThread);
    EXPECT_EQ(wholeThread->currentTitle(), "查看主题");
    // Offered a width of 1000, the label reports what its words need on one line. The button must
    // be at least 5 wider: at a width of 70 the words may take 65.
    EXPECT_LE(wholeThread->titleLabel()->sizeThatFits({1000, 32}).width, wholeThread->frame().width() - 5);
    // The channel was installed by this test and not by the fixture, so the test takes it out
    // itself.
    ZQCMessageChannel::install(nullptr);
}

} // namespace
