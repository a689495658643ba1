// The group page against the peer's IM service and its sample groups: the
// roles they give the sample account, the detail requests and the album
// commands the page sends, and pictures of the page for people to look at.
#include "../imtransport/IMGroupsPeerFixture.h"

#include "app/groups/GroupDetailTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/groups/ZQCGroupDetailBottomButton.h"
#include "app/groups/ZQCGroupDetailGradeViewController.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/photos/ZQCImagePickerController.h"
#include "app/photos/ZQCPhotoBrowser.h"

#include "app/imtransport/ZQCIMSettings.h"
#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "peer/MediaUploads.h"
#include "peer/im/ImGroups.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace grouppagepeertest {

using peer::ImGroups;

// A number of the protobuf JSON form, which writes 64-bit ones as texts.
std::string numberText(const base::Value& value) {
    // Both forms must end as the same text: a value that arrives as the string "810001" and one
    // that arrives as the number 810001 both give "810001". The checks can then compare with
    // std::to_string of an id whichever form the peer read.
    return value.isString() ? value.stringOr() : std::to_string(value.int64Value());
}

// Each test gets a signed-in, online account and its own window and navigation stack. The helpers
// hand a page along: open() pushes it and waits for its detail, choose() starts an album change,
// answered() waits for that change to end, sent() shows what reached the peer, and back() returns
// to the root so that the next open() starts from there.
class GroupPageOverPeerTest : public imtest::GroupsPeerFixture {
protected:
    void SetUp() override {
        GroupsPeerFixture::SetUp();
        // The settings are a process-wide singleton that remembers which groups are active, so
        // they are reset both here and in TearDown. Without it the isActive checks could see marks
        // left by another test.
        ZQCIMSettings::sharedInstance()->resetForTesting();
        // Portraits come from the peer; the sample pictures from the cache.
        auto& sync = ZQCSyncSettings::getInstance()->syncData;
        // The shared sync data may not exist yet when this test is the first to need it, and the
        // portrait host on the next line is written through this pointer.
        if (!sync)
            sync = std::make_shared<SyncData>();
        sync->userSmallPhotoHost = server_.baseUrl() + "/portrait/";
        const uint32_t colours[] = {0x4FA3E0, 0xE8A33D, 0x6BA5E3, 0xC0587E, 0x5DB37E};
        int i = 0;
        for (int group = 810001; group <= 810005; ++group) {
            for (const char* letter : {"a", "b", "c"}) {
                const std::string id = "g" + std::to_string(group) + letter;
                // A picture is cached under its full URL, so each width needs its own entry. The
                // colour index moves on with every store: for 810001 the letter a takes colour 0
                // at 150 and colour 1 at 640, b takes 2 and 3, and c takes 4 and then 0 again.
                for (const char* size : {"150", "640"})
                    ZQCWebImageCache::sharedInstance()->storeImage(
                        zqtest::bandedPicture(150, 150, colours[i++ % 5]),
                        std::string("http://pic.example.com/") + size + "/" + id + ".jpg", false);
            }
        }
        zqtest::showSkinnedNavigation(window_, navigation_);
        signIn(std::to_string(ImGroups::kOwnerUid));
        goOnline();
    }
    void TearDown() override {
        // No page outlives its test: later tests post what pages observe.
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        // This has to come after the navigation controller, the window and the window list are let
        // go. A weak pointer that is still valid here means that something else holds the page,
        // such as a callback that captured it.
        for (const auto& page : opened_)
            EXPECT_TRUE(page.expired()) << "a group page outlived its test";
        ZQCIMSettings::sharedInstance()->resetForTesting();
        GroupsPeerFixture::TearDown();
    }

    // The new page is picked up as the top controller, since the push returns nothing that is used
    // here. A wait that runs out is recorded as a failure but the page is still returned; null
    // comes back when the top controller is of another type, so callers assert on the pointer
    // before they use it.
    std::shared_ptr<ZQCGroupDetailViewController> open(int32_t id, int from = 1) {
        ZQCGroupDetailViewController::pushNavigationController(navigation_, 3, std::to_string(id), std::nullopt, from);
        auto page = std::dynamic_pointer_cast<ZQCGroupDetailViewController>(navigation_->topViewController());
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        // Stored as a weak pointer, so that this list does not itself keep the page alive and
        // spoil the check in TearDown.
        opened_.push_back(page);
        EXPECT_TRUE(zqtest::runUntil([&] { return page->groupDetailIDL() != nullptr; }));
        // The header grows and the page takes touches again.
        EXPECT_TRUE(zqtest::runUntil([&] {
            // All three must hold at once: the detail alone can be there while the push is still
            // moving or the progress display still covers the page, and a picture or a pop at that
            // moment would catch a half-finished screen.
            return page->view()->isUserInteractionEnabled() && !navigation_->isTransitioning() &&
                   !ZQCProgressHUD::isVisible();
        }));
        return page;
    }
    // The screen as it is now, laid out, for people to look at.
    void picture(const std::string& name) {
        window_->layoutIfNeeded();
        zqtest::writeScreenPicture("groups", name);
    }
    // Works for a single page above the root, because it pops once and then waits for a stack of
    // one. With two pages pushed, the size would stay at 2 and the wait would run out.
    void back() {
        navigation_->popViewController(false);
        EXPECT_TRUE(zqtest::runUntil(
            [&] { return navigation_->viewControllers().size() == 1 && !navigation_->isTransitioning(); }));
    }
    // The request dictionaries ("data") the peer read for `cmd`, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sent(uint32_t cmd) const { return imtest::requestsData(*im_, cmd); }
    // Waits for the page's pending album change to be answered.
    static bool answered(ZQCGroupDetailViewController& page) {
        // Call it right after a change was started. With nothing pending the condition holds at
        // once and the result proves nothing about an answer.
        return zqtest::runUntil([&] { return page.changeType() == ZQCGroupDetailViewController::kNoChange; });
    }
    // A long press on the tile of `slot`, then button `button` of the sheet;
    // with a name the sheet is pictured first.
    void choose(ZQCGroupDetailViewController& page, long slot, long button, const std::string& shown = {}) {
        // Calls the wall's delegate method directly in place of a timed press. Button 0 makes the
        // picture the group's head and button 1 deletes it. The assertion on the sheets leaves
        // this helper but not the calling test, so a missing sheet shows up there as an unchanged
        // album as well.
        page.photoWallOnPhotoEdit(*page.photoWall(), slot);
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        if (!shown.empty())
            picture(shown);
        sheets.back()->tapButton(button);
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::vector<std::weak_ptr<ZQCGroupDetailViewController>> opened_;
};

// Opens one group for each relation the sample account can have to it, and checks the role, the
// button and the active mark before each picture is written. The grade page follows on the same
// stack, so its request is counted apart from the detail requests.
TEST_F(GroupPageOverPeerTest, TheSampleAccountOwnsManagesJoinsAndVisitsAndEachPageIsPictured) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    struct Case {
        int32_t group;
        int type;
        const char* button;
        const char* picture;
    };
    // Owner and manager share the role kManager and the same button text, so the first two rows
    // differ in the group and the picture name alone. 810003 is the group that the account has not
    // joined.
    const Case kCases[] = {
        {ImGroups::kBigGroupId, ZQCGroupDetailViewController::kManager, "进入聊天", "group-page-owner"},
        {ImGroups::kManagedGroupId, ZQCGroupDetailViewController::kManager, "进入聊天", "group-page-manager"},
        {ImGroups::kOtherGroupId, ZQCGroupDetailViewController::kMember, "进入聊天", "group-page-member"},
        {810003, ZQCGroupDetailViewController::kVisitor, "我要加入", "group-page-visitor"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.picture);
        auto page = open(c.group);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->type(), c.type);
        EXPECT_EQ(page->bottomButton()->titleForState(ui::ControlState::Normal), c.button);
        // Type 0 is the visitor. The first three groups must therefore be marked active once their
        // detail has come in, and 810003 must not be.
        EXPECT_EQ(ZQCIMSettings::sharedInstance()->isActive(std::to_string(c.group)), c.type != 0);
        picture(c.picture);
        back();
    }
    // Four pages were opened and each may ask once, so a page that asked twice would push the
    // count past 4. The peer keeps the requests in order, which makes the front one that of the
    // first case.
    EXPECT_EQ(sent(103004).size(), 4u);
    EXPECT_EQ(numberText(sent(103004).front()->get("groupId")), std::to_string(ImGroups::kBigGroupId));

    // The grade page of the big group, from its level row.
    auto grade = ZQCGroupDetailGradeViewController::pushNavigationController(
        navigation_, std::to_string(ImGroups::kBigGroupId), "0");
    // The active-day value is empty until the grade answer fills it in, so it serves as the sign
    // that the request counted below has been answered.
    EXPECT_TRUE(zqtest::runUntil([&] {
        return grade->respData()->groupInfo->activeDay.has_value() && !navigation_->isTransitioning() &&
               !ZQCProgressHUD::isVisible();
    }));
    picture("group-grade");
    EXPECT_EQ(sent(103006).size(), 1u);
}

// Opens the page with source 3, then provokes a second detail request from the same page and
// compares the two dictionaries by position: index 0 is the request of the opening, index 1 that
// of the refresh.
TEST_F(GroupPageOverPeerTest, OnlyTheFirstDetailRequestNamesWhereThePageWasOpenedFrom) {
    auto page = open(ImGroups::kOtherGroupId, 3);
    ASSERT_TRUE(page);
    // The open page observes this notification and asks for its detail again, which is what brings
    // the count of 103004 from 1 to 2.
    base::NotificationCenter::defaultCenter().post("kZQCIMGroupDetailUpdatedNotification");
    ASSERT_TRUE(zqtest::runUntil([&] { return sent(103004).size() == 2; }));
    const auto requests = sent(103004);
    ASSERT_TRUE(requests[0] && requests[1]);
    EXPECT_EQ(requests[0]->get("from").stringOr(), "forumgroup_recommend");
    // Testing for a string accepts a missing key as well as a null value; what matters is that no
    // source text goes out a second time.
    EXPECT_FALSE(requests[1]->get("from").isString());
    // The widths match the two sizes in the sample pictures' URLs, 150 for the wall and 640 for
    // the viewer.
    EXPECT_EQ(numberText(requests[0]->get("smallWidth")), "150");
    EXPECT_EQ(numberText(requests[0]->get("bigWidth")), "640");
}

// The album starts as a, b, c with a as the head. Deleting slot 2 leaves a, b; making slot 1 the
// head gives b, a; deleting slot 1 leaves b alone. Each step is one album command, and the list
// compared at the end is the record of all three.
TEST_F(GroupPageOverPeerTest, AlbumChangesSendTheAlbumWithoutTheHeadAndTheLastDeletionSendsItEmpty) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto page = open(ImGroups::kBigGroupId);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->picIds(), (std::vector<std::string>{"g810001a", "g810001b", "g810001c"}));

    // Deleting the head picture is refused here.
    choose(*page, 0, 1);
    EXPECT_EQ(ZQCProgressHUD::current().text, "群头像不能删除");
    choose(*page, 0, 0);
    EXPECT_EQ(ZQCProgressHUD::current().text, "已经是群头像了");
    // Both choices on the head are turned down by the page itself, so nothing may have reached the
    // peer yet. The check belongs before the first real change, which does send this command.
    EXPECT_TRUE(sent(103102).empty());

    choose(*page, 2, 1, "group-photo-wall");
    // Each change waits for its answer before the next begins, because the page tracks its pending
    // change in one value and the slots of the next step are counted on the settled album.
    ASSERT_TRUE(answered(*page));
    choose(*page, 1, 0);
    ASSERT_TRUE(answered(*page));
    EXPECT_EQ(page->picIds(), (std::vector<std::string>{"g810001b", "g810001a"}));
    choose(*page, 1, 1);
    ASSERT_TRUE(answered(*page));
    EXPECT_EQ(page->picIds(), (std::vector<std::string>{"g810001b"}));

    // The defaulted comparison lets the whole sequence be checked in one go, so a missing, extra
    // or reordered command fails the test too.
    struct Sent {
        std::string album;
        std::string portrait; // "" for none
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> albums;
    for (const auto& data : sent(103102)) {
        ASSERT_TRUE(data);
        // Emptying the album has to travel as an empty text. If the field were left out, the
        // server could not tell that from a command which does not touch the album.
        EXPECT_TRUE(data->get("album").isString());
        // The two fallbacks differ on purpose: a missing album would read "(none)" and so stand
        // apart from an empty one, while a missing portrait and an empty portrait both count as
        // none.
        albums.push_back({data->get("album").stringOr("(none)"), data->get("portrait").stringOr("")});
    }
    // The head is not part of the album text. After the first deletion a is the head and b is
    // sent; the swap sends a together with b as the new portrait; the last deletion leaves the
    // head b, so the album is empty.
    EXPECT_EQ(albums, (std::vector<Sent>{{"g810001b", ""}, {"g810001a", "g810001b"}, {"", ""}}));

    // The server kept what was sent: a new page shows the same album.
    back();
    // The old page has left the stack by now, so this pushes a fresh one whose ids come from the
    // peer's answer and not from the lists the first page had changed.
    auto again = open(ImGroups::kBigGroupId);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->picIds(), (std::vector<std::string>{"g810001b"}));
}

TEST_F(GroupPageOverPeerTest, ATilesTapOpensTheViewerOnItsBigPicture) {
    auto page = open(ImGroups::kBigGroupId);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->images().size(), 3u);
    const auto settle = [] {
        // The condition never holds, so the loop runs for the full 600 milliseconds. A fixed wait
        // is needed because one of the two expectations is that nothing appears, and that gives no
        // event to wait for.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(600));
    };
    // A slot past the pictures opens nothing.
    page->photoWallOnPhotoView(*page->photoWall(), 3, page->photoWall());
    settle();
    // Three pictures fill slots 0 to 2, which makes slot 3 the first one past the end.
    EXPECT_FALSE(navigation_->presentedViewController());

    page->photoWallOnPhotoView(*page->photoWall(), 2, page->photoWall());
    settle();
    auto browser = std::dynamic_pointer_cast<ZQCPhotoBrowser>(navigation_->presentedViewController());
    ASSERT_TRUE(browser);
    // The viewer must start on the picture of the tapped tile: slot 2 is index 2 of the page's
    // picture list.
    EXPECT_EQ(browser->getInitialImageIndex(), 2);
    EXPECT_FALSE(browser->useLoadingAnimation());
    // Lets go of the test's own reference first, so that the dismissal below is not left with a
    // viewer that the test still holds.
    browser.reset();
    navigation_->dismissViewController(false);
    settle();
}

// Follows a picture from the tap on the add tile through the sheet, the picker hook and the peer's
// upload service to the album command. The picker is replaced by a callback, while the upload and
// the album change go over the peer.
TEST_F(GroupPageOverPeerTest, TheAddTileUploadsAChosenPictureAndAddsItToTheAlbum) {
    auto media = peer::MediaUploads::install(server_, kSignSuffix);
    std::vector<bool> editing;
    // The hook notes whether editing was allowed and hands over a 300 by 200 picture before it
    // returns. Everything up to the start of the upload therefore happens within the tap on the
    // sheet's button.
    ZQCImagePickerController::setPicturePicker([&](const std::shared_ptr<ui::ViewController>&,
                                                   ZQCImagePickerController::Source, bool allowEditing,
                                                   ZQCImagePickerController::Chosen chosen) {
        editing.push_back(allowEditing);
        chosen(zqtest::bandedPicture(300, 200, 0x4FA3E0));
    });
    // Takes the hook away even when an assertion ends the test early. The hook refers to the local
    // vector above, so it must be gone before that vector is; being declared later, this guard is
    // destroyed first.
    struct Unhook {
        ~Unhook() { ZQCImagePickerController::setPicturePicker({}); }
    } unhook;
    auto page = open(ImGroups::kBigGroupId);
    ASSERT_TRUE(page);
    const auto before = page->picIds();
    ASSERT_EQ(before.size(), 3u);
    // The add tile carries tag 200, while the pictures are tagged from 100 upwards by slot, so the
    // fourth picture will be found under 103.
    auto add = std::dynamic_pointer_cast<ui::Button>(page->photoWall()->viewWithTag(200));
    ASSERT_TRUE(add);
    add->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(page->imagePickerViewController());
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "上传图像");
    ASSERT_EQ(sheets[0]->numberOfButtons(), 2);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(0), "选择一张照片");
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), "取消");
    sheets[0]->tapButton(0);
    EXPECT_EQ(editing, std::vector<bool>{true});
    EXPECT_EQ(ZQCProgressHUD::current().text, "上传中，请稍候");
    // The new id joins the list before the server has answered the album change, so a size of 4
    // shows that the upload is through and the next line is still needed for the change itself.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->picIds().size() == 4; }));
    ASSERT_TRUE(answered(*page));
    const std::string added = page->picIds().back();
    EXPECT_EQ(std::vector<std::string>(page->picIds().begin(), page->picIds().begin() + 3), before);
    const auto albums = sent(103102);
    ASSERT_EQ(albums.size(), 1u);
    // With before as head, b, c this is "b,c,new": the head is left out and the new picture goes
    // to the end.
    EXPECT_EQ(albums[0]->get("album").stringOr(), before[1] + "," + before[2] + "," + added);
    // An addition leaves the head as it is, so the key must be absent here, not merely empty.
    EXPECT_FALSE(albums[0]->contains("portrait"));
    // The new picture holds the fourth slot; the chooser goes half a second on.
    EXPECT_TRUE(page->photoWall()->viewWithTag(103));
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->imagePickerViewController(); }));
}

// The page shows an added picture before the server agrees and has to take it back on a refusal.
// One page goes through three different error codes, so each round also shows that the round
// before left nothing behind.
TEST_F(GroupPageOverPeerTest, AnAddedPictureTheServerRefusesLeavesTheAlbumWhateverTheError) {
    auto page = open(ImGroups::kBigGroupId);
    ASSERT_TRUE(page);
    const auto before = page->picIds();
    for (int32_t code : {ImGroups::kLoginNeededCode, 2230101, ImGroups::kNotManagerCode}) {
        SCOPED_TRACE(code);
        // Sets the answer before the change is started, so the album command that the upload's
        // success triggers meets the error.
        im_->scriptError(103102, code, "不行");
        // No upload takes place here: a finished result is handed straight to the page's success
        // callback, which keeps the test to the album change.
        auto upload = ZQCImageUpload::create();
        ZQCImageUploadResult result;
        result.model = std::make_shared<ZQCImageUploadModel>();
        // The code is part of the id, so an id left over from an earlier round could be told from
        // the current one.
        result.model->picID = "new" + std::to_string(code);
        result.model->bigPicURL = "http://pic.example.com/640/new.jpg";
        page->imageDidUploadSuccess(*upload, result);
        // Read before the loop runs again, this sees the picture in the album while the answer is
        // still pending; after the refusal the ids must equal the old list in content and order.
        EXPECT_EQ(page->picIds().size(), before.size() + 1);
        ASSERT_TRUE(answered(*page));
        EXPECT_EQ(page->picIds(), before);
        // The ids and the viewer's URLs are separate lists matched by index, so the refused
        // picture has to leave both.
        EXPECT_EQ(page->images().size(), before.size());
    }
    // The refused error sent the page back to the root a second later.
    EXPECT_TRUE(zqtest::runUntil(
        [&] { return navigation_->viewControllers().size() == 1 && !navigation_->isTransitioning(); }));
}

} // namespace grouppagepeertest
