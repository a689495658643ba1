/*
 * Runs the form that creates or edits one group activity and sends it off. The push function
 * prepares a single record, which the data source, the value callback and the request then share.
 * Edited values arrive through setupValueWithActititiesItemType, clickButton checks the record and
 * sends it, and handleMessage announces the changed record and leaves the screen. Open editing has
 * to be closed before the record is read, so that the row in focus has reported its value.
 */
#include "app/groups/ZQCCreateGroupActiviesViewController.h"

#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/groups/ZQCGroupActititiesDataSource.h"
#include "app/groups/ZQCGroupActivitiesItem.h"
#include "app/groups/ZQCGroupActivityTexts.h"
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextField.h"

namespace {

constexpr long kSaveIndex = 0;

// Points into the record itself, so the caller can both compare and overwrite the field. A type
// without a field gives null, which the caller has to check.
std::optional<std::string>* fieldOfType(ZQCCreateActivitiesItem& record, int32_t type) {
    switch (type) {
    case ZQCGroupActivitiesItem::kTitle:
        return &record.gActivityTitle;
    case ZQCGroupActivitiesItem::kTime:
        return &record.gActivityTime;
    case ZQCGroupActivitiesItem::kPlace:
        return &record.gActivityArea;
    case ZQCGroupActivitiesItem::kDescription:
        return &record.gActivityContent;
    default:
        return nullptr;
    }
}

} // namespace

std::shared_ptr<ZQCCreateGroupActiviesViewController>
ZQCCreateGroupActiviesViewController::pushCreateGroupActivitiesWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, int32_t viewStatus,
    const std::optional<std::string>& groupID, const std::shared_ptr<ZQCCreateActivitiesItem>& record) {
    // The id names the group the activity is sent for: decimal only.
    if (!groupID || !ZQCGroupSafeValues::isGroupId(*groupID))
        return nullptr;
    // Only creation can start from nothing; any other status needs a record to fill the form.
    if (viewStatus != kCreating && !record)
        return nullptr;
    auto screen = ZQCTableViewController::create<ZQCCreateGroupActiviesViewController>(ui::TableViewStyle::Grouped);
    screen->viewStatus_ = viewStatus;
    if (viewStatus == kCreating) {
        auto fresh = std::make_shared<ZQCCreateActivitiesItem>();
        fresh->groupId = groupID;
        // Holds the place of the id until the answer to the commit brings one; see handleMessage.
        fresh->activityId = "0";
        fresh->operateType = ZQCGroupActivityTexts::kCreated;
        fresh->commitType = "0";
        screen->createActivitiesItem_ = fresh;
    } else {
        // The caller's record is held by pointer and not copied, so values entered in the form are
        // visible to its other holders as soon as they are set.
        record->commitType = "1";
        screen->createActivitiesItem_ = record;
    }
    // Status and record have to be in place before the push, because viewDidLoad reads both.
    // Without a navigation controller the screen is returned unpushed.
    if (navigation)
        navigation->pushViewController(screen, true);
    return screen;
}

ZQCCreateGroupActiviesViewController::~ZQCCreateGroupActiviesViewController() {
    // The screen can go away while a commit is still pending, so its messages are cancelled here.
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

std::shared_ptr<ZQCGroupActititiesDataSource> ZQCCreateGroupActiviesViewController::activitiesDataSource() const {
    // The unchecked cast holds only as long as createDataSource installs this very type; change
    // the two together.
    return std::static_pointer_cast<ZQCGroupActititiesDataSource>(dataSource());
}

void ZQCCreateGroupActiviesViewController::createDataSource() {
    setDataSource(ZQCGroupActititiesDataSource::create());
}

void ZQCCreateGroupActiviesViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this, [this] { onBackButtonPressed(); });
    const char* action = viewStatus_ == kEditing ? "保存" : "创建";
    auto right = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), action, ZQCNavigationItemTypeRight);
    rightButton_ = right->contentBarItem();
    rightButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { clickButton(); },
        ui::ControlEvent::TouchUpInside);
    hiddenTextField_ = ui::TextField::create({0, 0, 0, 0});
    hiddenTextField_->setHidden(true);
    view()->addSubview(hiddenTextField_);
    setTitle(viewStatus_ == kEditing ? "编辑群活动" : "创建群活动");
    tableView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    ZQCCategory::groupStyleTableView7Style(*tableView());
    auto self = std::static_pointer_cast<ZQCCreateGroupActiviesViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    // The data source gets the same record that clickButton sends. The reload comes afterwards so
    // that the rows are built from it.
    activitiesDataSource()->setupWithFromViewController(self, tableView(), createActivitiesItem_);
    tableView()->reloadData();
}

// A field counts as modified when it was unset or differs: "Park" over "Park" leaves the flag
// alone, "Park" over an unset place raises it. Nothing here lowers the flag again, so typing the
// old text back still leads to the question on leaving. Unknown types are ignored.
void ZQCCreateGroupActiviesViewController::setupValueWithActititiesItemType(int32_t type, const std::string& value) {
    auto* field = createActivitiesItem_ ? fieldOfType(*createActivitiesItem_, type) : nullptr;
    if (!field)
        return;
    if (!*field || **field != value)
        isHaveModified_ = true;
    *field = value;
}

void ZQCCreateGroupActiviesViewController::endEditing() {
    // Taking the focus and giving it back closes any keyboard, so the row
    // being edited reports its value first.
    hiddenTextField_->becomeFirstResponder();
    hiddenTextField_->resignFirstResponder();
}

void ZQCCreateGroupActiviesViewController::onBackButtonPressed() {
    base::NotificationCenter::defaultCenter().post(ZQCGroupActivityTexts::kCancelPickerNotification);
    // Has to come before the test of isHaveModified_, since the value reported last may be the one
    // that raises the flag.
    endEditing();
    // A new activity is dropped without asking. Otherwise leaving waits for the choice made in
    // alertViewClickedButtonAtIndex.
    if (isHaveModified_ && viewStatus_ != kCreating) {
        alert_ = MXPAlertView::create(
            "是否需要保持对群活动的修改", "",
            std::shared_ptr<ui::AlertViewDelegate>(std::static_pointer_cast<ZQCCreateGroupActiviesViewController>(
                base::sharedFrom(static_cast<ui::ViewController&>(*this)))),
            "保存", {base::Value("取消")});
        alert_->show();
        return;
    }
    leave();
}

void ZQCCreateGroupActiviesViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Only the alert shown last counts; showNotice replaces alert_ as well.
    if (&alert != alert_.get())
        return;
    // Saving from here passes the same checks as the bar button, so a refused record keeps the
    // screen open, and an accepted one closes it only when the answer arrives.
    if (buttonIndex == kSaveIndex)
        clickButton();
    else
        leave();
}

void ZQCCreateGroupActiviesViewController::leave() {
    ZQCCategory::popNavigationControllerWithAnimate(*this);
}

// No delegate is passed, so neither button leads to saving or leaving.
void ZQCCreateGroupActiviesViewController::showNotice(const std::string& title) {
    alert_ = MXPAlertView::create(title, "", nullptr, "确认", {base::Value("取消")});
    alert_->show();
}

void ZQCCreateGroupActiviesViewController::clickButton() {
    base::NotificationCenter::defaultCenter().post(ZQCGroupActivityTexts::kCancelPickerNotification);
    endEditing();
    const auto& record = *createActivitiesItem_;
    // Title and time are required; these two checks also back the dereferences in the request
    // below.
    if (!record.gActivityTitle || record.gActivityTitle->empty()) {
        showNotice("请输入活动名称");
        return;
    }
    if (!record.gActivityTime) {
        showNotice("请选择活动时间");
        return;
    }
    // Both ids go into 32-bit fields: one out of range is refused here, never
    // clamped onto another group or activity.
    if (!ZQCGroupSafeValues::fitsInt32(record.groupId.value_or("")) ||
        !ZQCGroupSafeValues::fitsInt32(record.activityId.value_or(""))) {
        ZQCProgressHUD::showErrorWithStatus("活动不存在");
        return;
    }
    auto input = base::Dictionary::create({{"groupId", *record.groupId},
                                           {"activityId", *record.activityId},
                                           {"gActivityTitle", *record.gActivityTitle},
                                           {"gActivityTime", *record.gActivityTime},
                                           {"commitType", record.commitType.value_or("0")}});
    // Description and place are optional: an unset one is left out of the request instead of being
    // sent empty.
    if (record.gActivityContent)
        input->set("gActivityContent", *record.gActivityContent);
    if (record.gActivityArea)
        input->set("gActivityArea", *record.gActivityArea);
    auto self = std::static_pointer_cast<ZQCCreateGroupActiviesViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    // The indicator goes up before sending and normally comes down in handleMessage. When
    // sendMessage returns false it is dismissed right here, as no answer is expected to do it.
    ZQCProgressHUD::show();
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kCommitCommand, 0, base::Value(input),
                                                         std::weak_ptr<ZQCCreateGroupActiviesViewController>(self)))
        ZQCProgressHUD::dismiss();
}

void ZQCCreateGroupActiviesViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // Dismissed ahead of the checks, so the indicator also goes when the message is null or of
    // another type.
    ZQCProgressHUD::dismiss();
    if (!message || message->messageType != kCommitCommand)
        return;
    // After an error the screen stays open with its record, so the user can correct the values and
    // send again.
    if (message->error) {
        ZQCProgressHUD::showErrorWithStatus(message->error->userInfoValue("usermsg").stringOr(""));
        return;
    }
    // For a new activity this replaces the "0" before the notification is posted, so observers
    // receive the record with its new id. An answer without an id leaves the present one in place.
    if (auto answer = std::dynamic_pointer_cast<ZQCAddGActivitiesIDL>(message->rspItem); answer && answer->activityId)
        createActivitiesItem_->activityId = answer->activityId;
    base::NotificationCenter::defaultCenter().post(ZQCGroupActivityTexts::kChangedNotification, createActivitiesItem_);
    leave();
}
