#include "app/thread/FloorTestChannel.h"

#include "app/thread/FloorViewController.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBCellTopView.h"
#include "app/thread/ZQCFloorContentView.h"
#include "app/thread/ZQCFloorModel.h"
#include "app/thread/ZQCFloorViewReplyHandlerDelegate.h"

#include "app/composer/ZQCFloorPostQuery.h"
#include "app/composer/ZQCPbReplyView.h"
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
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextView.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string floorReply(int id, const std::string& author = "200", const std::string& name = "乙") {
    return R"({"id": ")" + std::to_string(id) + R"(", "author": {"id": ")" + author + R"(", "name_show": ")" + name +
           R"("}, "time": "1700000000", "content": [{"type": "0", "text": "好"}]})";
}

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

class LeaveRecorder : public ZQCFloorViewReplyHandlerDelegate {
public:
    bool answersReturnFromFloor() const override { return true; }
    void returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& floor,
                                              const std::optional<std::string>& postId) override {
        reports.emplace_back(floor, postId);
    }
    std::vector<std::pair<std::shared_ptr<ZQCFloorListItem>, std::optional<std::string>>> reports;
};

class FloorViewControllerTest : public zqtest::UiTest {
protected:
    FloorViewControllerTest() {
        resetZQCWindowSizeForTesting();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
    }
    ~FloorViewControllerTest() override {
        navigation_.reset();
        ZQCMessageChannel::install(nullptr);
        ZQCProgressHUD::resetForTesting();
        resetZQCWindowSizeForTesting();
    }

    std::shared_ptr<FloorViewController> open(std::optional<std::string> postId,
                                              std::optional<std::string> subPostId = std::nullopt,
                                              std::shared_ptr<ZQCPBCellItem> itemFromPb = nullptr) {
        auto page = FloorViewController::create("7", std::move(postId), std::move(subPostId), "200");
        page->setItemFromPb(std::move(itemFromPb));
        page->setReplyHandlerDelegate(leave_);
        navigation_->pushViewController(page, false);
        page->view();
        time_.advance(0.5);
        return page;
    }

    long rows(FloorViewController& page) { return page.numberOfRows(*page.theTableView(), 0); }
    std::string lastParam(const char* key) const {
        auto params = channel_->lastParams();
        const auto* value = params ? params->find(key) : nullptr;
        return value && value->string() ? *value->string() : std::string("(none)");
    }

    zqtest::AppTestHome home_;
    zqtest::TestLogin login_{"300"};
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
    EXPECT_EQ(rows(*page), 12);
    EXPECT_EQ(page->heightForRow(*page->theTableView(), ui::IndexPath(0, 11)), FloorViewController::kEndFooterHeight);
    const auto& box = *page->replyView();
    EXPECT_EQ(box.forumId(), "81570");
    EXPECT_EQ(box.barName(), "摄影");
    EXPECT_EQ(box.zqs(), "token");
    EXPECT_EQ(box.replyNumStr(), "15");
    EXPECT_EQ(box.postId(), "70");
    EXPECT_EQ(box.replyUid(), "200");
    EXPECT_EQ(box.replayStyle(), ZQCPbReplyView::kReplyFloor);
    EXPECT_EQ(box.inputBarStyleOptions(), 0u) << "voice allowed";
}

TEST_F(FloorViewControllerTest, VoiceIsNeverOfferedInTheForumThatRefusesIt) {
    auto page = open(std::string("70"));
    std::string answer = floorPage(1, 1, 2, 2, 1);
    answer.replace(answer.find(R"("id": "81570")"), 13, R"("id": "2631903")");
    channel_->answer(answer);
    EXPECT_EQ(page->replyView()->inputBarStyleOptions(), ZQCPbReplyView::kHideVoiceBadge);
}

TEST_F(FloorViewControllerTest, RepliesFromTheThreadPageShowAtOnceAndAFailedFirstLoadKeepsTheFloorRow) {
    auto floor = std::make_shared<ZQCPBCellItem>();
    floor->iFloorNum = "3";
    floor->isDisPlayFloor = true;
    floor->replyFloorArray = base::Array::create();
    for (int id : {1, 2})
        floor->replyFloorArray->add(
            base::Value(ZQCBaseItem::initWithData<ZQCFloorItem>(base::Json::parse(floorReply(id)))));
    auto page = open(std::string("70"), std::nullopt, floor);
    EXPECT_FALSE(floor->isDisPlayFloor) << "the floor row never draws the replies itself";
    EXPECT_EQ(rows(*page), 4);
    EXPECT_EQ(page->heightForRow(*page->theTableView(), ui::IndexPath(0, 3)),
              FloorViewController::kLoadingFooterHeight);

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
    time_.advance(0.9);
    EXPECT_EQ(navigation_->topViewController(), page);
    time_.advance(0.6);
    EXPECT_NE(navigation_->topViewController(), page);
}

TEST_F(FloorViewControllerTest, ScrollingNearTheEndLoadsTheNextPageOnceAtATime) {
    auto page = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 10, 25, 3));
    const size_t sent = channel_->sent.size();
    auto& table = *page->theTableView();
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
    page->didScroll(table);
    page->didScroll(table);
    ASSERT_EQ(channel_->sent.size(), sent + 1);
    EXPECT_EQ(lastParam("pn"), "2");
    channel_->answer(floorPage(2, 11, 20, 25, 3));
    EXPECT_EQ(page->floorDataSource().size(), 20u);
    EXPECT_EQ(page->floorDataSource().back()->iFloorId, "20");
}

TEST_F(FloorViewControllerTest, AReplySentOnTheLastPageReloadsItHalfASecondLaterAndAppendsOnlyTheNewReplies) {
    auto page = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 8, 8, 1));
    const size_t sent = channel_->sent.size();
    page->onReplyFloorSuccess(*page->replyView(), "好");
    EXPECT_TRUE(page->replyed());
    time_.advance(0.4);
    EXPECT_EQ(channel_->sent.size(), sent);
    time_.advance(0.2);
    ASSERT_EQ(channel_->sent.size(), sent + 1);
    EXPECT_EQ(lastParam("pn"), "1");
    channel_->answer(floorPage(1, 1, 10, 10, 1));
    EXPECT_EQ(page->floorDataSource().size(), 10u);
    EXPECT_EQ(ZQCProgressHUD::current().text, "回复成功");

    page->onBack();
    ASSERT_EQ(leave_->reports.size(), 1u);
    EXPECT_EQ(leave_->reports[0].second, "70");
    EXPECT_EQ(leave_->reports[0].first, page->floorModel()->itemlist());
    page->cleanBeforeReturn();
    EXPECT_EQ(leave_->reports.size(), 1u) << "reported once";
}

TEST_F(FloorViewControllerTest, TappingAReplyAnswersItsAuthor) {
    auto page = open(std::string("70"), std::string("5"));
    channel_->answer(floorPage(1, 1, 6, 6, 1));
    auto view = ZQCFloorContentView::create();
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
    const auto& result = controller.forumManagerReturn();
    ASSERT_TRUE(result);

    auto ids = [&] {
        std::vector<std::string> held;
        for (const auto& reply : page->floorDataSource())
            held.push_back(reply->iFloorId.value_or("?"));
        return held;
    };
    // Asked at row 0, but the list moved meanwhile: the id decides.
    result(ZQCForumManagerController::kDeleted, ZQCForumManagerController::kReply, {0, 0}, std::string("3"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_EQ(page->floorModel()->itemlist()->subpostArray->count(), 4u);
    EXPECT_TRUE(page->deletedFloor());
    result(ZQCForumManagerController::kFailed, ZQCForumManagerController::kReply, {0, 0}, std::string("1"));
    result(ZQCForumManagerController::kDeleted, ZQCForumManagerController::kReply, {0, 0}, std::string("99"));
    result(ZQCForumManagerController::kDeleted, ZQCForumManagerController::kReply, {9, 0}, std::nullopt);
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2", "4", "5"})) << "a refusal, an unknown id, a row out of range";
    result(ZQCForumManagerController::kDeleted, ZQCForumManagerController::kReply, {1, 0}, std::nullopt);
    EXPECT_EQ(ids(), (std::vector<std::string>{"1", "4", "5"})) << "no id: the row, checked";
    EXPECT_EQ(rows(*page), 5);

    page->onBack();
    EXPECT_EQ(leave_->reports.size(), 1u);
}

TEST_F(FloorViewControllerTest, TheFloorRowIsThePostCellAndModeratesThroughThePageWithoutAThreadPage) {
    auto page = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 3, 3, 1));
    auto cell = std::dynamic_pointer_cast<ZQCPBCell>(page->cellForRow(*page->theTableView(), ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isFloorPbCell());
    EXPECT_EQ(cell->iPbCellItem(), page->floorModel()->itemlist()->pbItem);
    EXPECT_TRUE(cell->moreButtonView() == nullptr || cell->moreButtonView()->isHidden());
    ASSERT_TRUE(cell->topCellView());
    EXPECT_TRUE(cell->topCellView()->shouldHideFavoriteAndCommentBtn()) << "no thread page to favour on";
    EXPECT_EQ(page->heightForRow(*page->theTableView(), ui::IndexPath(0, 0)),
              ZQCPBCell::calculateCellHeight(*page->floorModel()->itemlist()->pbItem));

    // Opened from a notice: no thread page, yet the floor's moderation acts
    // through the page's own controller.
    auto host = cell->fatherViewController();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->hostViewController(), page);
    ZQCPBModerationRequest request;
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
        EXPECT_EQ(FloorViewController::threadIdOfLink(c.url, "forum.example.com"), c.thread);
    }
}

TEST_F(FloorViewControllerTest, TheMayPostQueryAnswersFromTheHeldAnswer) {
    auto& bus = *MXPMessageManager::sharedInstance();
    FloorViewController::registerTasks(bus);
    auto page = open(std::string("70"));
    auto ask = [&] {
        auto query = std::make_shared<ZQCFloorPostQuery>();
        query->page = page;
        auto answer = bus.runTask(
            std::make_shared<MXPCustomRequestMessage>(FloorViewController::kCanPostCommand, base::Value(query)));
        return answer ? MXPExtension::stringAtPath(answer->dataConfig.dictionary(), ZQCFloorPostQuery::kCanSendKey)
                      : std::optional<std::string>("(no answer)");
    };
    const size_t sent = channel_->sent.size();
    EXPECT_EQ(ask(), "0") << "nothing held";
    channel_->answer(floorPage(1, 1, 2, 2, 1));
    EXPECT_GE(channel_->sent.size(), sent);
    EXPECT_EQ(ask(), std::nullopt) << "may post";

    auto refused = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 2, 2, 1, R"({"ifpost": "0", "forbid_info": "只限吧务"})"));
    page = refused;
    EXPECT_EQ(ask(), "0");
    EXPECT_EQ(ZQCProgressHUD::current().text, "只限吧务");
}

// The floor page with real fonts, for people to look at.
TEST_F(FloorViewControllerTest, Snapshot) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto page = open(std::string("70"));
    channel_->answer(floorPage(1, 1, 6, 6, 1));
    time_.advance(1);
    window_->layoutIfNeeded();
    const auto folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "thread";
    ASSERT_TRUE(base::FileManager::createDirectory(folder).ok());
    auto picture = ui::Renderer::snapshot(*window_, 1);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ui::Renderer::writePng(*picture, folder / "floor-page.png").ok());
    EXPECT_EQ(page->floorDataSource().size(), 6u);
}

} // namespace
