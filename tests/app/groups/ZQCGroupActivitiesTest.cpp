// Group activities: the form's text limits and checks, what it sends and
// posts, the detail's rows, its creator's choices and which posted changes
// a screen takes.
#include "app/groups/GroupDetailTestSupport.h"
#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/groups/ZQCCreateGroupActiviesViewController.h"
#include "app/groups/ZQCGActititiesContentCell.h"
#include "app/groups/ZQCGActivitiesCellItem.h"
#include "app/groups/ZQCGActivitiesDetailViewController.h"
#include "app/groups/ZQCGroupActititiesDataSource.h"
#include "app/groups/ZQCGroupActititiesListCell.h"
#include "app/groups/ZQCGroupActivitiesItem.h"
#include "app/groups/ZQCGroupActivityTexts.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCZQCGActivitiesDetailDataSource.h"

#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/support/IMStoreTestDB.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/TimeZone.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace groupactivitiestest {

// Piece may be a whole phrase as well as one character; the length grows by its length each time.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Every "editgroupactivitiesSucuess" posted while it lives.
class PostedChanges {
public:
    // Starts recording at once, so it has to exist before the action whose posts are wanted. The
    // block holds this, which means the object must stay where it was made.
    PostedChanges() {
        token_ = base::NotificationCenter::defaultCenter().addObserver(
            ZQCGroupActivityTexts::kChangedNotification, nullptr,
            [this](const base::Notification& note) { items.push_back(note.objectAs<ZQCCreateActivitiesItem>()); });
    }
    std::vector<std::shared_ptr<ZQCCreateActivitiesItem>> items;

private:
    // Held as long as the recorder lives, which ties the observer to it.
    std::shared_ptr<base::ObserverToken> token_;
};

// An activity of group 810001 with every row filled in. The creator's id also goes into the name
// and the portrait: "30001" gives "山野30001" and "p30001".
std::shared_ptr<ZQCGroupActiVitiesDetailItem> activity(const std::string& id, const std::string& creator,
                                                       bool ended = false) {
    auto item = std::make_shared<ZQCGroupActiVitiesDetailItem>();
    item->activityId = id;
    item->groupId = "810001";
    item->userId = creator;
    item->userName = "山野" + creator;
    item->activityPortrait = "p" + creator;
    item->gActivityTitle = "奥森晨拍";
    item->gActivityTime = "1419300000";
    item->gActivityContent = "带上长焦，拍湖边的鸟";
    item->gActivityArea = "奥林匹克森林公园南门";
    item->isEnd = ended ? "1" : "0";
    return item;
}

// Wraps an item as the answer to a command, ready for a screen's handleMessage. An item that is no
// ZQCIMBaseMessageItem ends up as a null rspItem through the cast.
std::shared_ptr<ZQCMessageData> answerOf(int64_t command, std::shared_ptr<base::Object> item) {
    auto message = std::make_shared<ZQCMessageData>();
    message->messageType = command;
    message->rspItem = std::dynamic_pointer_cast<ZQCIMBaseMessageItem>(item);
    return message;
}

// Runs the screens on a simulated clock with no peer behind them: the tests hand in the answers
// themselves and move time_ to let animations and delays pass.
class GroupActivitiesTest : public zqtest::ScreenTest {
protected:
    zqtest::IMStoreTestDB store_;

    GroupActivitiesTest() {
        base::TimeZone::setDefaultZone(*base::TimeZone::named("Asia/Shanghai"));
        // The edit hint's state lives in the user defaults, beyond a single test, so it is cleared
        // here and again in the destructor.
        base::UserDefaults::standard().removeObject(ZQCGActivitiesDetailViewController::kTipDefaultsKey);
    }
    ~GroupActivitiesTest() override {
        base::UserDefaults::standard().removeObject(ZQCGActivitiesDetailViewController::kTipDefaultsKey);
    }

    // Opens the form for group 810001, creating when no record is given. The advance lets the push
    // end, and the layout makes the table build the cells that rowCell looks for.
    std::shared_ptr<ZQCCreateGroupActiviesViewController>
    openForm(int32_t status, std::shared_ptr<ZQCCreateActivitiesItem> record = nullptr) {
        auto form = ZQCCreateGroupActiviesViewController::pushCreateGroupActivitiesWithNavigationController(
            navigation_, status, std::string("810001"), std::move(record));
        time_.advance(1);
        window_->layoutIfNeeded();
        return form;
    }
    // Title and time are rows 0 and 1 of section 0, place and description rows 0 and 1 of section
    // 1. The result is null if the cell is of another class.
    static std::shared_ptr<ZQCGroupActititiesListCell> rowCell(ZQCCreateGroupActiviesViewController& form, long section,
                                                               long row) {
        return std::dynamic_pointer_cast<ZQCGroupActititiesListCell>(
            form.tableView()->cellForRow(ui::IndexPath(section, row)));
    }
    // Typed into a field with its text replaced, then editing ends.
    void type(ui::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        field.setSelectedRange({0, base::utf16Length(field.text())});
        field.insertText(text);
        // Runs the work that the insertion queued, so that a later check sees the final text.
        time_.runUntilIdle();
    }
    // Does not wait for an answer. Tests that need a filled detail pass one to handleMessage
    // afterwards.
    std::shared_ptr<ZQCGActivitiesDetailViewController> openDetail(const std::string& id) {
        auto detail = ZQCGActivitiesDetailViewController::pushGActivitiesDetailVCWithNavigationController(
            navigation_, id, ZQCGActivitiesDetailViewController::kFromGroupPage);
        time_.advance(1);
        window_->layoutIfNeeded();
        return detail;
    }
};

// Limits count UTF-16 units but cut only between whole characters. The test covers pasted text,
// typing at the end of a full field, an input method at work and what the form finally takes over.
TEST_F(GroupActivitiesTest, FieldsKeepTheirLimitsInWholeCharacters) {
    auto form = openForm(ZQCCreateGroupActiviesViewController::kCreating);
    ASSERT_TRUE(form);
    EXPECT_EQ(zqtest::barTitle(*form), "创建群活动");
    EXPECT_EQ(zqtest::rightBarTitle(*form), "创建");
    auto title = rowCell(*form, 0, 0);
    auto place = rowCell(*form, 1, 0);
    ASSERT_TRUE(title && place);
    struct Case {
        const char* row;
        std::string typed;
        std::string kept;
    };
    // The title keeps 20 units and the place 15. Nineteen characters and an emoji of two units
    // make 21, so the emoji goes and nineteen stay. Blanks are kept as typed.
    const Case kCases[] = {
        {"title", repeated("聚", 20), repeated("聚", 20)},
        {"title", repeated("聚", 30), repeated("聚", 20)},
        // An emoji across units 20 and 21 is dropped whole.
        {"title", repeated("聚", 19) + "😀", repeated("聚", 19)},
        {"title", "   ", "   "},
        {"place", repeated("地", 15), repeated("地", 15)},
        {"place", repeated("地", 16), repeated("地", 15)},
    };
    // The cases share one form, and type() replaces what the case before left in the field.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // Compared as std::string, because == on two char pointers would compare addresses.
        auto& field = *(std::string(c.row) == "title" ? title : place)->textField();
        type(field, c.typed);
        EXPECT_EQ(field.text(), c.kept);
        EXPECT_TRUE(base::isValidUtf8(field.text()));
    }
    // One more character at the end of a full title is refused.
    auto& field = *title->textField();
    // Fills the title to its 20 units, so the next insertion has no room at all.
    type(field, repeated("聚", 20));
    field.insertText("会");
    EXPECT_EQ(field.text(), repeated("聚", 20));
    // While an input method composes nothing is cut; once it ends, the text is.
    type(field, repeated("聚", 18));
    field.setMarkedText("h", {1, 0});
    field.setMarkedText("hui", {3, 0});
    // 18 characters and the marked "hui" make 21, one over the limit and still uncut.
    EXPECT_EQ(base::utf16Length(field.text()), 21u);
    field.unmarkText();
    time_.runUntilIdle();
    // Ending the composition cuts the text to 20 units, which leaves "hu" of the three letters.
    EXPECT_EQ(field.text(), repeated("聚", 18) + "hu");
    type(field, repeated("聚", 20));
    // The form has no time yet, so this cannot send it, but the record holds both texts
    // afterwards. The place is still the one from the last case above.
    form->clickButton();
    EXPECT_EQ(form->createActivitiesItem()->gActivityTitle, repeated("聚", 20));
    EXPECT_EQ(form->createActivitiesItem()->gActivityArea, repeated("地", 15));
    // The emoji would fill units 3 and 4, across the limit of 3, so the result ends before it. The
    // "c" behind it is not pulled forward.
    EXPECT_EQ(ZQCGroupActititiesListCell::getSubStringWithLimit(3, "ab😀c"), "ab");
}

// The description follows the same rule with 500 units, and its prompt shows only while the text
// is empty.
TEST_F(GroupActivitiesTest, TheDescriptionHoldsFiveHundredUnitsAndItsPromptComesBackWhenEmptied) {
    auto form = openForm(ZQCCreateGroupActiviesViewController::kCreating);
    auto cell = rowCell(*form, 1, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(ZQCGroupActititiesListCell::tableViewRowHeightForObject(nullptr, cell->activitiesItem().get()), 178);
    auto& text = *cell->textView();
    EXPECT_FALSE(cell->placeHolderLable()->isHidden());
    EXPECT_EQ(cell->placeHolderLable()->text(), "活动内容500字以内（选填）");
    text.becomeFirstResponder();
    // 499 and the two units of the emoji make 501, so the emoji is dropped and one unit stays
    // free.
    text.insertText(repeated("字", 499) + "😀");
    EXPECT_EQ(text.text(), repeated("字", 499));
    EXPECT_TRUE(cell->placeHolderLable()->isHidden());
    // Two characters for one free unit: the first is kept and the second cut, so an insertion is
    // not refused as a whole.
    text.insertText("一二");
    EXPECT_EQ(text.text(), repeated("字", 499) + "一");
    // With the whole text selected, one backward deletion empties the field.
    text.setSelectedRange({0, base::utf16Length(text.text())});
    text.deleteBackward();
    EXPECT_EQ(text.text(), "");
    EXPECT_FALSE(cell->placeHolderLable()->isHidden());
}

// The title is asked for before the time, so the two alerts come in that order. The second half
// checks which times the wheel takes and where it stands when shown and hidden.
TEST_F(GroupActivitiesTest, SendingNeedsATitleAndATimeAndTheWheelTakesOnlyFutureTimes) {
    auto form = openForm(ZQCCreateGroupActiviesViewController::kCreating);
    form->clickButton();
    ASSERT_TRUE(form->alert());
    EXPECT_EQ(form->alert()->title(), "请输入活动名称");
    // Closes the alert, so the next one read is the answer to the second press.
    form->alert()->tapButton(0);
    type(*rowCell(*form, 0, 0)->textField(), "晚饭");
    form->clickButton();
    EXPECT_EQ(form->alert()->title(), "请选择活动时间");
    form->alert()->tapButton(0);

    auto timeRow = rowCell(*form, 0, 1);
    ASSERT_TRUE(timeRow);
    EXPECT_EQ(timeRow->timeLable()->text(), "选择活动开始时间");
    timeRow->pushTimeWheel();
    // Lets the wheel slide in before its frame is measured.
    time_.advance(1);
    auto wheel = timeRow->datePicker();
    ASSERT_TRUE(wheel);
    // Shown means that the wheel's lower edge meets the lower edge of the view.
    EXPECT_EQ(wheel->frame().maxY(), form->view()->bounds().height());
    // Read once, so the past and the future time are measured from the same moment.
    const auto now = base::Date::now();
    wheel->setDate(now.addingSeconds(-3600));
    timeRow->datePickerValueChanged();
    // An hour ago is not taken: the record stays without a time instead of getting a corrected
    // one.
    EXPECT_FALSE(form->createActivitiesItem()->gActivityTime);
    const auto later = now.addingSeconds(2 * 86400);
    wheel->setDate(later);
    timeRow->datePickerValueChanged();
    // The record keeps the time as text in whole seconds, which is what the label's text is made
    // from as well.
    const auto seconds = std::to_string(static_cast<long long>(later.unixSeconds()));
    EXPECT_EQ(form->createActivitiesItem()->gActivityTime, seconds);
    EXPECT_EQ(timeRow->timeLable()->text(), ZQCGroupActivityTexts::startTimeText(later.unixSeconds()));
    // Another row's editing hides the wheel.
    base::NotificationCenter::defaultCenter().post(ZQCGroupActivityTexts::kCancelPickerNotification);
    time_.advance(1);
    // Hidden means moved down until the upper edge meets the bottom of the view, so nothing of it
    // is seen.
    EXPECT_EQ(wheel->frame().minY(), form->view()->bounds().height());
}

// The text has the date, the weekday, the half of the day and a twelve-hour time, in the zone set
// by the fixture.
TEST_F(GroupActivitiesTest, StartTimesReadInChinese) {
    // 2014-12-23 10:00 in Beijing.
    EXPECT_EQ(ZQCGroupActivityTexts::startTimeText(std::optional<std::string>("1419300000")),
              "2014-12-23 周二 上午 10:00");
    // 100000 seconds after the first time, or 27 hours, 46 minutes and 40 seconds: 13:46:40 on the
    // next day. It reads as 01:46 in the afternoon, with the seconds dropped.
    EXPECT_EQ(ZQCGroupActivityTexts::startTimeText(std::optional<std::string>("1419400000")),
              "2014-12-24 周三 下午 01:46");
    // Digits followed by a letter give no text at all, rather than the time of the leading 12.
    EXPECT_FALSE(ZQCGroupActivityTexts::startTimeText(std::optional<std::string>("12a")));
}

// Opens the form twice with the same record: once left untouched, which closes without a question,
// and once with a new title, which asks first.
TEST_F(GroupActivitiesTest, EditingAsksBeforeLeavingOnlyAfterAChange) {
    auto record = std::make_shared<ZQCCreateActivitiesItem>();
    record->groupId = "810001";
    record->activityId = "5001";
    record->operateType = ZQCGroupActivityTexts::kEdited;
    record->gActivityTitle = "奥森晨拍";
    record->gActivityTime = "1419300000";
    auto form = openForm(ZQCCreateGroupActiviesViewController::kEditing, record);
    ASSERT_TRUE(form);
    // Opening the form for editing marks the caller's own record as an edit.
    EXPECT_EQ(record->commitType, "1");
    EXPECT_EQ(zqtest::barTitle(*form), "编辑群活动");
    EXPECT_EQ(zqtest::rightBarTitle(*form), "保存");
    EXPECT_EQ(rowCell(*form, 0, 0)->textField()->text(), "奥森晨拍");
    EXPECT_EQ(rowCell(*form, 0, 1)->timeLable()->text(), "2014-12-23 周二 上午 10:00");
    form->onBackButtonPressed();
    time_.advance(1);
    EXPECT_FALSE(form->alert());
    EXPECT_EQ(navigation_->topViewController(), navigation_->viewControllers().front());

    // The record can be used again because the first form was left without a change.
    auto again = openForm(ZQCCreateGroupActiviesViewController::kEditing, record);
    type(*rowCell(*again, 0, 0)->textField(), "奥森晚拍");
    again->onBackButtonPressed();
    ASSERT_TRUE(again->alert());
    EXPECT_EQ(again->alert()->title(), "是否需要保持对群活动的修改");
    EXPECT_EQ(again->alert()->buttonTitleAtIndex(0), "保存");
    // Button 0 would save; button 1 leaves without saving, and the form goes from the stack.
    again->alert()->tapButton(1);
    time_.advance(1);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

// A refusal comes first and must leave the form open and silent. The same form then gets a good
// answer and posts exactly one change.
TEST_F(GroupActivitiesTest, ASavedFormPostsItsGroupAndActivityAndARefusalKeepsItOpen) {
    PostedChanges posted;
    auto form = openForm(ZQCCreateGroupActiviesViewController::kCreating);
    auto refused = std::make_shared<ZQCMessageData>();
    refused->messageType = ZQCCreateGroupActiviesViewController::kCommitCommand;
    refused->error = base::Error("com.zequa.im", 2230005, base::Dictionary::create({{"usermsg", "不行"}}));
    form->handleMessage(refused);
    EXPECT_TRUE(posted.items.empty());
    EXPECT_EQ(navigation_->topViewController(), form);

    // The answer carries only the new id. The group id in the posted item comes from the form,
    // which was opened for 810001.
    auto added = std::make_shared<ZQCAddGActivitiesIDL>();
    added->activityId = "6001";
    form->handleMessage(answerOf(ZQCCreateGroupActiviesViewController::kCommitCommand, added));
    ASSERT_EQ(posted.items.size(), 1u);
    EXPECT_EQ(posted.items[0]->operateType, ZQCGroupActivityTexts::kCreated);
    EXPECT_EQ(posted.items[0]->activityId, "6001");
    EXPECT_EQ(posted.items[0]->groupId, "810001");
}

// The group id must consist of digits alone: an empty text, a letter in the middle, trailing
// words, a minus sign or no id at all give a null form.
TEST_F(GroupActivitiesTest, FormsOpenOnlyForDecimalGroupIds) {
    for (const char* id : {"", "81x001", "810001 OR 1", "-1"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(ZQCCreateGroupActiviesViewController::pushCreateGroupActivitiesWithNavigationController(
            navigation_, ZQCCreateGroupActiviesViewController::kCreating, std::string(id), nullptr));
    }
    EXPECT_FALSE(ZQCCreateGroupActiviesViewController::pushCreateGroupActivitiesWithNavigationController(
        navigation_, ZQCCreateGroupActiviesViewController::kCreating, std::nullopt, nullptr));
    // Checked once at the end: the root alone is left, so no attempt pushed a screen.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

// Title and time have a row in each case, while description and place lose theirs when empty. The
// order of the remaining rows does not change.
TEST_F(GroupActivitiesTest, DetailRowsFollowWhatTheActivityHas) {
    struct Case {
        const char* content;
        const char* area;
        std::vector<int32_t> rows;
    };
    using Item = ZQCGActivitiesCellItem;
    const Case kCases[] = {
        {"带上长焦", "南门", {Item::kTitle, Item::kDescription, Item::kTime, Item::kPlace}},
        {"带上长焦", "", {Item::kTitle, Item::kDescription, Item::kTime}},
        {"", "", {Item::kTitle, Item::kTime}},
        {"", "南门", {Item::kTitle, Item::kTime, Item::kPlace}},
    };
    // One source serves the cases in turn, so each setup must replace the earlier rows and not add
    // to them.
    auto source = ZQCZQCGActivitiesDetailDataSource::create();
    for (const Case& c : kCases) {
        auto item = activity("5001", "30001");
        item->gActivityContent = c.content;
        item->gActivityArea = c.area;
        source->setupGroupActititiesDetailWithDetail(item);
        EXPECT_EQ(source->rowTypes(), c.rows) << c.content << "|" << c.area;
    }
    auto row = std::make_shared<ZQCGActivitiesCellItem>();
    row->itemType = Item::kDescription;
    row->activitiesItem = activity("5001", "30001");
    row->activitiesItem->gActivityContent = "短";
    // A short text gets the least height of 85.
    EXPECT_EQ(ZQCGActititiesContentCell::tableViewRowHeightForObject(nullptr, row.get()), 85);
    // Seven characters sixty times make 420, within the limit of 500 and long enough to need more
    // lines.
    row->activitiesItem->gActivityContent = repeated("很长的活动介绍", 60);
    EXPECT_GT(ZQCGActititiesContentCell::tableViewRowHeightForObject(nullptr, row.get()), 85);
}

// Both failures end the same way: the text shows for a moment, then the screen leaves by itself.
// The steps of the clock check that it neither goes at once nor stays.
TEST_F(GroupActivitiesTest, AFailedQueryLeavesAndAnIdOutsideThirtyTwoBitsFailsWithoutSending) {
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1 and ask for a different activity, so it
    // has to fail instead.
    auto detail = ZQCGActivitiesDetailViewController::pushGActivitiesDetailVCWithNavigationController(
        navigation_, std::string("4294967297"), ZQCGActivitiesDetailViewController::kFromGroupPage);
    ASSERT_TRUE(detail);
    time_.advance(0.1);
    EXPECT_EQ(ZQCProgressHUD::current().text, "活动不存在");
    time_.advance(2);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);

    auto second = openDetail("5001");
    auto refused = std::make_shared<ZQCMessageData>();
    refused->messageType = ZQCGActivitiesDetailViewController::kQueryCommand;
    refused->error = base::Error("com.zequa.im", 2230001, base::Dictionary::create({{"usermsg", "活动不存在"}}));
    second->handleMessage(refused);
    // Half a second after the refusal the detail is still on top, which leaves time to read the
    // message.
    time_.advance(0.5);
    EXPECT_EQ(navigation_->topViewController(), second);
    time_.advance(2);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

// A detail listens to changes from anywhere in the app, so it must compare both the group and the
// activity id, and the kind of change as well.
TEST_F(GroupActivitiesTest, ADetailTakesOnlyEditsOfItsOwnGroupAndActivity) {
    auto detail = openDetail("5001");
    // The detail needs its activity first, for the changes below are compared with it.
    detail->handleMessage(answerOf(ZQCGActivitiesDetailViewController::kQueryCommand, activity("5001", "30001")));
    // Makes a change with a title and a time but no place or description, which matters for the
    // rows at the end.
    auto change = [](const char* group, const char* id, int32_t type, const char* title) {
        auto item = std::make_shared<ZQCCreateActivitiesItem>();
        item->groupId = group;
        item->activityId = id;
        item->operateType = type;
        item->gActivityTitle = title;
        item->gActivityTime = "1419300000";
        return item;
    };
    auto& center = base::NotificationCenter::defaultCenter();
    // Each of these three fails for one reason: another group, another activity, and the right ids
    // with type 3, which is no edit. The title must survive them.
    center.post(ZQCGroupActivityTexts::kChangedNotification, change("810002", "5001", 2, "别的群"));
    center.post(ZQCGroupActivityTexts::kChangedNotification, change("810001", "5002", 2, "别的活动"));
    center.post(ZQCGroupActivityTexts::kChangedNotification, change("810001", "5001", 3, ""));
    EXPECT_EQ(detail->activitiesItem()->gActivityTitle, "奥森晨拍");
    center.post(ZQCGroupActivityTexts::kChangedNotification, change("810001", "5001", 2, "奥森晚拍"));
    EXPECT_EQ(detail->activitiesItem()->gActivityTitle, "奥森晚拍");
    // The place and description went: their rows did too.
    EXPECT_EQ(detail->detailDataSource()->rowTypes(),
              (std::vector<int32_t>{ZQCGActivitiesCellItem::kTitle, ZQCGActivitiesCellItem::kTime}));
}

// The group page shows one activity in short form and follows changes to it under the same rule,
// but here a deletion counts too.
TEST_F(GroupActivitiesTest, AGroupPageTakesOnlyChangesOfItsOwnGroupAndActivity) {
    auto page = ZQCGroupDetailViewController::create(3, "810001", std::nullopt, 1);
    auto detail = zqtest::groupDetail("810001", true, true);
    detail->groupActivities = std::make_shared<ZQCIMGroupActivitiesItem>();
    detail->groupActivities->activityId = "5001";
    detail->groupActivities->activityTitle = "奥森晨拍";
    push(page);
    // Gives the page its group with activity 5001, which the posts below try to change.
    page->handleMessage(zqtest::detailAnswer(detail));
    auto post = [](const char* group, const char* id, int32_t type, const char* title) {
        auto item = std::make_shared<ZQCCreateActivitiesItem>();
        item->groupId = group;
        item->activityId = id;
        item->operateType = type;
        item->gActivityTitle = title;
        base::NotificationCenter::defaultCenter().post(ZQCGroupActivityTexts::kChangedNotification, item);
    };
    // These miss in different ways: a deletion with the same activity id in another group, a new
    // activity of another group, and an edit of another activity in this group.
    post("810002", "5001", ZQCGroupActivityTexts::kDeleted, "");
    post("810002", "6001", ZQCGroupActivityTexts::kCreated, "别的群");
    post("810001", "5002", ZQCGroupActivityTexts::kEdited, "别的活动");
    // Asserted because the next line reads through the pointer, which a wrongly taken deletion
    // would have cleared.
    ASSERT_TRUE(page->groupDetailIDL()->groupActivities);
    EXPECT_EQ(page->groupDetailIDL()->groupActivities->activityTitle, "奥森晨拍");
    post("810001", "5001", ZQCGroupActivityTexts::kEdited, "奥森晚拍");
    EXPECT_EQ(page->groupDetailIDL()->groupActivities->activityTitle, "奥森晚拍");
    post("810001", "5001", ZQCGroupActivityTexts::kDeleted, "");
    // A deletion removes the whole activity from the group's data instead of leaving one with an
    // empty title.
    EXPECT_FALSE(page->groupDetailIDL()->groupActivities);
}

} // namespace groupactivitiestest
