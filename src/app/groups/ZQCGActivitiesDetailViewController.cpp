/*
 * Shows one group activity and lets the user whose id it carries edit or delete it. Loading the
 * view sends a query; handleMessage receives the replies to query and deletion and tells them
 * apart by message type. The answer is kept in activitiesItem_, which feeds the rows, the edit
 * form and the delete request, so those steps do nothing until it has arrived. Edits come back as
 * a notification that is copied into the same item, and a successful deletion is announced through
 * that notification as well.
 */
#include "app/groups/ZQCGActivitiesDetailViewController.h"

#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/groups/ZQCCreateGroupActiviesViewController.h"
#include "app/groups/ZQCGroupActivityTexts.h"
#include "app/groups/ZQCGroupSafeValues.h"
#include "app/groups/ZQCZQCGActivitiesDetailDataSource.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kFailedPopDelay = 0.7;
constexpr const char* kEditChoice = "编辑活动";
constexpr const char* kDeleteChoice = "删除群活动";
// The alert is given "确认" ahead of the list holding "取消", and index 0 is taken as the confirming
// button.
constexpr long kConfirmDeleteIndex = 0;
constexpr int32_t kEditStatType = 2;

// Without an error, or without a text under "usermsg", the result is empty.
std::string userMessageOf(const ZQCMessageData& message) {
    return message.error ? message.error->userInfoValue("usermsg").stringOr("") : std::string();
}

} // namespace

std::shared_ptr<ZQCGActivitiesDetailViewController>
ZQCGActivitiesDetailViewController::pushGActivitiesDetailVCWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& gActivitiesID,
    int32_t from) {
    // Without an id no screen is made at all, so callers must expect null.
    if (!gActivitiesID || gActivitiesID->empty())
        return nullptr;
    auto screen = create(*gActivitiesID, from);
    // With no navigation controller the screen is still made and returned, but not shown.
    if (navigation)
        navigation->pushViewController(screen, true);
    return screen;
}

std::shared_ptr<ZQCGActivitiesDetailViewController>
ZQCGActivitiesDetailViewController::create(const std::string& activitiesID, int32_t from) {
    auto screen = ZQCTableViewController::create<ZQCGActivitiesDetailViewController>(ui::TableViewStyle::Grouped);
    // Id and origin must be set before the view loads, because viewDidLoad sends both at once.
    screen->activitiesID_ = activitiesID;
    screen->fromType_ = from;
    // The callback holds the screen weakly; a strong pointer here would let the registration
    // itself keep the screen alive.
    std::weak_ptr<ZQCGActivitiesDetailViewController> weak = screen;
    base::NotificationCenter::defaultCenter().addObserverSafely(weak, ZQCGroupActivityTexts::kChangedNotification,
                                                                nullptr, [weak](const base::Notification& note) {
                                                                    if (auto page = weak.lock())
                                                                        page->groupActivitiesChange(note);
                                                                });
    return screen;
}

ZQCGActivitiesDetailViewController::~ZQCGActivitiesDetailViewController() {
    // Withdraws a query or deletion still under way. It passes the bare pointer because a shared
    // one can no longer be had in a destructor.
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

std::shared_ptr<ZQCZQCGActivitiesDetailDataSource> ZQCGActivitiesDetailViewController::detailDataSource() const {
    // The unchecked cast relies on createDataSource having installed this very type; installing
    // another one there means changing this too.
    return std::static_pointer_cast<ZQCZQCGActivitiesDetailDataSource>(dataSource());
}

void ZQCGActivitiesDetailViewController::createDataSource() {
    setDataSource(ZQCZQCGActivitiesDetailDataSource::create());
}

void ZQCGActivitiesDetailViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTitle("群活动");
    tableView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    ZQCCategory::groupStyleTableView7Style(*tableView());
    queryGroupActititiesDetail();
}

void ZQCGActivitiesDetailViewController::queryGroupActititiesDetail() {
    // The activity id is a 32-bit field on the wire: one out of range fails
    // here rather than being cut to another activity's id.
    if (!ZQCGroupSafeValues::fitsInt32(activitiesID_)) {
        failQuery("活动不存在");
        return;
    }
    auto input = base::Dictionary::create({{"activityId", activitiesID_}, {"from", std::to_string(fromType_)}});
    auto self = std::static_pointer_cast<ZQCGActivitiesDetailViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    // Shown before sending, so that a reply always finds it up. It is taken down below only if the
    // send is refused; otherwise handleMessage does it.
    ZQCProgressHUD::show();
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kQueryCommand, 0, base::Value(input),
                                                         std::weak_ptr<ZQCGActivitiesDetailViewController>(self)))
        ZQCProgressHUD::dismiss();
}

void ZQCGActivitiesDetailViewController::failQuery(const std::string& text) {
    ZQCProgressHUD::showErrorWithStatus(text);
    // The user may leave during the delay, so the timer holds the page weakly and does nothing
    // once it is gone.
    std::weak_ptr<ZQCGActivitiesDetailViewController> weak =
        std::static_pointer_cast<ZQCGActivitiesDetailViewController>(
            base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    base::RunLoop::main().performAfter(kFailedPopDelay, [weak] {
        if (auto page = weak.lock())
            ZQCCategory::popNavigationControllerWithAnimate(*page);
    });
}

void ZQCGActivitiesDetailViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // Comes before every check, so even an empty message ends the progress display. After the
    // branches it would wipe out the error texts they show.
    ZQCProgressHUD::dismiss();
    if (!message)
        return;
    if (message->messageType == kQueryCommand) {
        if (message->error) {
            failQuery(userMessageOf(*message));
            return;
        }
        auto answer = std::dynamic_pointer_cast<ZQCGroupActiVitiesDetailItem>(message->rspItem);
        // An answer of another type leaves the screen as it was, without an error text.
        if (!answer)
            return;
        // Has to be stored before reloadRows, which builds the rows from it.
        activitiesItem_ = answer;
        reloadRows();
        const auto viewer = ZQCAccountSettings::sharedSettings()->getUserUID();
        // The viewer is tested first because two missing ids could compare equal and bring up the
        // edit button. The flag keeps a second answer from adding the button again.
        if (viewer && answer->userId == viewer && !isSetRightItem_)
            setRightBarItem();
        const auto shown = base::UserDefaults::standard().string(kTipDefaultsKey);
        // Follows setRightBarItem, which creates the tip, so for other viewers tipView_ is null
        // here. The tip appears only when isEnd is set and the stored mark doesn't say it was
        // already dealt with.
        if (tipView_ && !(shown && NSStringUtils::textBoolValue(*shown)) && ZQCGroupSafeValues::flagOf(answer->isEnd))
            tipView_->setHidden(false);
    } else if (message->messageType == kDeleteCommand) {
        if (message->error) {
            // Unlike a failed query, a failed deletion leaves the page open, with its activity
            // still displayed.
            ZQCProgressHUD::showErrorWithStatus(userMessageOf(*message));
            return;
        }
        auto deleted = std::make_shared<ZQCCreateActivitiesItem>();
        deleted->operateType = ZQCGroupActivityTexts::kDeleted;
        // The deletion names its group and activity, so only their screens act on it.
        deleted->groupId = activitiesItem_ ? activitiesItem_->groupId : std::nullopt;
        // This is the id the screen was opened with, so it is there even when no item is loaded.
        deleted->activityId = activitiesID_;
        ZQCCategory::popNavigationControllerWithAnimate(*this);
        // This screen observes the same notification; groupActivitiesChange drops the post because
        // its type is kDeleted.
        base::NotificationCenter::defaultCenter().post(ZQCGroupActivityTexts::kChangedNotification, deleted);
    }
}

void ZQCGActivitiesDetailViewController::reloadRows() {
    // The data source must be rebuilt first, since reloadData makes the table read it again.
    detailDataSource()->setupGroupActititiesDetailWithDetail(activitiesItem_);
    tableView()->reloadData();
}

void ZQCGActivitiesDetailViewController::setRightBarItem() {
    isSetRightItem_ = true;
    auto item = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "编辑", ZQCNavigationItemTypeRight);
    editButton_ = item->contentBarItem();
    editButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { eiditGroupActitities(); },
        ui::ControlEvent::TouchUpInside);
    if (tipView_)
        return;
    // The frame is relative to the edit button, its parent: it runs from 140 left of the button's
    // origin to -140 + 186 = 46 right of it, and from 25 to 55 down. The label inside leaves 8
    // points on either side.
    tipView_ = ui::ImageView::create(ui::Rect{-140, 25, 186, 30});
    tipView_->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_toast"), {20, 10, 10, 25}));
    auto text = ui::Label::create({8, 0, 170, 30});
    text->setFont(ui::Font::systemFont(14));
    text->setBackgroundColor(ui::Color::clear());
    text->setText(std::string(kTipText));
    tipView_->addSubview(text);
    // Starts hidden; handleMessage decides right afterwards whether to show it.
    tipView_->setHidden(true);
    editButton_->addSubview(tipView_);
}

void ZQCGActivitiesDetailViewController::eiditGroupActitities() {
    if (!activitiesItem_)
        return;
    std::vector<std::string> choices;
    // With isEnd set, only deletion is offered, which moves it from second to first place among
    // the choices.
    if (!ZQCGroupSafeValues::flagOf(activitiesItem_->isEnd))
        choices.emplace_back(kEditChoice);
    choices.emplace_back(kDeleteChoice);
    sheet_ = ui::ActionSheet::create("", base::weakFrom(*this), "取消", "", choices);
    ZQCSafe::safeShowInView(*sheet_, view());
    // Opening the sheet retires the tip: it is hidden now, and the mark stored below keeps
    // handleMessage from showing it on later visits.
    if (tipView_)
        tipView_->setHidden(true);
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(kTipDefaultsKey, base::Value("1"));
    defaults.synchronize();
    ZQCNewStatisticLogService::sharedInstance()->logStat("group_activity_edit", kEditStatType);
}

void ZQCGActivitiesDetailViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // The choices are told apart by their titles, whatever order the sheet
    // numbers them in.
    const std::string choice = sheet.buttonTitleAtIndex(buttonIndex);
    // The cancel button's title matches neither choice, so it does nothing.
    if (choice == kEditChoice) {
        openEditForm();
    } else if (choice == kDeleteChoice) {
        // Kept in a member so that the click handler can recognise this alert.
        alert_ = MXPAlertView::create(
            "是否确认删除此活动，删除后不可恢复", "",
            std::shared_ptr<ui::AlertViewDelegate>(std::static_pointer_cast<ZQCGActivitiesDetailViewController>(
                base::sharedFrom(static_cast<ui::ViewController&>(*this)))),
            "确认", {base::Value("取消")});
        alert_->show();
    }
}

void ZQCGActivitiesDetailViewController::openEditForm() {
    if (!activitiesItem_)
        return;
    // The form gets a record of its own instead of activitiesItem_, so the rows here stay
    // unchanged until an edit is announced.
    auto record = std::make_shared<ZQCCreateActivitiesItem>();
    record->operateType = ZQCGroupActivityTexts::kEdited;
    record->groupId = activitiesItem_->groupId;
    record->gActivityTitle = activitiesItem_->gActivityTitle;
    record->gActivityTime = activitiesItem_->gActivityTime;
    record->gActivityContent = activitiesItem_->gActivityContent;
    record->gActivityArea = activitiesItem_->gActivityArea;
    record->activityId = activitiesItem_->activityId;
    ZQCCreateGroupActiviesViewController::pushCreateGroupActivitiesWithNavigationController(
        navigationController(), ZQCCreateGroupActiviesViewController::kEditing, activitiesItem_->groupId, record);
}

void ZQCGActivitiesDetailViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Clicks from any alert other than the delete confirmation are ignored, even at the same
    // index.
    if (&alert == alert_.get() && buttonIndex == kConfirmDeleteIndex)
        sendDelete();
}

void ZQCGActivitiesDetailViewController::sendDelete() {
    if (!activitiesItem_)
        return;
    const std::string groupId = activitiesItem_->groupId.value_or("");
    const std::string activityId = activitiesItem_->activityId.value_or("");
    // Both ids travel as 32-bit numbers; 2147483648, one past the signed maximum, would not fit.
    // Here the page stays open after the message, whereas the query's check closes it.
    if (!ZQCGroupSafeValues::fitsInt32(groupId) || !ZQCGroupSafeValues::fitsInt32(activityId)) {
        ZQCProgressHUD::showErrorWithStatus("活动不存在");
        return;
    }
    auto input = base::Dictionary::create({{"groupId", groupId}, {"activityId", activityId}});
    auto self = std::static_pointer_cast<ZQCGActivitiesDetailViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    // The weak reference lets the screen go away while the reply is pending; a reply that does
    // arrive goes to handleMessage.
    ZQCMessageCenter::sharedInstance()->sendMessage(kDeleteCommand, 0, base::Value(input),
                                                    std::weak_ptr<ZQCGActivitiesDetailViewController>(self));
}

void ZQCGActivitiesDetailViewController::groupActivitiesChange(const base::Notification& notification) {
    // A notification carrying another type of object gives null and is ignored, as is one that
    // comes before the query's answer.
    auto change = notification.objectAs<ZQCCreateActivitiesItem>();
    if (!change || !activitiesItem_)
        return;
    // Only an edit of this very activity of this group changes the screen.
    if (change->operateType == ZQCGroupActivityTexts::kDeleted || change->groupId != activitiesItem_->groupId ||
        change->activityId != activitiesItem_->activityId)
        return;
    // Only the four editable fields are taken over; the rest, such as userId and isEnd, keep the
    // values from the query.
    activitiesItem_->gActivityTitle = change->gActivityTitle;
    activitiesItem_->gActivityContent = change->gActivityContent;
    activitiesItem_->gActivityTime = change->gActivityTime;
    activitiesItem_->gActivityArea = change->gActivityArea;
    reloadRows();
}
