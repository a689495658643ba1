/*
 * Builds a group's settings page and carries out what the user picks on it. Switches, the report
 * sheet and confirmed alerts turn into server commands or local deletions; server answers come
 * back through handleMessage and deletion results through handleIMDBResult. Dissolving uses both
 * in turn: the server command first, then the deletion of the local group data, and only then does
 * the page leave. Other pages learn of changes through notifications. The group's id, role and
 * flag must be set before the view loads, because viewDidLoad picks the rows and the button from
 * them.
 */
#include "app/groups/ZQCGroupDetailSettingsViewController.h"

#include "app/groups/ZQCGroupDetailCustomCell.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupLeaveRecord.h"
#include "app/groups/ZQCGroupSafeValues.h"
#include "app/groups/ZQCIMForumGroupModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatScreen.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/request/ZQCMessageData.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQC7StyleSwitch.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

namespace {

// These two step names travel as userInfo with a local deletion and come back in handleIMDBResult,
// which uses them to tell which deletion has finished.
constexpr const char* kClearMethod = "delAllMsginfo";
constexpr const char* kDissolveMethod = "delGroupInfo";
constexpr const char* kServerErrorText = "服务器出错了，过几分钟再来看看吧!";
constexpr uint64_t kSettingsLoadMask = 1;
// Seconds between a success message and leaving the page, after quitting as well as after
// dissolving, so the message can be read before the page slides away.
constexpr double kSettingsLeaveDelay = 1;

// Gives the server's own wording of an error, or an empty string when the message, its error, the
// user info or the "usermsg" entry is missing. Callers put kServerErrorText in place of an empty
// result.
std::string settingsErrorText(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message || !message->error || !message->error->userInfo())
        return {};
    return message->error->userInfoValue("usermsg").stringOr("");
}

// The delete-all batch answers the flags (1 or 0) of its writes, the deletion of the
// messages first; anything else (a refusal, a deletion the file did not
// take) is a failure. The conversation row it also updates may not exist.
bool messagesDeleted(const base::Value& result) {
    // Only the first flag decides. A result of [1, 0] counts as success although the second write
    // changed nothing, while [0, 1], an empty array and a value that is no array are failures. The
    // count is tested before the first element is read.
    const auto* flags = result.arrayView();
    return flags && flags->count() > 0 && (*flags)[0].isNumber() && (*flags)[0].int64Value() == 1;
}

// Wraps a step name in the dictionary that handleIMDBResult later reads under the same "method"
// key.
std::shared_ptr<base::Dictionary> settingsStep(const char* method) {
    return base::Dictionary::create({{"method", method}});
}

} // namespace

// Fills in the group's values before the push, since loading the view reads groupId_, isManager_
// and flag_. With a null navigation controller the page is still built and returned, just not
// shown.
std::shared_ptr<ZQCGroupDetailSettingsViewController> ZQCGroupDetailSettingsViewController::pushNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::string& groupId, bool isManager,
    const std::optional<std::string>& nickName, long flag, const std::optional<std::string>& forumId) {
    auto page = create();
    page->groupId_ = groupId;
    page->isManager_ = isManager;
    page->nickName_ = nickName;
    page->flag_ = flag;
    page->forumId_ = forumId;
    if (navigation)
        navigation->pushViewController(page, true);
    return page;
}

std::shared_ptr<ZQCGroupDetailSettingsViewController> ZQCGroupDetailSettingsViewController::create() {
    // The constructor is protected, so std::make_shared cannot reach it and the object is made
    // with new inside this member.
    return std::shared_ptr<ZQCGroupDetailSettingsViewController>(new ZQCGroupDetailSettingsViewController());
}

// Withdraws the page from whatever could still call it: pending server messages, scheduled run
// loop calls and the table. The table is shared with the view tree and may outlive the page, so
// its data source and delegate are cleared. This works with the raw this pointer because no shared
// pointer to the page can be obtained during destruction.
ZQCGroupDetailSettingsViewController::~ZQCGroupDetailSettingsViewController() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    base::RunLoop::main().cancelPerforms(this);
    ZQCProgressHUD::dismiss();
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

// Gives an owning pointer to this page, for delegates and weak captures. It relies on the page
// already being held by a shared_ptr, so it must not be used from the constructor or the
// destructor.
std::shared_ptr<ZQCGroupDetailSettingsViewController> ZQCGroupDetailSettingsViewController::self() {
    return std::static_pointer_cast<ZQCGroupDetailSettingsViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

void ZQCGroupDetailSettingsViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    setTitle("群组设置");
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->setContentInset({25, 0, 0, 0});
    ZQCCategory::groupStyleTableView7Style(*tableView_);
    auto page = self();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(page));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(page));
    view()->addSubview(tableView_);

    // The page owns the switches and the button, and these keep their callbacks. A strong pointer
    // in a callback would close a cycle and the page would never be destroyed, so the callbacks
    // hold this weak one and lock it when they run.
    std::weak_ptr<ZQCGroupDetailSettingsViewController> weak = page;
    reminderSwitch_ = ZQC7StyleSwitch::create({0, 0, 51, 31});
    // The stored state is put on the switch before its target is attached, so setting it cannot
    // start reminderChanged and send a request.
    reminderSwitch_->setOn(ZQCNewMessageManager::getInstance()->isGroupReminderOpen(groupId_));
    reminderSwitch_->addSwitchTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto screen = weak.lock())
                screen->reminderChanged();
        },
        ui::ControlEvent::ValueChanged);
    // The index in cells_ is the table section. Section 0 is the reminder, section 1 the
    // application switch for managers or the report row for members, and section 2 clearing the
    // history.
    cells_[0] = makeCell("群消息提醒", reminderSwitch_, false);
    if (isManager_) {
        applySwitch_ = ZQC7StyleSwitch::create({0, 0, 51, 31});
        // Bit 2 of the flag means that applications are closed, so the switch shows the opposite
        // of the bit. A flag of 0 or 1 gives on, a flag of 2 or 3 gives off.
        applySwitch_->setOn((flag_ & 2) == 0);
        applySwitch_->addSwitchTarget(
            weak,
            [weak](ui::Control&, const ui::Event&) {
                if (auto screen = weak.lock())
                    screen->applyChanged();
            },
            ui::ControlEvent::ValueChanged);
        cells_[1] = makeCell("允许申请加入", applySwitch_, false);
    } else {
        cells_[1] = makeCell("举报该群组", nullptr, true);
    }
    cells_[2] = makeCell("清空群聊消息", nullptr, true);
    buildActionButton();
    // The reload comes after the three cells exist, because cellForRow hands out the stored cells
    // and makes none itself.
    tableView_->reloadData();
}

// Makes one row with either a control as its accessory or an arrow. The callers pass a switch
// without an arrow, or nullptr with one for rows that react to a tap.
std::shared_ptr<ZQCGroupDetailCustomCell>
ZQCGroupDetailSettingsViewController::makeCell(const std::string& title, const std::shared_ptr<ui::View>& accessory,
                                               bool withArrow) {
    auto cell = ZQCGroupDetailCustomCell::create();
    cell->setTitle(title, std::nullopt, accessory, withArrow, false);
    cell->setCellSeparatorLocation(ZQCCellSeparatorNone);
    return cell;
}

void ZQCGroupDetailSettingsViewController::buildActionButton() {
    const double width = static_cast<double>(getZQCWindowWidth());
    // Centres the 300 point button on a whole point: the width is cut to an integer and the
    // division drops the remainder. A width of 375 gives 75 / 2 = 37, a width of 320 gives 10.
    const double x = static_cast<double>((static_cast<long>(width) - 300) / 2);
    // The top is fixed and has to stay below the rows. By the heights this class answers, a
    // manager's table takes 132 for rows, 17 for headers and 27 for footers, 176 in total, so 200
    // is clear of it. A member's takes 132 + 3 + 3 = 138, below 190. Changing a row, header or
    // footer height means checking these two numbers again.
    actionButton_ = ui::Button::create(ui::ButtonType::Custom, {x, isManager_ ? 200.0 : 190.0, 300, 44});
    actionButton_->setTitle(std::string(isManager_ ? "解散群组" : "退出此群组"));
    actionButton_->titleLabel()->setFont(ui::Font::boldSystemFont(18));
    actionButton_->setTitleColor(ui::Color::opaqueWhite());
    actionButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_install_n"), {5, 5, 5, 5}));
    actionButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_install_s"), {5, 5, 5, 5}),
        ui::ControlState::Highlighted);
    std::weak_ptr<ZQCGroupDetailSettingsViewController> weak = self();
    // The role is copied when the button is built, so the action always matches the title chosen
    // from the same value above.
    const bool manager = isManager_;
    actionButton_->addTarget(
        [weak, manager](ui::Control&, const ui::Event&) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (manager)
                screen->showConfirm("确认解散该群组吗？解散后将不可恢复。", kDissolveAlertTag);
            else
                screen->showConfirm("退出该群后，你将无法收到任何群信息，是否退出?", kQuitAlertTag);
        },
        ui::ControlEvent::TouchUpInside);
    // The button is a subview of the table and not of the page's view, so it scrolls along with
    // the rows.
    tableView_->addSubview(actionButton_);
}

// Answers nullptr for a section outside 0 to 2, and also for a valid section before viewDidLoad
// has filled the cells.
std::shared_ptr<ZQCGroupDetailCustomCell> ZQCGroupDetailSettingsViewController::rowCell(long section) const {
    return section >= 0 && section < 3 ? cells_[section] : nullptr;
}

std::shared_ptr<ui::TableViewCell> ZQCGroupDetailSettingsViewController::cellForRow(ui::TableView&,
                                                                                    const ui::IndexPath& indexPath) {
    return rowCell(indexPath.section());
}

double ZQCGroupDetailSettingsViewController::heightForHeader(ui::TableView&, long section) {
    return section == 2 && isManager_ ? 15 : 1;
}

// The 25 points under a manager's section 1 make room for the hint text of viewForFooter, which
// uses the same condition. The two must change together.
double ZQCGroupDetailSettingsViewController::heightForFooter(ui::TableView&, long section) {
    return section == 1 && isManager_ ? 25 : 1;
}

std::shared_ptr<ui::View> ZQCGroupDetailSettingsViewController::viewForHeader(ui::TableView&, long) {
    auto spacer = ui::View::create();
    spacer->setBackgroundColor(ui::Color::clear());
    return spacer;
}

// Every section gets a clear view, and only a manager's section 1 also gets the text saying what
// switching applications off means. The label runs from 5 to 21, inside the footer's 25 points.
std::shared_ptr<ui::View> ZQCGroupDetailSettingsViewController::viewForFooter(ui::TableView&, long section) {
    auto footer = ui::View::create();
    footer->setBackgroundColor(ui::Color::clear());
    if (section != 1 || !isManager_)
        return footer;
    const double width = static_cast<double>(getZQCWindowWidth());
    footer->setFrame({0, 0, width, 25});
    auto label = ui::Label::create({0, 5, width, 16});
    label->setFont(ui::Font::systemFont(14));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::white(0.4));
    label->setBackgroundColor(ui::Color::clear());
    label->setText("关闭后将不允许任何人申请加入该群");
    footer->addSubview(label);
    return footer;
}

// Only rows with an arrow act on a tap. The reminder row and a manager's application row are
// worked by their switches, so tapping them just clears the selection.
void ZQCGroupDetailSettingsViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    if (indexPath.section() == 1 && !isManager_)
        showReport();
    else if (indexPath.section() == 2)
        showConfirm("清除群聊消息", kClearAlertTag);
}

// Asks before an action that cannot be taken back. The tag is the only thing that tells
// alertViewClickedButtonAtIndex which action was confirmed, so each use needs its own.
void ZQCGroupDetailSettingsViewController::showConfirm(const std::string& title, long tag) {
    auto alert = MXPAlertView::create(title, "", std::static_pointer_cast<ui::AlertViewDelegate>(self()), "取消",
                                      {base::Value("确认")});
    alert->setTag(tag);
    alert->show();
}

void ZQCGroupDetailSettingsViewController::showReport() {
    // The order of the choices is part of the request: the index of the tapped button is sent as
    // reportType, 0 for 广告, 1 for 色情 and 2 for 非法活动. Reordering them would change what gets
    // reported.
    auto sheet = ui::ActionSheet::create("请选择举报类型", std::static_pointer_cast<ui::ActionSheetDelegate>(self()),
                                         "取消", {}, {"广告", "色情", "非法活动"});
    ZQCSafe::safeShowInView(*sheet, view());
}

void ZQCGroupDetailSettingsViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    if (groupId_.empty()) {
        ZQCProgressHUD::showErrorWithStatus(kServerErrorText);
        return;
    }
    // Lets through only the three report choices, 0 to 2. The sheet's cancel button and a negative
    // index, as from a sheet closed without a choice, send nothing.
    if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0 || buttonIndex > 2)
        return;
    if (!ZQCGroupSafeValues::fitsInt32(groupId_)) {
        ZQCProgressHUD::showErrorWithStatus(kServerErrorText);
        return;
    }
    auto input = base::Dictionary::create({{"groupId", groupId_}, {"reportType", int64_t{buttonIndex}}});
    ZQCProgressHUD::showWithMaskType(kSettingsLoadMask);
    // If the message cannot be sent, no answer will come to take down the masking progress
    // display, so the error text replaces it here.
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kReportCommand, 0, base::Value(input),
                                                         std::weak_ptr<ZQCGroupDetailSettingsViewController>(self())))
        ZQCProgressHUD::showErrorWithStatus(kServerErrorText);
}

// Runs after the switch has already moved, so the switch shows the wish and not yet the stored
// state. Paths that send nothing because reminders are off in general, or because sending failed,
// move it back; a refusal by the server is handled in handleReminderAnswer.
void ZQCGroupDetailSettingsViewController::reminderChanged() {
    selectedSwitch_ = reminderSwitch_;
    if (groupId_.empty()) {
        ZQCProgressHUD::showErrorWithStatus("操作通知错误！");
        return;
    }
    // Reminders for all conversations must be on before a single group can have its own. Otherwise
    // no request is sent, the switch goes back to off and an alert points to the general setting.
    if (!ZQCIMSettings::sharedInstance()->isReminderOpen(ZQCNewMessageManager::kAllConversationsId)) {
        std::weak_ptr<ZQCGroupDetailSettingsViewController> weak = self();
        // A delay of 0 puts this off until the current switch event has returned, so the switch is
        // not moved again from inside its own ValueChanged handler.
        base::RunLoop::main().performAfter(0, [weak] {
            auto screen = weak.lock();
            if (!screen)
                return;
            screen->reminderSwitch_->setOn(false, true);
            // This alert has no delegate, as it only informs and closing it needs no action.
            auto alert = MXPAlertView::create("", "请先在设置->消息提醒中开启群消息通知才能开启本群消息提醒", nullptr,
                                              "知道了！");
            alert->setTag(kReminderAlertTag);
            alert->show();
        });
        return;
    }
    // The sense of isAdd is reversed: it adds the group to those without a reminder. Turning the
    // switch on therefore sends "0", turning it off sends "1". handleReminderAnswer reads the same
    // field back and must keep the same sense.
    auto input = base::Dictionary::create(
        {{"gids", groupId_}, {"isAdd", reminderSwitch_->isOn() ? "0" : "1"}, {"maskRemind", "0"}});
    ZQCProgressHUD::showWithMaskType(kSettingsLoadMask);
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kReminderCommand, 0, base::Value(input),
                                                         std::weak_ptr<ZQCGroupDetailSettingsViewController>(self()))) {
        ZQCProgressHUD::dismiss();
        // Nothing was sent, so the switch returns to the stored state.
        reminderSwitch_->setOn(ZQCNewMessageManager::getInstance()->isGroupReminderOpen(groupId_), true);
    }
}

void ZQCGroupDetailSettingsViewController::applyChanged() {
    if (groupId_.empty() || !applySwitch_ || !ZQCGroupSafeValues::fitsInt32(groupId_))
        return;
    // Keeps bit 1 of the flag as it was and sets bit 2 from the switch. With a flag of 3,
    // switching applications on sends 1 + 0 = 1; with a flag of 1, switching them off sends 1 + 2
    // = 3.
    const long flag = (flag_ & 1) + (applySwitch_->isOn() ? 0 : 2);
    auto input = base::Dictionary::create({{"groupId", groupId_}, {"flag", std::to_string(flag)}});
    ZQCMessageCenter::sharedInstance()->sendMessage(kUpdateCommand, kUpdateModelID, base::Value(input),
                                                    std::weak_ptr<ZQCGroupDetailSettingsViewController>(self()));
}

// Index 1 is the 确认 button that showConfirm places after 取消; any other index means the user backed
// out. The tag then selects the action.
void ZQCGroupDetailSettingsViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (buttonIndex != 1)
        return;
    switch (alert.tag()) {
    case kClearAlertTag:
        clearHistory();
        break;
    case kQuitAlertTag:
        sendQuit();
        break;
    case kDissolveAlertTag:
        sendDissolve();
        break;
    default:
        break;
    }
}

// Deletes the messages in the local store only, with no server command. The outcome arrives in
// handleIMDBResult under kClearMethod.
void ZQCGroupDetailSettingsViewController::clearHistory() {
    if (groupId_.empty())
        return;
    ZQCIMService::sharedInstance()->delAllMsgInGroup(groupId_, std::weak_ptr<ZQCIMServiceDelegate>(self()),
                                                     settingsStep(kClearMethod));
}

// Quitting is sent as removing one member, the user's own id, from the group. Without a known
// account id there is nobody to name, so nothing is sent.
void ZQCGroupDetailSettingsViewController::sendQuit() {
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (groupId_.empty() || !uid || uid->empty() || !ZQCGroupSafeValues::fitsInt32(groupId_))
        return;
    ZQCProgressHUD::showWithMaskType(kSettingsLoadMask);
    auto input = base::Dictionary::create({{"groupId", groupId_}, {"userIds", *uid}});
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kQuitCommand, 0, base::Value(input),
                                                         std::weak_ptr<ZQCGroupDetailSettingsViewController>(self())))
        ZQCProgressHUD::showErrorWithStatus(kServerErrorText);
}

void ZQCGroupDetailSettingsViewController::sendDissolve() {
    // The role is checked again here, so a member's page cannot send the dissolve command whatever
    // path leads to this method.
    if (groupId_.empty() || !isManager_ || !ZQCGroupSafeValues::fitsInt32(groupId_))
        return;
    ZQCProgressHUD::showWithMaskType(kSettingsLoadMask);
    auto input = base::Dictionary::create({{"groupId", groupId_}});
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kDissolveCommand, 0, base::Value(input),
                                                         std::weak_ptr<ZQCGroupDetailSettingsViewController>(self())))
        ZQCProgressHUD::showErrorWithStatus(kServerErrorText);
}

// Receives the answers to the commands this page sends. The progress display goes first, so that a
// message shown further down is not dismissed again.
void ZQCGroupDetailSettingsViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    ZQCProgressHUD::dismiss();
    if (!message)
        return;
    // Reminder answers leave before the general error branch, because a failed reminder change
    // must also move the switch back.
    if (message->messageType == kReminderCommand) {
        handleReminderAnswer(message);
        return;
    }
    if (message->error) {
        const std::string text = settingsErrorText(message);
        ZQCProgressHUD::showErrorWithStatus(text.empty() ? kServerErrorText : text);
        return;
    }
    auto& center = base::NotificationCenter::defaultCenter();
    switch (message->messageType) {
    case kUpdateCommand:
        // The group's detail page observes this name and loads its data again, which brings it the
        // new flag.
        center.post(kDetailUpdatedNotification);
        break;
    case kReportCommand:
        ZQCProgressHUD::showSuccessWithStatus("举报成功");
        break;
    case kQuitCommand:
        quitSucceeded();
        break;
    case kDissolveCommand:
        // The server has dissolved the group, but the local data is still there. Its deletion is
        // started here, and the success message and leaving wait for the result in
        // handleIMDBResult.
        ZQCIMForumGroupModel::create()->setFrsGroupListRefreshWithForumId(forumId_);
        ZQCIMService::sharedInstance()->delAllGroupInfo(groupId_, std::weak_ptr<ZQCIMServiceDelegate>(self()),
                                                        settingsStep(kDissolveMethod));
        break;
    default:
        break;
    }
}

// Makes the stored reminder state follow the server. On success it is read from the request that
// was answered and not from the switch, which the user may have moved again meanwhile.
void ZQCGroupDetailSettingsViewController::handleReminderAnswer(const std::shared_ptr<ZQCMessageData>& message) {
    auto& messages = *ZQCNewMessageManager::getInstance();
    if (message->error) {
        // The switch shows what is stored, whichever change failed.
        reminderSwitch_->setOn(messages.isGroupReminderOpen(groupId_), true);
        const std::string text = settingsErrorText(message);
        ZQCProgressHUD::showErrorWithStatus(text.empty() ? kServerErrorText : text);
        return;
    }
    // The request names the state the server now has.
    const auto* request = message->reqParm.dictionaryView();
    // A request with isAdd "1" gives off. One with "0", or one without the field, gives on.
    const bool on = !(request && request->lookup("isAdd").stringOr("0") == "1");
    // The new state is stored before the notifications go out, so observers that look it up find
    // the new value.
    messages.setGroupId(groupId_, on);
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(ZQCNewMessageManager::kGroupChatUnReadChangedNotification);
    center.post(kChatSwitchChangedNotification);
    if (!on)
        ZQCNewStatisticLogService::sharedInstance()->logStat("group_message_remind", 2);
}

// Finishes a quit the server accepted. The leave is recorded and the stored application removed
// before the notifications are posted, so observers already find the local state changed.
void ZQCGroupDetailSettingsViewController::quitSucceeded() {
    ZQCProgressHUD::showSuccessWithStatus("你已成功退出此群组");
    if (!groupId_.empty())
        ZQCGroupLeaveRecord::start(groupId_);
    ZQCIMSettings::sharedInstance()->removeApply(groupId_);
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(kGroupListChangedNotification);
    // The group id goes along as the notification's object, so an observer can tell which group
    // was left.
    center.post(kMemberShipChangedNotification, std::make_shared<std::string>(groupId_));
    std::weak_ptr<ZQCGroupDetailSettingsViewController> weak = self();
    base::RunLoop::main().performAfter(kSettingsLeaveDelay, [weak] {
        // This post stands outside the weak check on purpose of order: the detail page is told to
        // reload even if this page has gone within the second, while the pop needs the page alive
        // and still in a navigation controller.
        base::NotificationCenter::defaultCenter().post(kDetailUpdatedNotification);
        if (auto screen = weak.lock(); screen && screen->navigationController())
            screen->navigationController()->popViewController(true);
    });
}

// Takes the results of the two local deletions. The step name in userInfo selects the branch, and
// a result without a known name is ignored.
void ZQCGroupDetailSettingsViewController::handleIMDBResult(const base::Value& result,
                                                            const std::shared_ptr<base::Dictionary>& userInfo) {
    const std::string method = userInfo ? userInfo->lookup("method").stringOr("") : std::string();
    if (method == kClearMethod) {
        if (!messagesDeleted(result)) {
            ZQCProgressHUD::showErrorWithStatus("清空群聊消息失败");
            return;
        }
        ZQCProgressHUD::showSuccessWithStatus("群聊消息已清空");
        // The chat's message list is told to empty itself only if a chat record for this group can
        // be found.
        if (auto info = ZQCIMChatInfo::chatInfo(groupId_, ZQCIMChatInfo::kChatGroup))
            base::NotificationCenter::defaultCenter().post(ZQCIMChatModelManager::kClearAllNotification,
                                                           info->formatToDictionary());
        ZQCNewStatisticLogService::sharedInstance()->logStat("clear_group_msg_at_gsetting", 2);
    } else if (method == kDissolveMethod) {
        base::NotificationCenter::defaultCenter().post(kGroupListChangedNotification);
        ZQCProgressHUD::showSuccessWithStatus("群组已被解散");
        ZQCNewStatisticLogService::sharedInstance()->logStat("dismiss_group_success", 2);
        std::weak_ptr<ZQCGroupDetailSettingsViewController> weak = self();
        base::RunLoop::main().performAfter(kSettingsLeaveDelay, [weak] {
            if (auto screen = weak.lock())
                screen->leaveAfterDissolve();
        });
    }
}

// Leaves the page and takes the screens of the dissolved group off the stack with it. For a stack
// of list, chat, group page and this page, the stack becomes list and this page, and the pop then
// shows the list.
void ZQCGroupDetailSettingsViewController::leaveAfterDissolve() {
    auto navigation = navigationController();
    if (!navigation)
        return;
    auto stack = navigation->viewControllers();
    auto page = self();
    auto at = std::find(stack.begin(), stack.end(), std::static_pointer_cast<ui::ViewController>(page));
    // The page may have been taken off the stack during the delay; then there is nothing to leave.
    if (at == stack.end())
        return;
    // Below this page: every group page and chat screen goes, of any group.
    std::vector<std::shared_ptr<ui::ViewController>> kept;
    for (auto it = stack.begin(); it != at; ++it) {
        if (std::dynamic_pointer_cast<ZQCGroupDetailViewController>(*it) ||
            std::dynamic_pointer_cast<ZQCIMChatScreen>(*it))
            continue;
        kept.push_back(*it);
    }
    kept.push_back(page);
    // The shortened stack is set without animation while this page stays on top, so the user sees
    // a single slide back from the pop that follows.
    navigation->setViewControllers(kept, false);
    navigation->popViewController(true);
}
