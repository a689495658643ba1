// Group news and join applications as the peer sends them: system events
// pushed and pulled over the long connection, filed by the store's own
// handler, then shown by the two screens; accepting an application from
// its row. Also the group page's place row and the add-group screen's scan
// button, tapped.
#include "../imtransport/IMGroupsPeerFixture.h"
#include "GroupScreenServices.h"

#include "app/friends/ZQCScanViewController.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/groups/GroupDetailTestSupport.h"
#include "app/groups/ZQCAddGroupViewController.h"
#include "app/groups/ZQCGroupApplyManageCell.h"
#include "app/groups/ZQCGroupApplyManageViewController.h"
#include "app/groups/ZQCGroupApplyManagerDataSource.h"
#include "app/groups/ZQCGroupDetailCells.h"
#include "app/groups/ZQCGroupDetailCustomCell.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupNewsCell.h"
#include "app/groups/ZQCGroupNewsViewController.h"
#include "app/groups/ZQCGroupNewsViewDataSource.h"
#include "app/groups/ZQCGroupPlaceEditViewController.h"

#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/services/ZQCLocator.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/shell/ZQCStartup.h"
#include "app/support/IMStoreTestDB.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "peer/im/ImGroups.h"
#include "peer/im/ImSamples.h"

#include "platform/services/LocationManager.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace groupnewspeertest {

using peer::ImGroups;
using peer::ImSamples;

// The sample owner online over a fresh account store whose handlers keep
// what the online answer and the pulls carry, as the program's start-up
// installs them.
class GroupNewsOverPeerTest : public imtest::GroupsPeerFixture {
protected:
    // The order matters: the base fixture brings up the server whose address is used below, and
    // the store and its handlers must be in place before goOnline(), because events can arrive
    // from then on.
    void SetUp() override {
        GroupsPeerFixture::SetUp();
        groupstest::resetGroupScreenServices();
        store_ = std::make_unique<zqtest::IMStoreTestDB>();
        ZQCMessageCenter::sharedInstance()->installHandlerFactory(
            &ZQCIMDBMessageHandlerFactory::handlerWithMessageType);
        ZQCStartup::installLongConnection();
        auto& sync = ZQCSyncSettings::getInstance()->syncData;
        if (!sync)
            sync = std::make_shared<SyncData>();
        // Set before the table below, which builds the applicants' picture addresses from this
        // prefix.
        sync->userBigPhotoHost = server_.baseUrl() + "/portrait/";
        // The pictures the events name, for the screens' pictures.
        const std::pair<std::string, uint32_t> kPictures[] = {
            {"http://pic.example.com/group/810001.jpg", 0x4FA3E0},
            {"http://pic.example.com/group/810004.jpg", 0x6BA5E3},
            {sync->userBigPhotoHost.value_or("") + "p" + std::to_string(ImSamples::kApplicantUid), 0xE8A33D},
            {sync->userBigPhotoHost.value_or("") + "p" + std::to_string(ImSamples::kSecondApplicantUid), 0xC0587E},
        };
        // Each picture is a plain banded one stored under the address the screens ask for, so they
        // can find it in the cache.
        for (const auto& [url, colour] : kPictures)
            ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(120, 120, colour), url, false);
        zqtest::showSkinnedNavigation(window_, navigation_);
        signIn(std::to_string(ImGroups::kOwnerUid));
        goOnline();
    }
    // Screens go first, then the shared services, then the peer connection. The store is released
    // last because the installed handlers write to it while events can still come in.
    void TearDown() override {
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ZQCSocketConnectionService::sharedInstance()->resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
        GroupsPeerFixture::TearDown();
        store_.reset();
    }

    static bool waitFor(const std::function<bool()>& done) { return zqtest::runUntil(done); }
    // A finger down and up in the middle of `view` (a tap that does not
    // rest, so it needs no virtual clock).
    void tap(const ui::View& view) {
        // Converting to a null view gives window coordinates, which the injector needs: a button
        // spanning 100 to 140 across is touched at 120. Unlike a wait, this neither lays out the
        // window nor checks that the view is on top, so callers must have the layout settled. If
        // no touch results, nothing is released and the test's next wait fails instead.
        const auto frame = view.convertRectToView(view.bounds(), nullptr);
        if (auto touch = touches_.touchDown({frame.midX(), frame.midY()}))
            touches_.touchUp(touch);
    }
    // The peer's events arrive; true once the store filed the last one.
    bool deliverNews() {
        // The peer returns the server id of its last event, while the store keeps ids multiplied
        // by 100: 123 becomes "12300". The id is kept so that tests can look up the same row
        // later.
        const int64_t last = im_->deliverGroupNews();
        lastNoticeId_ = std::to_string(last * 100);
        // An empty text means the row is not there yet, so any message type at all shows that it
        // was filed.
        return waitFor([&] { return !newsRow(lastNoticeId_, "msg_type").empty(); });
    }
    std::string newsRow(const std::string& noticeId, const std::string& column) {
        return store_->text("zq_group_news", base::Dictionary::create({{"notice_id", noticeId}}), column);
    }
    // The "data" of every request of `cmd` the peer read, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sent(uint32_t cmd) const { return imtest::requestsData(*im_, cmd); }
    // A text or number of the protobuf JSON form, as text.
    static std::string textOf(const base::Value& value) {
        // Ids may come as a string or as a number; both "123" and 123 give "123", so the tests
        // compare one form.
        return value.isString() ? value.stringOr() : std::to_string(value.int64Value());
    }
    template <class Screen> std::shared_ptr<Screen> pushAndSettle(std::shared_ptr<Screen> screen) {
        navigation_->pushViewController(screen, false);
        // This wait reports a failure but does not stop the test, so the screen is returned even
        // if the transition never ended.
        EXPECT_TRUE(waitFor([&] { return !navigation_->isTransitioning(); }));
        return screen;
    }
    template <class Screen> std::shared_ptr<Screen> top() const {
        // Gives null when another kind of screen is on top, which lets waits use it directly as a
        // condition.
        return std::dynamic_pointer_cast<Screen>(navigation_->topViewController());
    }
    void picture(const std::string& name) {
        // Pending layout is finished first, so the picture does not show views at old positions.
        window_->layoutIfNeeded();
        zqtest::writeScreenPicture("groups", name);
    }

    std::unique_ptr<zqtest::IMStoreTestDB> store_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    ui::TouchInjector touches_;
    // Empty until deliverNews() has run; the row checks in the tests depend on that call.
    std::string lastNoticeId_;
};

TEST_F(GroupNewsOverPeerTest, PulledNewsAreFiledAndListedNewestFirst) {
    // The scope object lasts until the end of the test, so the labels are laid out with Pango for
    // the checks and for the picture.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    ASSERT_TRUE(deliverNews());
    // Filed from the system group: the stored id is the server's times 100.
    EXPECT_EQ(newsRow(lastNoticeId_, "sys_gid"), std::to_string(ImSamples::kSystemGroupId));
    EXPECT_EQ(newsRow(lastNoticeId_, "uid"), std::to_string(ImSamples::kApplicantUid));

    auto screen = pushAndSettle(ZQCGroupNewsViewController::create());
    // The rows load after the push. A message at row 3 means that at least four have arrived.
    ASSERT_TRUE(waitFor([&] { return screen->newsDataSource()->messageAt({0, 3}) != nullptr; }));
    std::vector<std::string> kinds;
    // Reading goes on to the first row without a message, so a fifth entry would also be collected
    // and make the comparison below fail.
    for (long row = 0; auto message = screen->newsDataSource()->messageAt({0, row}); ++row)
        kinds.push_back(message->msgType.value_or(""));
    // The types are in row order: row 0 holds "124", the activity, and row 3 holds "100", the
    // announcement, as the texts below confirm.
    EXPECT_EQ(kinds, (std::vector<std::string>{"124", "104", "102", "100"}));
    struct Shown {
        long row;
        const char* kind;
        const char* group;
        const char* text;
    };
    // Rows are given explicitly because row 2 is left out; its type is checked above but not its
    // texts.
    const Shown kShown[] = {
        {0, "群活动", "风光交流群", "新活动「奥森晨拍」已发布"},
        {1, "群等级提升", "风光交流群", "恭喜，本群升到了3级"},
        {3, "群公告", "夜景交流群", "群公告已更新：周六晚上七点国贸桥集合"},
    };
    for (const Shown& s : kShown) {
        SCOPED_TRACE(s.row);
        // The cast gives null both for a missing cell and for one of another class, so the
        // assertion below guards the label reads.
        auto cell = std::dynamic_pointer_cast<ZQCGroupNewsCell>(screen->tableView()->cellForRow({0, s.row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->kindLabel()->text(), s.kind);
        EXPECT_EQ(cell->groupNameLabel()->text(), s.group);
        EXPECT_EQ(cell->messageLabel()->text(), s.text);
    }
    picture("group-news");
    // Seen: the visit marked every news row read.
    EXPECT_TRUE(waitFor([&] { return newsRow("12100", "content_state") == "1"; }));
}

TEST_F(GroupNewsOverPeerTest, AcceptingAPulledApplicationSendsItsFieldsAndStoresTheState) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    ASSERT_TRUE(deliverNews());
    auto screen = pushAndSettle(ZQCGroupApplyManageViewController::create());
    // Together with the next check this fixes the number of applications at exactly two: row 1
    // exists and row 2 does not.
    ASSERT_TRUE(waitFor([&] { return screen->applyDataSource()->messageAt({0, 1}) != nullptr; }));
    EXPECT_FALSE(screen->applyDataSource()->messageAt({0, 2}));
    auto cell = std::dynamic_pointer_cast<ZQCGroupApplyManageCell>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    // Ties the first row to the event deliverNews() waited for, so the store checks after the tap
    // concern the application that is accepted here.
    EXPECT_EQ(cell->noticeId(), lastNoticeId_);
    EXPECT_EQ(cell->userNameLabel()->text(), "小林");
    EXPECT_EQ(cell->groupLabel()->text(), "申请加入：风光交流群");
    EXPECT_EQ(cell->contentLabel()->text(), "理由：群管理员邀请我来的，想学夜景拍摄。");
    picture("group-applications");

    // picture() has just laid out the window, so the button's position is current, as tap() needs.
    tap(*cell->confirmButton());
    // Two stages are awaited: the peer reading the request, then the store row changing to state
    // "2". The HUD text is printed on failure because it may hold the screen's message.
    ASSERT_TRUE(waitFor([&] { return !sent(103111).empty(); })) << ZQCProgressHUD::current().text;
    ASSERT_TRUE(waitFor([&] { return newsRow(lastNoticeId_, "content_state") == "2"; }))
        << ZQCProgressHUD::current().text;
    const auto accepts = sent(103111);
    // One tap must send one request; a second would mean the application was answered twice.
    ASSERT_EQ(accepts.size(), 1u);
    ASSERT_TRUE(accepts[0]);
    // Collecting the names in a set ignores their order but still fails on a missing or an
    // additional field.
    std::set<std::string> keys;
    for (const auto& entry : *accepts[0])
        keys.insert(entry.first);
    EXPECT_EQ(keys, (std::set<std::string>{"inviteUserId", "joinType", "groupId", "userIds", "sysMsgId", "sysGroupId",
                                           "decision"}));
    // The stored id without its last two digits (12300 -> "123").
    EXPECT_EQ(lastNoticeId_, "12300");
    // The request carries the server's id, not the stored one: 12300 divided by 100 is 123.
    // Sending the stored id would name a different event.
    EXPECT_EQ(textOf(accepts[0]->get("sysMsgId")), "123");
    EXPECT_EQ(textOf(accepts[0]->get("sysGroupId")), std::to_string(ImSamples::kSystemGroupId));
    EXPECT_EQ(textOf(accepts[0]->get("groupId")), std::to_string(ImGroups::kBigGroupId));
    EXPECT_EQ(textOf(accepts[0]->get("userIds")), std::to_string(ImSamples::kApplicantUid));
    // The inviter is the manager and differs from the applicant in userIds; mixing up the two
    // would still give a well-formed request, so both are compared.
    EXPECT_EQ(textOf(accepts[0]->get("inviteUserId")), std::to_string(ImGroups::kManagerUid));
    EXPECT_EQ(textOf(accepts[0]->get("joinType")), "2");
    EXPECT_EQ(textOf(accepts[0]->get("decision")), "1");
    // The server took the applicant in; the row shows it accepted.
    const auto members = im_->groups().membersOf(ImGroups::kBigGroupId);
    // Membership is read from the peer's own list, so it proves the effect of the request and not
    // just what the screen shows.
    EXPECT_NE(std::find(members.begin(), members.end(), ImSamples::kApplicantUid), members.end());
    // The cell is fetched again because the table may have replaced it when the state changed; the
    // earlier pointer could describe a cell no longer shown.
    auto shown = std::dynamic_pointer_cast<ZQCGroupApplyManageCell>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->confirmButton()->isEnabled());
}

TEST_F(GroupNewsOverPeerTest, TheOwnersPlaceRowOpensTheEditorWhoseSaveSendsThePlace) {
    ZQCGroupDetailViewController::pushNavigationController(navigation_, 3, std::to_string(ImGroups::kBigGroupId),
                                                           std::nullopt, 1);
    auto page = top<ZQCGroupDetailViewController>();
    ASSERT_TRUE(page);
    // Four things are awaited together: the group's detail, the page accepting touches, the end of
    // the push and the HUD's disappearance. A tap before that could be lost.
    ASSERT_TRUE(zqtest::runUntil([&] {
        return page->groupDetailIDL() && page->view()->isUserInteractionEnabled() && !navigation_->isTransitioning() &&
               !ZQCProgressHUD::isVisible();
    }));
    // The page holds this cell as an object, so its row can be found by comparing pointers instead
    // of relying on a fixed index that depends on the rows shown.
    auto place = page->cells()->groupLocationCell();
    ASSERT_TRUE(place);
    // The row of the place cell, brought into view.
    auto& table = *page->tableView();
    std::optional<ui::IndexPath> placeRow;
    // The page is asked directly for its cells, so rows outside the visible area are searched too.
    // The outer loop stops after the section in which the row was found.
    for (long section = 0; section < page->numberOfSections(table) && !placeRow; ++section) {
        for (long row = 0; row < page->numberOfRows(table, section); ++row) {
            if (page->cellForRow(table, {section, row}) == place)
                placeRow = ui::IndexPath{section, row};
        }
    }
    ASSERT_TRUE(placeRow);
    // The row is scrolled in without animation and laid out at once, so that the table has a cell
    // for it and tap() gets its final position.
    table.scrollToRow(*placeRow, ui::TableViewScrollPosition::Middle, false);
    window_->layoutIfNeeded();
    auto shownPlace = table.cellForRow(*placeRow);
    ASSERT_TRUE(shownPlace);
    tap(*shownPlace);
    ASSERT_TRUE(
        zqtest::runUntil([&] { return top<ZQCGroupPlaceEditViewController>() && !navigation_->isTransitioning(); }));
    auto editor = top<ZQCGroupPlaceEditViewController>();
    EXPECT_EQ(editor->mode(), ZQCGroupPlaceEditViewController::kModeEdit);
    // The editor starts from the group's stored zone, so saving without a change must send the
    // same "望京" back, as checked below.
    EXPECT_EQ(editor->businessZoneSelected(), std::optional<std::string>("望京"));
    EXPECT_FALSE(editor->hideGroupPosition());

    // Saving hands the choice to the page, which sends it and pops back.
    editor->onSaveButtonPressed();
    // Both conditions are needed: the request shows the page sent the choice, and the page on top
    // shows that the editor was left.
    ASSERT_TRUE(zqtest::runUntil([&] { return !sent(103102).empty() && top<ZQCGroupDetailViewController>(); }));
    const auto update = sent(103102).front();
    ASSERT_TRUE(update);
    EXPECT_EQ(textOf(update->get("groupId")), std::to_string(ImGroups::kBigGroupId));
    EXPECT_EQ(update->get("business").stringOr(), "望京");
    // The flag is "0" here with the position not hidden, as the editor reported before saving.
    EXPECT_EQ(textOf(update->get("flag")), "0");
    // The editor had not located a place yet: none is sent.
    EXPECT_FALSE(update->get("position").isString());
}

TEST_F(GroupNewsOverPeerTest, TheScanButtonOpensTheScannerThatSaysThereIsNoCamera) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto screen = ZQCAddGroupViewController::pushAddGroupViewController(navigation_);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(zqtest::runUntil([&] { return !navigation_->isTransitioning(); }));
    // Layout is forced because tap() reads the button's frame as it stands, and a newly pushed
    // screen may not have been laid out.
    window_->layoutIfNeeded();
    tap(*screen->qrCodeButton());
    // The cast in top() makes this wait for the scanner itself, not just for the end of any
    // transition.
    ASSERT_TRUE(zqtest::runUntil([&] { return top<ZQCScanViewController>() && !navigation_->isTransitioning(); }));
    auto scanner = top<ZQCScanViewController>();
    EXPECT_EQ(zqtest::barTitle(*scanner), ZQCScanViewController::kTitle);
    // The label is checked for null before its text is read, so a scanner without the notice fails
    // here instead of crashing.
    ASSERT_TRUE(scanner->noCameraLabel());
    EXPECT_EQ(scanner->noCameraLabel()->text(), ZQCScanViewController::kNoCameraText);
    window_->layoutIfNeeded();
    // Written directly because picture() files under "groups", while this screen belongs with the
    // "friends" pictures.
    zqtest::writeScreenPicture("friends", "scanner");
}

} // namespace groupnewspeertest
