/*
 * Walks through choosing a group's place, first as a step of the creation wizard and then in the
 * editor that can also be opened alone. A simulated position fix and hand-made place answers go
 * into the location service, and the views are read after the pending work has settled. The
 * wizard's steps share one set of parameters, which carries the chosen place forward and back
 * again, while the editor hands its choice over through a callback. A fix has to come before the
 * place answer when the coordinates matter.
 */
#include "app/groups/CreateGroupTestSupport.h"
#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupLocationIntroViewController.h"
#include "app/groups/ZQCGroupLocationSetViewController.h"
#include "app/groups/ZQCGroupNameSetViewController.h"
#include "app/groups/ZQCGroupPlaceEditViewController.h"
#include "app/groups/ZQCLocationView.h"

#include "app/items/ZQCQueryGroupPlaceItem.h"
#include "app/request/ZQCMessageData.h"
#include "app/services/ZQCLBSService.h"
#include "app/widgets/ZQC7StyleSwitch.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"

#include <gtest/gtest.h>

namespace {

using services::LocationManager;

// Builds what the place query returns: a district and the business zones in it, the nearest choice
// for the strip being the first. An empty list stands for a district without zones.
std::shared_ptr<ZQCQueryGroupPlaceItem> place(const char* position, std::vector<base::Value> zones) {
    auto item = std::make_shared<ZQCQueryGroupPlaceItem>();
    item->position = position;
    item->business = base::Array::create(std::move(zones));
    return item;
}

class GroupLocationTest : public zqtest::CreateGroupTest {
protected:
    // The wizard as a non-owner starts it, on the location introduction.
    std::shared_ptr<ZQCGroupLocationIntroViewController> startWizard(std::optional<std::string> forumId) {
        ZQCCreateGroupFlowController::startCreatingGroup(start(std::move(forumId), perm(false, true, false, true)),
                                                         navigation_);
        settle();
        return top<ZQCGroupLocationIntroViewController>();
    }

    // The device found and the place answered.
    static void answerPlace(ZQCLBSService& service, std::shared_ptr<ZQCQueryGroupPlaceItem> item) {
        // Carries no error, which is what makes the service take the item as a place; the refused
        // answer in a later test differs in just that.
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = static_cast<int32_t>(ZQCLBSService::kQueryPlaceCommand);
        message->rspItem = std::move(item);
        service.handleMessage(message);
    }

    std::shared_ptr<ZQCGroupLocationSetViewController> openLocationStep(std::optional<std::string> forumId) {
        // Returns null when the introduction did not come up, so tests assert on the step before
        // using it.
        auto intro = startWizard(std::move(forumId));
        EXPECT_TRUE(intro);
        if (!intro)
            return nullptr;
        tapView(*intro->createButton());
        return top<ZQCGroupLocationSetViewController>();
    }

    static std::vector<std::string> rowTexts(ui::TableView& table, long section) {
        std::vector<std::string> texts;
        for (long row = 0; row < table.numberOfRows(section); ++row) {
            auto cell = table.cellForRow({section, row});
            // A row without a cell keeps its position in the list, so the comparison shows which
            // row is missing.
            texts.push_back(cell ? cell->textLabel()->text() : "(no cell)");
        }
        return texts;
    }

    // An image view alone does not count, it must hold an image: a row that is not chosen may keep
    // an empty one as its accessory.
    static bool ticked(ui::TableView& table, const ui::IndexPath& path) {
        auto cell = table.cellForRow(path);
        auto tick = cell ? std::dynamic_pointer_cast<ui::ImageView>(cell->accessoryView()) : nullptr;
        return tick && tick->image();
    }
};

// The forum id decides the kind of group. The two allowances are set to different numbers, 3 and
// 1, so a text that took the wrong one would show it.
TEST_F(GroupLocationTest, IntroductionTellsTheKindAndTheCount) {
    struct Case {
        const char* name;
        std::optional<std::string> forumId;
        const char* title;
        const char* middle;
        const char* button;
        int64_t flag;
    };
    const Case cases[] = {
        {"forum group", "77", "创建吧友群", "本吧吧友", "当前可创建3个群组", 1},
        {"place group", {}, "创建地点群", "周边好友", "当前可创建1个群组", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the steps of the case before, so that the introduction found on top belongs to
        // the wizard just started.
        navigation_->popToRootViewController(false);
        settle();
        auto permissions = perm(false, true, false, true);
        permissions->canCreateNormalNum = base::Number(3);
        permissions->canCreatePersonalNum = base::Number(1);
        ZQCCreateGroupFlowController::startCreatingGroup(start(c.forumId, permissions), navigation_);
        settle();
        auto intro = top<ZQCGroupLocationIntroViewController>();
        ASSERT_TRUE(intro);
        EXPECT_EQ(intro->isCreatingForumGroup(), c.forumId.has_value());
        EXPECT_EQ(intro->sloganLabel(1)->text(), c.middle);
        EXPECT_EQ(intro->createButton()->titleForState(ui::ControlState::Normal), std::optional<std::string>(c.button));
        // A missing flag is read as 0, so for the place group both an absent flag and a written 0
        // pass; the forum group needs a real 1.
        const auto flag = intro->paramDic()->fields->lookup("flag").number();
        EXPECT_EQ(flag ? flag->int64Value() : 0, c.flag);
        tapView(*intro->createButton());
        EXPECT_TRUE(top<ZQCGroupLocationSetViewController>());
    }
}

// Takes one step through locating, a failed query, a refused answer and a place, checking the
// strip and the right button after each. The right button's selected look tells whether a place is
// known.
TEST_F(GroupLocationTest, TheStripFollowsTheService) {
    auto step = openLocationStep({});
    ASSERT_TRUE(step);
    auto& service = *step->lbsService();
    const auto stripText = [&] {
        return step->locationView()->positionLabel()->text();
    };
    EXPECT_EQ(stripText(), ZQCLocationView::kLocatingText);
    EXPECT_TRUE(step->btnEditPlace()->isHidden());
    EXPECT_FALSE(step->rightItemButton()->isSelected());

    // Located, but the place query fails: a tap asks again.
    LocationManager::simulateFix(31.2, 121.4, 10);
    settle();
    ASSERT_EQ(service.state(), ZQCLBSService::kPlaceQueryFailed);
    EXPECT_EQ(stripText(), ZQCLocationView::kFailedText);
    EXPECT_FALSE(step->btnEditPlace()->isHidden());
    EXPECT_TRUE(step->locationView()->arrowIcon()->isHidden());

    // A refused answer that still carries an item is no place.
    auto refused = std::make_shared<ZQCMessageData>();
    refused->messageType = static_cast<int32_t>(ZQCLBSService::kQueryPlaceCommand);
    refused->rspItem = std::make_shared<ZQCQueryGroupPlaceItem>();
    // The error outweighs the item: the service must not take the place from an answer that has
    // both, so the strip stays on its failure text.
    refused->error = base::Error("ZQCIMErrorDomain", 110003);
    service.handleMessage(refused);
    EXPECT_EQ(stripText(), ZQCLocationView::kFailedText);
    EXPECT_FALSE(step->rightItemButton()->isSelected());

    answerPlace(service, place("徐汇区", {"徐家汇", "淮海路"}));
    settle();
    // The strip names the first zone, not the district, when the answer has zones.
    EXPECT_EQ(stripText(), "徐家汇");
    EXPECT_FALSE(step->locationView()->arrowIcon()->isHidden());
    EXPECT_TRUE(step->rightItemButton()->isSelected());

    // Going on writes the place.
    tapRightButton();
    ASSERT_TRUE(top<ZQCGroupNameSetViewController>());
    const auto& fields = *step->paramDic()->fields;
    EXPECT_EQ(fields.lookup("position"), base::Value("徐汇区"));
    EXPECT_EQ(fields.lookup("business"), base::Value("徐家汇"));
    // The coordinates are sent as text with six decimals, so 31.2 becomes "31.200000".
    EXPECT_EQ(fields.lookup("lat"), base::Value("31.200000"));
    EXPECT_EQ(fields.lookup("lng"), base::Value("121.400000"));
    EXPECT_EQ(fields.lookup("flag"), base::Value(0));
}

TEST_F(GroupLocationTest, ARefusedLocationExplainsAndRetriesInTheForeground) {
    // Switched off before the step opens, because the step starts to locate on its own and would
    // otherwise be waiting for a fix.
    LocationManager::setServicesEnabled(false);
    auto step = openLocationStep({});
    ASSERT_TRUE(step);
    settle();
    ASSERT_EQ(step->lbsService()->state(), ZQCLBSService::kLocationRefused);
    EXPECT_EQ(step->locationView()->positionLabel()->text(), ZQCLocationView::kRefusedText);
    // With the location refused, the same button that asks again or opens the editor brings up an
    // explanation.
    tapView(*step->btnEditPlace());
    ASSERT_TRUE(step->alert());
    EXPECT_EQ(step->alert()->title(), ZQCGroupLocationSetViewController::kRefusedAlertTitle);
    EXPECT_EQ(step->alert()->message(), ZQCGroupLocationSetViewController::kRefusedAlertMessage);
    step->alert()->tapButton(0);
    settle();

    // Going on without a place sends none.
    LocationManager::setServicesEnabled(true);
    // Coming back to the foreground is when a changed system setting can be noticed, so the
    // service starts over. No fix is given, which leaves it locating.
    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillEnterForegroundNotification);
    settle();
    EXPECT_EQ(step->lbsService()->state(), ZQCLBSService::kLocating);
    tapRightButton();
    const auto& fields = *step->paramDic()->fields;
    // The keys must be absent altogether, not sent as empty texts, when the user goes on without a
    // place.
    for (const char* key : {"lat", "lng", "position", "business"}) {
        EXPECT_FALSE(fields.contains(key)) << key;
    }
}

TEST_F(GroupLocationTest, TheEditorHandsTheChoiceBackAndItComesBackLater) {
    auto step = openLocationStep("77");
    ASSERT_TRUE(step);
    LocationManager::simulateFix(31.2, 121.4, 10);
    settle();
    answerPlace(*step->lbsService(), place("徐汇区", {"徐家汇", "淮海路"}));
    settle();
    // A forum group starts hidden.
    EXPECT_TRUE(step->hidePosition());

    // The log is cleared right before the tap, so the one entry expected belongs to the edit
    // button and not to the steps before.
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    tapView(*step->btnEditPlace());
    EXPECT_EQ(loggedStats(), std::vector<std::string>{"create_g_loca_edit"});
    auto editor = top<ZQCGroupPlaceEditViewController>();
    ASSERT_TRUE(editor);
    auto& table = *editor->tableView();
    // Create mode: nearby and hide sections, no save button.
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_FALSE(editor->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(rowTexts(table, 0), (std::vector<std::string>{"徐家汇", "淮海路"}));
    EXPECT_TRUE(ticked(table, {0, 0}));
    EXPECT_FALSE(ticked(table, {0, 1}));

    // Touches are given in window coordinates, hence the conversion to a null view. The tap goes
    // through the table's own touch handling.
    touches_.tap(table.convertPointToView(table.rectForRow({0, 1}).center(), nullptr));
    settle();
    EXPECT_EQ(editor->businessZoneSelected(), std::optional<std::string>("淮海路"));
    EXPECT_TRUE(ticked(table, {0, 1}));
    // The hide switch is the accessory of the second section's single row. It starts on because
    // the forum group's step started hidden.
    auto toggle = std::static_pointer_cast<ZQC7StyleSwitch>(table.cellForRow({1, 0})->accessoryView());
    EXPECT_TRUE(toggle->isOn());
    touches_.tap(toggle->convertPointToView({25, 15}, nullptr));
    settle();
    EXPECT_FALSE(toggle->isOn());

    // Back is saving in create mode.
    editor->onBackButtonPressed();
    settle();
    EXPECT_EQ(topStep(), step);
    EXPECT_EQ(step->locationView()->positionLabel()->text(), "淮海路");
    EXPECT_FALSE(step->hidePosition());
    // The editor's choice is written to the wizard's parameters at once, without waiting for the
    // user to go on.
    EXPECT_EQ(step->paramDic()->fields->lookup("business"), base::Value("淮海路"));

    // Back to the introduction and forward: a new step shows the zone again.
    navigation_->popViewController(false);
    settle();
    auto intro = top<ZQCGroupLocationIntroViewController>();
    ASSERT_TRUE(intro);
    tapView(*intro->createButton());
    auto again = top<ZQCGroupLocationSetViewController>();
    ASSERT_TRUE(again);
    // The first step is still held by the test, so the zone could only come back through what the
    // wizard keeps, not by showing the old step again.
    EXPECT_NE(again, step);
    EXPECT_EQ(again->locationView()->positionLabel()->text(), "淮海路");
}

// Three editors are tried: one left unchanged, one changed and saved, and one whose group has no
// zone. They share one callback, so the number of calls shows which of them saved.
TEST_F(GroupLocationTest, EditModeListsTheCurrentZoneApartAndAsksBeforeDropping) {
    struct Saved {
        int calls = 0;
        std::optional<std::string> zone;
    };
    // Shared, because the callback is copied into each editor and every copy has to count in the
    // same record.
    auto saved = std::make_shared<Saved>();
    auto block = [saved](const std::string&, const std::optional<std::string>& zone, bool) {
        ++saved->calls;
        saved->zone = zone;
    };
    auto editor = ZQCGroupPlaceEditViewController::create(place("徐汇区", {"徐家汇"}), "徐家汇", false, block,
                                                          ZQCGroupPlaceEditViewController::kModeEdit);
    navigation_->pushViewController(editor, false);
    settle();
    auto& table = *editor->tableView();
    // The current zone, the other zones nearby and the hide switch.
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_TRUE(editor->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(rowTexts(table, 0), std::vector<std::string>{"徐家汇"});
    // The one zone found is already listed as the current one, so the nearby section has nothing
    // left and shows its placeholder row.
    EXPECT_EQ(rowTexts(table, 1), std::vector<std::string>{ZQCGroupPlaceEditViewController::kNoOtherPlaceText});
    EXPECT_TRUE(ticked(table, {0, 0}));
    EXPECT_FALSE(ticked(table, {1, 0}));

    // Unchanged: back leaves silently.
    editor->onBackButtonPressed();
    settle();
    EXPECT_EQ(saved->calls, 0);
    EXPECT_NE(navigation_->topViewController(), editor);

    // Changed: back asks, "放弃" drops the change.
    editor = ZQCGroupPlaceEditViewController::create(place("徐汇区", {"徐家汇", "淮海路"}), "徐家汇", false, block,
                                                     ZQCGroupPlaceEditViewController::kModeEdit);
    navigation_->pushViewController(editor, false);
    settle();
    EXPECT_EQ(rowTexts(*editor->tableView(), 1), std::vector<std::string>{"淮海路"});
    editor->didSelectRow(*editor->tableView(), {1, 0});
    editor->onBackButtonPressed();
    ASSERT_TRUE(editor->alert());
    EXPECT_EQ(editor->alert()->title(), "是否保存修改");
    EXPECT_EQ(editor->alert()->buttonTitleAtIndex(0), "放弃");
    EXPECT_EQ(editor->alert()->buttonTitleAtIndex(1), "保存");
    // Button 1 saves: the callback runs for the first time and receives the newly chosen zone.
    editor->alert()->tapButton(1);
    settle();
    EXPECT_EQ(saved->calls, 1);
    EXPECT_EQ(saved->zone, std::optional<std::string>("淮海路"));

    // An edit of a group without a zone is a create.
    auto noZone = ZQCGroupPlaceEditViewController::create(place("徐汇区", {}), " ", false, block,
                                                          ZQCGroupPlaceEditViewController::kModeEdit);
    // A zone of blanks counts as no zone. Without a section for the current zone, the nearby
    // places move up from section 1 to section 0.
    EXPECT_EQ(noZone->mode(), ZQCGroupPlaceEditViewController::kModeCreate);
    EXPECT_EQ(noZone->nearByPlacesSection(), 0);
}

// With no place given, the editor runs its own location service and shows the progress in its
// table until the answer comes.
TEST_F(GroupLocationTest, AnEditorWithoutAPlaceLocatesAndShowsTheStrip) {
    auto editor = ZQCGroupPlaceEditViewController::create(nullptr, "徐家汇", false, {},
                                                          ZQCGroupPlaceEditViewController::kModeEdit);
    navigation_->pushViewController(editor, false);
    settle();
    ASSERT_TRUE(editor->locating());
    auto& table = *editor->tableView();
    // While locating, the nearby section has one row, which exists to hold the strip in its
    // content view.
    EXPECT_EQ(table.numberOfRows(1), 1);
    EXPECT_EQ(editor->locationView()->positionLabel()->text(), ZQCLocationView::kLocatingText);
    EXPECT_EQ(editor->locationView()->superview(), table.cellForRow({1, 0})->contentView());

    answerPlace(*editor->lbsService(), place("徐汇区", {"徐家汇", "淮海路", "漕河泾"}));
    settle();
    EXPECT_FALSE(editor->locating());
    // Three zones were answered, but 徐家汇 is the current one and is listed apart, so two remain.
    EXPECT_EQ(rowTexts(table, 1), (std::vector<std::string>{"淮海路", "漕河泾"}));
    EXPECT_EQ(editor->position(), "徐汇区");
}

} // namespace
