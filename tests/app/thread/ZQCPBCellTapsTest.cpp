/*
 * Taps a floor's cell and checks where the tap ends up. A cell reports in two ways: through calls
 * on its host, which RecordingHost writes to a log, and through numbered commands, which the cell
 * fixture collects in sent_. Web pages, opened addresses, alerts and the pasteboard are read from
 * the application objects instead. The usual cell is wired to host_ as a thread page; one test
 * wires a cell to a floor page of its own. Settings, statistics and openable schemes are shared by
 * the process, so the fixture sets them to a known state before each test.
 */
#include "app/thread/ZQCPBCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBTailInfoItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/messageconfig/ZQCAccusationMessageDataConfig.h"
#include "app/messageconfig/ZQCBigEmojiMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/controls/AlertView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The screen as the cell sees it: every call written down.
class RecordingHost final : public ZQCPBCellHost {
public:
    std::shared_ptr<ui::ViewController> screen;
    // The thread as the cell finds it: its id, forum name and starter end up in reports, reply
    // boxes and moderation requests.
    std::shared_ptr<ZQCPBListItem> answer;
    std::shared_ptr<base::Array> bigImages;
    // Left empty, it lets the taps go through; true makes the cell drop them.
    std::optional<bool> visitor;
    bool threadPage = true;
    // Calls in the order they came, as short texts, so a test can compare a whole sequence at
    // once.
    std::vector<std::string> log;
    // The last requests are kept in full, since the log names only the kind of call. An empty
    // optional means no request has come, so a test resets it before checking that none follows.
    std::optional<ZQCPBModerationRequest> moderation;
    std::optional<ZQCPBFloorPageRequest> floorPage;
    std::optional<ZQCPBReplyRequest> reply;
    std::shared_ptr<base::Dictionary> pictureInfo;
    // False stands for a floor page whose replies are not loaded yet; the cell then asks for them
    // before it opens the reply box.
    bool hasList = true;
    std::shared_ptr<ZQCPBCellItem> floorOfPage;

    std::shared_ptr<ui::ViewController> hostViewController() const override { return screen; }
    bool isThreadPage() const override { return threadPage; }
    std::shared_ptr<ZQCPBListItem> pbListItem() const override { return answer; }
    std::shared_ptr<base::Array> pbBigImageUrls() const override { return bigImages; }
    std::optional<bool> checkVisitorModeStatus() override { return visitor; }
    // A missing address is written as "link -", which keeps it apart from an empty one.
    void clickUrlWithUrl(const std::optional<std::string>& url) override { log.push_back("link " + url.value_or("-")); }
    void parseLink(const std::string& link) override { log.push_back("route " + link); }
    bool displayImageWithInfo(const std::shared_ptr<base::Dictionary>& info, bool interior,
                              const std::shared_ptr<ui::View>&) override {
        pictureInfo = info;
        log.push_back(std::string("pictures ") + (interior ? "interior" : "outside"));
        return true;
    }
    void clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>&) override { log.push_back("tel"); }
    void clickXiaoYingVideo(const std::optional<std::string>& link) override {
        log.push_back("clip " + link.value_or("-"));
    }
    bool clickBgBubbleWithPostId(const std::string& postID) override {
        log.push_back("bubble " + postID);
        return true;
    }
    void reloadRow(const std::shared_ptr<ZQCPBCellItem>&, int64_t index) override {
        log.push_back("reload " + std::to_string(index));
    }
    void setPopToBack(bool) override { log.push_back("popToBack"); }
    void setTheFloorStarred(const std::string& id) override { log.push_back("starred " + id); }
    void setTheFloorUnstarred(const std::string& id) override { log.push_back("unstarred " + id); }
    void starTheFloor(const std::string& id) override { log.push_back("store " + id); }
    void unstarTheFloor(const std::string& id) override { log.push_back("unstore " + id); }
    void showTheUnStarredFloor(bool) override { log.push_back("clear mark"); }
    void dismissOnScreenFavoriteAndCommentBtn(bool) override { log.push_back("close panels"); }
    bool hasFloorList() const override { return hasList; }
    void doRequest() override { log.push_back("load floor"); }
    // A draft the user has already typed; the floor page test expects it again in the reply
    // request.
    std::optional<std::string> replyInputText() const override { return std::string("草稿"); }
    std::shared_ptr<ZQCPBCellItem> itemFromPb() const override { return floorOfPage; }
    void showReplyBox(const ZQCPBReplyRequest& request) override {
        reply = request;
        log.push_back("reply box " + std::to_string(request.replayStyle));
    }
    bool moderate(const ZQCPBModerationRequest& request) override {
        moderation = request;
        log.push_back("moderate");
        return true;
    }
    // Both ways to the floor page share this call, so the suffix in the log tells a reply from a
    // mere look at more replies.
    void openFloorPage(const ZQCPBFloorPageRequest& request) override {
        floorPage = request;
        log.push_back(std::string("floor page") + (request.isShouldDisPlayReplayView ? " with reply box" : ""));
    }
};

class PBCellTapsTest : public zqtest::CellTest {
protected:
    PBCellTapsTest() {
        ZQCSyncSettings::resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        // The map host has no trailing slash here, unlike in the link tests, and the page address
        // still has to come out with one slash.
        ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({
            {ZQCServerConfig::kCookieDomainKey, ".zequa.example.com"},
            {"mapMarkerHost", "https://map.example.com"},
        })));
        host_->screen = navigation_->topViewController();
        host_->answer = std::make_shared<ZQCPBListItem>();
        host_->answer->threadId = "7001";
        host_->answer->barName = "摄影";
        // Differs from the floor author's 321, so a reply to floor 1 shows which of the two ids
        // was taken.
        host_->answer->floorOwnerId = "900";
        host_->answer->forumOwnerType = "";
        // The commands expected below: 3000004 after a mention or an author name, 3000033 after a
        // report and 3000041 after a big emoticon.
        for (int cmd : {3000004, 3000033, 3000041})
            recordCommand(cmd);
        // No scheme can be opened unless a test says so; the list belongs to the shared
        // application and is cleared again in the destructor.
        ui::Application::shared().setOpenableSchemes({});
    }
    ~PBCellTapsTest() override {
        ui::Application::shared().setOpenableSchemes({});
        ZQCServerConfig::setCurrent(base::Value());
        ZQCSyncSettings::resetForTesting();
    }

    // Ids are built from the floor number, so floor("3") has post id "p3" and a wrong post in a
    // request is easy to spot. Author id and name are the same for all floors.
    static std::shared_ptr<ZQCPBCellItem> floor(const std::string& number) {
        auto item = std::make_shared<ZQCPBCellItem>();
        item->iPostID = "p" + number;
        item->iFloorNum = number;
        item->uIdAuthor = "321";
        item->authorInfo = std::make_shared<ZQCUserItem>();
        item->authorInfo->uID = "321";
        item->authorInfo->uNameShow = "作者";
        item->topViewItem = std::make_shared<ZQCPBTopViewItem>();
        item->topViewItem->iFloorNum = number;
        item->iRichTextVO = std::make_shared<ZQRichTextVO>();
        item->iRichTextVO->richTextHight = 40;
        item->iRichTextVO->richTextWidth = 300;
        item->iRichTextVO->richTextCopyString = "楼层的文字";
        item->iReplayNum = "0";
        return item;
    }
    // Wires the row as a thread page does, through setPbViewController. Row 4 in the index path
    // comes back as the first half of deleteRow in the moderation test.
    std::shared_ptr<ZQCPBCell> cell(const std::shared_ptr<ZQCPBCellItem>& item) {
        auto row = ZQCPBCell::create();
        row->setPbViewController(host_);
        row->setIndexPath(ui::IndexPath(0, 4));
        row->setPBTableViewItem(item);
        return row;
    }
    std::vector<int64_t> commands() const {
        std::vector<int64_t> out;
        for (const auto& sent : sent_)
            out.push_back(sent.cmd);
        return out;
    }
    std::vector<std::string> stats() const {
        std::vector<std::string> out;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            out.push_back(record.text);
        return out;
    }
    // The address the web page on top was asked for; an outside page is
    // shown through the service's link check, which carries it escaped.
    std::string topWebPage() const {
        auto page = std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController());
        // Any other screen on top gives an empty string, which is how a test checks that no page
        // was opened.
        if (!page)
            return {};
        const std::string& url = page->url();
        const auto wrapped = url.find("checkurl?url=");
        if (wrapped == std::string::npos)
            return url;
        // "checkurl?url=" is 13 characters long, so the slice begins with the wrapped address. It
        // is decoded once, which removes the outer escaping only: a %26 that belongs to a place
        // name stays %26. An address that cannot be decoded counts as empty.
        return base::Url::percentDecode(std::string_view(url).substr(wrapped + 13)).value_or("");
    }

    // Built by its initializer before the constructor body runs, so the constructor can already
    // fill it although it is declared last.
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
};

// is_native_app is fixed at "1", so the tests vary just the jump and the download; an empty
// download makes the offer incomplete and the plain link is followed.
std::shared_ptr<base::Dictionary> nativeLink(const std::string& jump, const std::string& download) {
    return base::Dictionary::create(
        {{"native_app_jump", jump}, {"is_native_app", "1"}, {"native_app_download", download}});
}

TEST_F(PBCellTapsTest, EveryTapGoesWhereItShould) {
    struct Case {
        const char* name;
        std::string floorNumber;
        // A std::function rather than a plain function pointer, because some rows capture the dict
        // helper below.
        std::function<void(ZQCPBCell&)> tap;
        std::vector<std::string> hostCalls;
        std::vector<int64_t> commands;
    };
    const auto dict = [](std::initializer_list<base::Dictionary::Entry> entries) {
        return base::Dictionary::create(entries);
    };
    const std::vector<Case> kCases = {
        {"plain link",
         "3",
         [](ZQCPBCell& c) { c.clickUrl("http://www.example.com/a", nullptr); },
         {"link http://www.example.com/a"},
         {}},
        {"empty link", "3", [](ZQCPBCell& c) { c.clickUrl("", nullptr); }, {}, {}},
        {"video link",
         "3",
         [](ZQCPBCell& c) { c.clickVedioWithUrl("http://v.example.com/1", nullptr); },
         {"link http://v.example.com/1"},
         {}},
        {"link of an incomplete app offer",
         "3",
         [](ZQCPBCell& c) { c.clickUrl("http://v.example.com/2", nativeLink("vidora://play", "")); },
         {"link http://v.example.com/2"},
         {}},
        {"mention", "3", [](ZQCPBCell& c) { c.clickAtObject(base::Value("555")); }, {}, {3000004}},
        {"anonymous mention", "3", [](ZQCPBCell& c) { c.clickAtObject(base::Value("0")); }, {}, {}},
        {"author name", "3", [](ZQCPBCell& c) { c.clickUserName(); }, {}, {3000004}},
        {"telephone",
         "3",
         [&](ZQCPBCell& c) {
             c.clickTelNumber(dict({{"text", "10086"}}));
         },
         {"tel"},
         {}},
        {"clip",
         "3",
         [&](ZQCPBCell& c) {
             c.clickXiaoYingVideo(dict({{"text", "xy://9"}}));
         },
         {"clip xy://9"},
         {}},
        {"big emoticon",
         "3",
         [&](ZQCPBCell& c) {
             c.clickBigEmojiWithDic(dict({{"dynamic", "http://e.example.com/p/big_77_1.gif"},
                                          {"static", "http://e.example.com/p/big_77_1.png"},
                                          {"packet_name", "包"}}));
         },
         {},
         {3000041}},
        {"big emoticon without a still picture",
         "3",
         [&](ZQCPBCell& c) {
             c.clickBigEmojiWithDic(dict({{"dynamic", "http://e.example.com/p/big_77_1.gif"}}));
         },
         {},
         {}},
        {"reply to floor 1: the thread's reply bar", "1", [](ZQCPBCell& c) { c.commentPost(); }, {"reply box 0"}, {}},
        {"reply to another floor: its floor page",
         "3",
         [](ZQCPBCell& c) { c.commentPost(); },
         {"popToBack", "floor page with reply box"},
         {}},
        {"report", "3", [](ZQCPBCell& c) { c.reportPost(); }, {}, {3000033}},
        {"moderate the floor", "3", [](ZQCPBCell& c) { c.managerPost(); }, {"moderate"}, {}},
        {"bubble", "3", [](ZQCPBCell& c) { c.tapBubbleBgGestureRecognizerSelector(); }, {"bubble p3"}, {}},
        {"hug tail falls back to its own link",
         "3",
         [](ZQCPBCell& c) {
             // The tail has nothing but an iconLink, so that link is what goes to the host's
             // parseLink.
             auto tail = std::make_shared<ZQCPBTailInfoItem>();
             tail->iconLink = "frs:摄影";
             c.roravaTailViewTapDelegate(tail);
         },
         {"route frs:摄影"},
         {}},
        {"panel opened on a thread page",
         "3",
         [](ZQCPBCell& c) { c.favoriteAndCommentBtnClicked(); },
         {"close panels"},
         {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The host and sent_ serve the whole table, so what the previous row left there has to go
        // first.
        host_->log.clear();
        sent_.clear();
        auto row = cell(floor(c.floorNumber));
        c.tap(*row);
        // Both lists are compared in full, so a surplus call or command fails as well as a missing
        // one. Two empty lists mean the tap reached neither the host nor a recorded command.
        EXPECT_EQ(host_->log, c.hostCalls);
        EXPECT_EQ(commands(), c.commands);
    }
}

TEST_F(PBCellTapsTest, PagesOpenWithTheFloorsData) {
    auto item = floor("3");
    auto row = cell(item);
    row->clickAtObject(base::Value("555"));
    ASSERT_EQ(sent_.size(), 1u);
    auto personal = std::dynamic_pointer_cast<ZQCPersonalMessageDataConfig>(sent_[0].config);
    ASSERT_TRUE(personal);
    EXPECT_EQ(personal->userID, "555");
    EXPECT_EQ(personal->personalSourceType, 7);
    // The message carries the forum name from the host's thread data, not anything from the floor.
    EXPECT_EQ(personal->message, "摄影");

    row->reportPost();
    auto report = std::dynamic_pointer_cast<ZQCAccusationMessageDataConfig>(sent_.back().config);
    ASSERT_TRUE(report);
    // The thread id and forum name come from the host, the post id and content from the floor; the
    // content is the same text that copying the floor yields.
    EXPECT_EQ(report->paramDic->get("threadId").stringOr(), "7001");
    EXPECT_EQ(report->paramDic->get("postId").stringOr(), "p3");
    EXPECT_EQ(report->paramDic->get("content").stringOr(), "楼层的文字");
    EXPECT_EQ(report->paramDic->get("forumName").stringOr(), "摄影");
    EXPECT_FALSE(report->paramDic->find("userPortrait")); // unknown values are left out

    // User id 0 is the anonymous user: no page is opened, and the progress view shows a notice
    // instead.
    row->clickAtObject(base::Value("0"));
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), "匿名用户");

    host_->log.clear();
    row->commentPost();
    ASSERT_TRUE(host_->floorPage);
    EXPECT_EQ(host_->floorPage->threadId, "7001");
    EXPECT_EQ(host_->floorPage->postId, "p3");
    // A reply to a later floor names the floor's own author, 321, and goes through its floor page.
    EXPECT_EQ(host_->floorPage->replyUid, "321");

    auto first = cell(floor("1"));
    first->commentPost();
    ASSERT_TRUE(host_->reply);
    // Floor 1 is the thread itself: the reply is addressed to the thread starter, 900, although
    // the floor's author is 321, and it carries no post id.
    EXPECT_EQ(host_->reply->uid, "900");
    EXPECT_FALSE(host_->reply->postId);
}

TEST_F(PBCellTapsTest, SiblingAppOpensOnlyThroughItsSchemeOrTheAlert) {
    auto row = cell(floor("3"));
    auto& application = ui::Application::shared();
    // The list of opened addresses belongs to the shared application and may already hold entries,
    // so the test compares with the count at its start.
    const size_t before = application.openedURLs().size();
    application.setOpenableSchemes({"vidora", "https"});
    row->clickUrl("http://v.example.com/1", nativeLink("vidora://play?id=1", "https://dl.example.com/v"));
    ASSERT_EQ(application.openedURLs().size(), before + 1);
    EXPECT_EQ(application.openedURLs().back().scheme(), "vidora");
    EXPECT_EQ(stats(), std::vector<std::string>{"from_vidora"});
    // After a successful jump the web link must not be followed too.
    EXPECT_TRUE(host_->log.empty());

    // Another scheme named as the jump is never opened: the alert offers
    // the download or the web page instead.
    application.setOpenableSchemes({"file", "https"});
    row->clickUrl("http://v.example.com/1", nativeLink("file:///etc/passwd", "https://dl.example.com/v"));
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "是否下载Vidora客户端，观看更多精彩视频");
    // Button 2 follows the web link through the host, button 1 opens the download address and
    // button 0 does neither.
    alerts[0]->tapButton(2);
    EXPECT_EQ(host_->log, std::vector<std::string>{"link http://v.example.com/1"});

    // This jump has the permitted scheme, but nothing can open it at the moment, so the alert
    // appears for that reason.
    row->clickUrl("http://v.example.com/1", nativeLink("vidora://play?id=1", "https://dl.example.com/v"));
    ui::AlertView::visibleAlerts()[0]->tapButton(1);
    EXPECT_EQ(application.openedURLs().back().absoluteString(), "https://dl.example.com/v");

    // A download address that is not a web address opens nothing.
    const size_t opened = application.openedURLs().size();
    row->clickUrl("http://v.example.com/1", nativeLink("vidora://play?id=1", "file:///tmp/x"));
    ui::AlertView::visibleAlerts()[0]->tapButton(1);
    // The count is the same as before the tap, so the refused address was not handed to the
    // application in any form.
    EXPECT_EQ(application.openedURLs().size(), opened);
    row->clickUrl("http://v.example.com/1", nativeLink("vidora://play?id=1", "https://dl.example.com/v"));
    ui::AlertView::visibleAlerts()[0]->tapButton(0);
    EXPECT_EQ(application.openedURLs().size(), opened);
}

TEST_F(PBCellTapsTest, PlaceAndBadgePagesCarryEscapedOrCheckedValues) {
    auto item = floor("3");
    item->locationItem = std::make_shared<ZQCLocationItem>();
    item->locationItem->lat = "39.9";
    item->locationItem->lng = "116.4";
    item->locationItem->name = "A&B=#";
    auto row = cell(item);
    row->handleLocationViewTap();
    time_.advance(1);
    // The name A&B=# stays escaped inside the page address, so its & and = cannot be taken for
    // parameters of the map page.
    EXPECT_EQ(topWebPage(), "https://map.example.com/"
                            "marker?location=39.9,116.4&title=A%26B%3D%23&content=A%26B%3D%23"
                            "&output=html&src=Nuvex%7CNuvexZequa");

    // Back to the root first; with the map page still on top, the check for an empty address below
    // would tell nothing about the badge.
    navigation_->popToRootViewController(false);
    time_.advance(1);
    // The id goes into the query of the badge page, so one that is not a plain number opens no
    // page. The row shares the item and picks up the change without being set again.
    item->uIdAuthor = "12&x=1";
    row->clickMedal();
    time_.advance(1);
    EXPECT_EQ(topWebPage(), "");
    item->uIdAuthor = "321";
    row->clickMedal();
    time_.advance(1);
    // Searched for rather than compared, so the test holds whatever host stands in front of the
    // path.
    EXPECT_NE(topWebPage().find("/mo/q/icon/panelIcon?user_id=321"), std::string::npos);
    EXPECT_FALSE(row->bageClicked());
}

TEST_F(PBCellTapsTest, ModerationNamesTheTargetAndOffersMuteToTheStarter) {
    auto item = floor("3");
    auto reply = std::make_shared<ZQCFloorItem>();
    reply->iFloorId = "r1";
    reply->authorInfo = std::make_shared<ZQCUserItem>();
    reply->authorInfo->uID = "444";
    reply->authorInfo->uNameShow = "回复者";
    // The cell gets just the reply id and looks up the name and user id of its author here.
    item->replyFloorArray = base::Array::create({base::Value(reply)});
    // With this set, the request is expected to name a user to mute: the author of the reply, 444,
    // not the floor's author, 321.
    item->currentUsrIsFloorOwner = true;
    auto row = cell(item);

    row->managerButtonClick(true, std::string("r1"), 0);
    ASSERT_TRUE(host_->moderation);
    EXPECT_EQ(host_->moderation->operatedId, "r1");
    // 2 stands for a reply within a floor here; the floor 1 case at the end expects 0.
    EXPECT_EQ(host_->moderation->managerThreadType, 2);
    EXPECT_EQ(host_->moderation->isFloor, 1);
    EXPECT_EQ(host_->moderation->deleteUserName, "回复者");
    EXPECT_EQ(host_->moderation->toMuteUserId, "444");
    // The row of the cell, 4, and the place of the reply within the floor, 0.
    EXPECT_EQ(host_->moderation->deleteRow, ui::Point(4, 0));

    // Cleared so that the request from the first tap cannot be mistaken for one from the second.
    host_->moderation.reset();
    row->managerButtonClick(true, std::nullopt, 0); // no reply id: nothing
    EXPECT_FALSE(host_->moderation);

    auto first = cell(floor("1"));
    first->managerPost();
    // The thread id takes the place of the post id, which would have been p1.
    EXPECT_EQ(host_->moderation->operatedId, "7001"); // floor 1 is the thread
    EXPECT_EQ(host_->moderation->managerThreadType, 0);
}

TEST_F(PBCellTapsTest, AFloorPageWithoutAThreadPageRepliesAndModeratesItself) {
    // A host of its own, so that host_ can show at the end that no call went to it.
    auto page = std::make_shared<RecordingHost>();
    page->screen = navigation_->topViewController();
    page->threadPage = false;
    page->hasList = false;
    auto item = floor("3");
    page->floorOfPage = item;
    auto row = ZQCPBCell::create();
    row->setIsFloorPbCell(true);
    // The floor page is attached as the father controller and no thread page is set, so the calls
    // have to find their way to this host.
    row->setFatherViewController(page);
    row->setPBTableViewItem(item);

    row->commentPost();
    // The order matters: with no reply list yet, the floor is requested first and the reply box
    // opens after it. Style 1 sets this box apart from the thread's own, which was 0.
    EXPECT_EQ(page->log, (std::vector<std::string>{"load floor", "reply box 1"}));
    EXPECT_EQ(page->reply->text, "草稿");
    // Unlike a reply to floor 1, this one names the floor's author and its post.
    EXPECT_EQ(page->reply->uid, "321");
    EXPECT_EQ(page->reply->postId, "p3");

    // Its own moderation controller answers, where a thread page's would.
    row->managerPost();
    ASSERT_TRUE(page->moderation);
    EXPECT_EQ(page->moderation->operatedId, "p3");
    EXPECT_TRUE(host_->log.empty());
}

TEST_F(PBCellTapsTest, MoreRepliesExpandInPlaceThenOpenTheFloorPage) {
    auto item = floor("3");
    // More replies than the row shows at first, so there is something to expand.
    item->iReplayNum = "5";
    auto row = cell(item);
    row->onMoreButton();
    // The first tap is noted on the item as well as on the row; the height calculation reads the
    // flag from the item to count all the replies in hand.
    EXPECT_TRUE(item->moreFloorShouldDisplay);
    EXPECT_TRUE(row->moreBtnClicked());
    EXPECT_EQ(host_->log, std::vector<std::string>{"reload 3"});
    // The same button again: the row is already expanded, so the rest is shown on the floor page,
    // without the reply box.
    row->onMoreButton();
    EXPECT_EQ(host_->log.back(), "floor page");

    // For a visitor more replies, favourites and comments all stop before any call to the host,
    // even though the row is already expanded.
    host_->visitor = true;
    host_->log.clear();
    row->onMoreButton();
    row->favorPost();
    row->commentPost();
    EXPECT_TRUE(host_->log.empty());
}

TEST_F(PBCellTapsTest, CopyTakesOnlyTheFloorsOwnText) {
    auto item = floor("3");
    auto row = cell(item);
    // A known text to start from, so that an untouched pasteboard can be told from a copied one.
    ui::Pasteboard::general().setString("before");
    row->copy();
    EXPECT_EQ(ui::Pasteboard::general().string(), "楼层的文字");
    // With no text to copy, the pasteboard keeps what it had instead of being emptied.
    item->iRichTextVO->richTextCopyString.clear();
    ui::Pasteboard::general().setString("before");
    row->copy();
    EXPECT_EQ(ui::Pasteboard::general().string(), "before");
}

} // namespace
