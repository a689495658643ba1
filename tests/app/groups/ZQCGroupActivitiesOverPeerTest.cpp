// Group activities against the peer's IM service: the form creates and
// edits an activity, the detail loads, edits and deletes it, and only the
// creator may; pictures of each screen for people to look at.
#include "app/groups/GroupScreenPeerFixture.h"

#include "app/groups/GroupDetailTestSupport.h"
#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/groups/ZQCCreateGroupActiviesViewController.h"
#include "app/groups/ZQCGActivitiesDetailViewController.h"
#include "app/groups/ZQCGroupActititiesListCell.h"
#include "app/groups/ZQCGroupActivityTexts.h"
#include "app/groups/ZQCZQCGActivitiesDetailDataSource.h"

#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "peer/im/ImGroups.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/TimeZone.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace groupactivitiespeertest {

using peer::ImGroups;

// Adds to the peer fixture what activities need: a fixed time zone, a forgotten edit hint and a
// record of every change notification. The screens talk to the peer over real turns of the loop,
// so the tests wait with runUntil instead of moving a clock.
class GroupActivitiesOverPeerTest : public imtest::GroupScreenPeerFixture {
protected:
    void SetUp() override {
        // Start times are shown in the default zone, so it is fixed to keep the texts and pictures
        // the same on any machine.
        base::TimeZone::setDefaultZone(*base::TimeZone::named("Asia/Shanghai"));
        // The pressed state of the hint is kept in the user defaults and would outlive a test. It
        // is removed before and after, so that a run neither inherits it nor leaves it behind.
        base::UserDefaults::standard().removeObject(ZQCGActivitiesDetailViewController::kTipDefaultsKey);
        GroupScreenPeerFixture::SetUp();
        // The null argument sets no filter on the posted object, so changes of any group and
        // activity are recorded in the order they come.
        token_ = base::NotificationCenter::defaultCenter().addObserver(
            ZQCGroupActivityTexts::kChangedNotification, nullptr,
            [this](const base::Notification& note) { posted_.push_back(note.objectAs<ZQCCreateActivitiesItem>()); });
    }
    void TearDown() override {
        // Goes first, because the observer's block writes to posted_ through this.
        token_.reset();
        base::UserDefaults::standard().removeObject(ZQCGActivitiesDetailViewController::kTipDefaultsKey);
        GroupScreenPeerFixture::TearDown();
    }

    // Waits for both the navigation and the progress HUD, as a screen may still be loading after
    // its push has ended. The result has to be checked by the caller.
    bool settled() {
        return zqtest::runUntil([&] { return !navigation_->isTransitioning() && !ZQCProgressHUD::isVisible(); });
    }
    void picture(const std::string& name) {
        // Applies pending layout, so the picture does not show frames from before the last change.
        window_->layoutIfNeeded();
        zqtest::writeScreenPicture("groups", name);
    }
    // Opens the detail and waits until the peer's answer has filled it. The id goes in as decimal
    // text, and from tells the screen where it was opened.
    std::shared_ptr<ZQCGActivitiesDetailViewController> openDetail(int32_t id, int32_t from) {
        auto detail = ZQCGActivitiesDetailViewController::pushGActivitiesDetailVCWithNavigationController(
            navigation_, std::to_string(id), from);
        EXPECT_TRUE(detail);
        // The EXPECT above does not stop the helper, so a null detail must not reach the lambda.
        if (detail) {
            EXPECT_TRUE(zqtest::runUntil([&] { return detail->activitiesItem() != nullptr; }));
        }
        EXPECT_TRUE(settled());
        return detail;
    }
    // Section 0 holds the title and then the time, section 1 the place and then the description.
    // The result is null for a cell of another class, and the tests use it without a check.
    static std::shared_ptr<ZQCGroupActititiesListCell> rowCell(ZQCCreateGroupActiviesViewController& form, long section,
                                                               long row) {
        return std::dynamic_pointer_cast<ZQCGroupActititiesListCell>(
            form.tableView()->cellForRow(ui::IndexPath(section, row)));
    }
    static void type(ui::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        // Selects the whole text so that the insertion replaces it. The range counts UTF-16 units,
        // hence utf16Length and not size().
        field.setSelectedRange({0, base::utf16Length(field.text())});
        field.insertText(text);
    }

    std::shared_ptr<base::ObserverToken> token_;
    std::vector<std::shared_ptr<ZQCCreateActivitiesItem>> posted_;
};

// Fills in the form, sends it to the peer and follows the result: one request with the typed
// values, one notification with the id the peer gave, and the form gone from the stack.
TEST_F(GroupActivitiesOverPeerTest, CreatingSendsTheFormAndPostsTheNewActivityOfItsGroup) {
    // Text is laid out by Pango during this test, for the pictures it writes.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto form = ZQCCreateGroupActiviesViewController::pushCreateGroupActivitiesWithNavigationController(
        navigation_, ZQCCreateGroupActiviesViewController::kCreating, std::to_string(ImGroups::kOtherGroupId), nullptr);
    ASSERT_TRUE(form);
    ASSERT_TRUE(settled());
    picture("group-activity-create-empty");
    type(*rowCell(*form, 0, 0)->textField(), "周末外滩夜拍");
    type(*rowCell(*form, 1, 0)->textField(), "外滩观景台");
    auto& text = *rowCell(*form, 1, 1)->textView();
    text.becomeFirstResponder();
    text.insertText("带上三脚架和快门线，拍黄浦江两岸的灯光。");
    auto timeRow = rowCell(*form, 0, 1);
    timeRow->pushTimeWheel();
    // Three days ahead, 259200 seconds, because the form takes only future times.
    const auto start = base::Date::now().addingSeconds(3 * 86400);
    timeRow->datePicker()->setDate(start);
    // Called by hand after setDate, in place of the event a turned wheel would send.
    timeRow->datePickerValueChanged();
    ASSERT_TRUE(zqtest::runUntil([&] { return !navigation_->isTransitioning(); }));
    picture("group-activity-create");

    form->clickButton();
    // The notification follows the peer's answer, so the request has certainly been sent once it
    // is here.
    ASSERT_TRUE(zqtest::runUntil([&] { return !posted_.empty(); }));
    const auto requests = sent(ZQCCreateGroupActiviesViewController::kCommitCommand);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0]);
    EXPECT_EQ(numberText(requests[0]->get("groupId")), std::to_string(ImGroups::kOtherGroupId));
    // A new activity goes out with id 0 and commit type 0; an edit carries its own id and type 1.
    EXPECT_EQ(numberText(requests[0]->get("activityId")), "0");
    EXPECT_EQ(numberText(requests[0]->get("commitType")), "0");
    EXPECT_EQ(requests[0]->get("gActivityTitle").stringOr(), "周末外滩夜拍");
    EXPECT_EQ(requests[0]->get("gActivityArea").stringOr(), "外滩观景台");
    // The time travels as whole seconds, so the fraction of start is dropped before comparing.
    EXPECT_EQ(numberText(requests[0]->get("gActivityTime")),
              std::to_string(static_cast<long long>(start.unixSeconds())));
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0]->operateType, ZQCGroupActivityTexts::kCreated);
    EXPECT_EQ(posted_[0]->groupId, std::to_string(ImGroups::kOtherGroupId));
    // This id comes from the peer's answer, as the request itself carried only 0.
    EXPECT_EQ(posted_[0]->activityId, "6001");
    EXPECT_TRUE(zqtest::runUntil([&] { return navigation_->viewControllers().size() == 1; }));
}

// Follows one activity through its life on a detail screen: loaded, edited through the form, then
// deleted. posted_ collects both changes, the edit at index 0 and the deletion at index 1.
TEST_F(GroupActivitiesOverPeerTest, TheCreatorEditsAndDeletesAndTheDetailFollows) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto detail = openDetail(ImGroups::kOwnerActivityId, ZQCGActivitiesDetailViewController::kFromGroupNews);
    ASSERT_TRUE(detail);
    const auto queries = sent(ZQCGActivitiesDetailViewController::kQueryCommand);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(numberText(queries[0]->get("activityId")), std::to_string(ImGroups::kOwnerActivityId));
    EXPECT_EQ(numberText(queries[0]->get("from")), "1");
    // Four rows, so this activity has a description and a place besides its title and time.
    EXPECT_EQ(detail->detailDataSource()->rowTypes().size(), 4u);
    ASSERT_TRUE(detail->editButton());
    picture("group-activity-detail");

    // Edit: the sheet's first choice opens the form with the activity.
    detail->eiditGroupActitities();
    ASSERT_TRUE(detail->sheet());
    picture("group-activity-detail-sheet");
    auto& sheet = *detail->sheet();
    // The button is looked up by its title, so the test does not depend on the order of the
    // choices. The loop ends at the tap, which has done its work on the sheet.
    for (long i = 0; i < sheet.numberOfButtons(); ++i)
        if (sheet.buttonTitleAtIndex(i) == "编辑活动") {
            sheet.tapButton(i);
            break;
        }
    // The form must be on top and the push finished before its rows are used.
    ASSERT_TRUE(zqtest::runUntil([&] {
        return std::dynamic_pointer_cast<ZQCCreateGroupActiviesViewController>(navigation_->topViewController()) &&
               !navigation_->isTransitioning();
    }));
    auto form = std::dynamic_pointer_cast<ZQCCreateGroupActiviesViewController>(navigation_->topViewController());
    // Only the title is changed; the rest of the activity is what the detail handed to the form.
    type(*rowCell(*form, 0, 0)->textField(), "奥森晨拍（改期）");
    form->clickButton();
    ASSERT_TRUE(zqtest::runUntil([&] { return !posted_.empty(); }));
    const auto edits = sent(ZQCCreateGroupActiviesViewController::kCommitCommand);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(numberText(edits[0]->get("activityId")), std::to_string(ImGroups::kOwnerActivityId));
    EXPECT_EQ(numberText(edits[0]->get("commitType")), "1");
    EXPECT_EQ(posted_[0]->operateType, ZQCGroupActivityTexts::kEdited);
    // The detail lies below the form at this moment and has already taken the new title, without a
    // second query.
    EXPECT_EQ(detail->activitiesItem()->gActivityTitle, "奥森晨拍（改期）");
    ASSERT_TRUE(zqtest::runUntil(
        [&] { return navigation_->topViewController() == detail && !navigation_->isTransitioning(); }));

    // Delete: confirmed, sent with both ids, posted with both.
    detail->eiditGroupActitities();
    // Pressing edit again makes a new sheet, so the reference to the first one is not used any
    // more.
    auto& again = *detail->sheet();
    for (long i = 0; i < again.numberOfButtons(); ++i)
        if (again.buttonTitleAtIndex(i) == "删除群活动") {
            again.tapButton(i);
            break;
        }
    ASSERT_TRUE(detail->alert());
    EXPECT_EQ(detail->alert()->title(), "是否确认删除此活动，删除后不可恢复");
    // Button 0 confirms the deletion; until then nothing is sent.
    detail->alert()->tapButton(0);
    // The edit is already in posted_, so the deletion makes it two.
    ASSERT_TRUE(zqtest::runUntil([&] { return posted_.size() == 2; }));
    const auto deletes = sent(ZQCGActivitiesDetailViewController::kDeleteCommand);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(numberText(deletes[0]->get("groupId")), std::to_string(ImGroups::kBigGroupId));
    EXPECT_EQ(numberText(deletes[0]->get("activityId")), std::to_string(ImGroups::kOwnerActivityId));
    EXPECT_EQ(posted_[1]->operateType, ZQCGroupActivityTexts::kDeleted);
    EXPECT_EQ(posted_[1]->groupId, std::to_string(ImGroups::kBigGroupId));
    EXPECT_EQ(posted_[1]->activityId, std::to_string(ImGroups::kOwnerActivityId));
    // The detail of a deleted activity closes itself, leaving only the root.
    EXPECT_TRUE(zqtest::runUntil([&] { return navigation_->viewControllers().size() == 1; }));
}

// Shows the rights from three sides: no edit button on someone else's activity, a shorter sheet on
// an own one that has ended, and a refusal by the peer when an edit is sent all the same.
TEST_F(GroupActivitiesOverPeerTest, OnlyTheCreatorGetsTheEditButtonAndTheEndedHintShowsUntilItIsPressed) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // The manager's activity, seen by the owner: no edit button.
    auto other = openDetail(ImGroups::kManagerActivityId, ZQCGActivitiesDetailViewController::kFromChat);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->editButton());
    // Takes the last query sent. Opening from a chat sends 2, where opening from the group news
    // sends 1.
    EXPECT_EQ(numberText(sent(ZQCGActivitiesDetailViewController::kQueryCommand).back()->get("from")), "2");
    navigation_->popViewController(false);

    // The owner's own activity once it ended.
    auto detail = openDetail(ImGroups::kOwnerActivityId, ZQCGActivitiesDetailViewController::kFromGroupPage);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->editButton());
    // Builds an answer for the same activity with isEnd set. The user id is copied because it
    // makes the viewer the creator, without whom there would be no edit button.
    auto ended = std::make_shared<ZQCGroupActiVitiesDetailItem>();
    const auto& shown = *detail->activitiesItem();
    ended->activityId = shown.activityId;
    ended->groupId = shown.groupId;
    ended->userId = shown.userId;
    ended->userName = shown.userName;
    ended->gActivityTitle = shown.gActivityTitle;
    ended->gActivityTime = shown.gActivityTime;
    ended->isEnd = "1";
    auto answer = std::make_shared<ZQCMessageData>();
    answer->messageType = ZQCGActivitiesDetailViewController::kQueryCommand;
    answer->rspItem = ended;
    // Given straight to the screen, as the activity held by the peer has not ended.
    detail->handleMessage(answer);
    ASSERT_TRUE(detail->tipView());
    EXPECT_FALSE(detail->tipView()->isHidden());
    picture("group-activity-detail-ended");
    detail->eiditGroupActitities();
    std::vector<std::string> titles;
    for (long i = 0; i < detail->sheet()->numberOfButtons(); ++i)
        titles.push_back(detail->sheet()->buttonTitleAtIndex(i));
    // Sorted, so only the set of choices counts: delete and cancel, with no edit for an ended
    // activity.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"删除群活动", "取消"}));
    EXPECT_TRUE(detail->tipView()->isHidden());
    detail->sheet()->tapButton(detail->sheet()->cancelButtonIndex());
    // Once pressed, the hint never shows again.
    detail->handleMessage(answer);
    EXPECT_TRUE(detail->tipView()->isHidden());

    // The peer refuses another member's edit and the form stays open.
    auto record = std::make_shared<ZQCCreateActivitiesItem>();
    record->groupId = std::to_string(ImGroups::kBigGroupId);
    record->activityId = std::to_string(ImGroups::kManagerActivityId);
    record->gActivityTitle = "夜拍国贸";
    record->gActivityTime = "1419400000";
    auto form = ZQCCreateGroupActiviesViewController::pushCreateGroupActivitiesWithNavigationController(
        navigation_, ZQCCreateGroupActiviesViewController::kEditing, record->groupId, record);
    ASSERT_TRUE(settled());
    form->clickButton();
    // The peer's own text must reach the user, so the wait is for that text and not for any HUD.
    ASSERT_TRUE(zqtest::runUntil([&] { return ZQCProgressHUD::current().text == ImGroups::kNotCreatorText; }));
    EXPECT_EQ(navigation_->topViewController(), form);
    // A refused edit posts nothing, so no other screen takes over the changed title.
    EXPECT_TRUE(posted_.empty());
}

} // namespace groupactivitiespeertest
