/*
 * Carries out forum management commands on a thread or post: menus and confirmations collect the
 * choice, managerSetting_ sends the command, and onBackEvent turns its answer into a result code
 * for forumManagerReturn_. The target is kept in members when a menu is asked for, and the later
 * callbacks read it from there. setManagerWithManagerType has to come first, as commands do
 * nothing without managerSetting_, and setManagerDataForumID supplies the ids. Muting takes its
 * own way through userMuteModel_, whose check, add and delete answers all arrive in
 * onMuteAnswered.
 */
#include "app/postactions/ZQCForumManagerController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCUserMuteCheckIDL.h"
#include "app/messageconfig/ZQCManagerMessageDataConfig.h"
#include "app/services/ZQCForumManagerModel.h"
#include "app/services/ZQCUserMuteModel.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr const char* kManagerAppearAccessInternetNotification = "AppearAccessInternetInPBNotificatin";
constexpr const char* kManagerSheetTitleText = "吧务管理";
constexpr const char* kManagerCommandFailedText = "操作失败!";
constexpr double kManagerFailureToastDelay = 0.9;
constexpr double kMuteToastSeconds = 2;
constexpr const char* kGoodListNetworkErrorText = "你的网络有些问题，请重新再试试!";
// The good classes' request failed in the network layer.
constexpr int64_t kGoodListNetworkErrorCode = 1;
constexpr const char* kMuteAlertText = "24小时内禁止%s回复我的贴子，确定禁言？";
constexpr const char* kUnmuteAlertText = "确定要解除对“%s”的禁言？";

// An absent text and an empty one count alike, so callers may dereference once this returns true.
bool managerFilled(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// The result code and the word a failure toast names, by the command's event.
std::pair<int32_t, std::string> managerOutcomeOf(const std::string& event) {
    if (event == ZQCForumManagerSettings::kCommitTop)
        return {ZQCForumManagerController::kTopped, "置顶"};
    if (event == ZQCForumManagerSettings::kUnCommitTop)
        return {ZQCForumManagerController::kTopRemoved, "取消置顶"};
    if (event == ZQCForumManagerSettings::kCommitGood)
        return {ZQCForumManagerController::kGood, "加精"};
    if (event == ZQCForumManagerSettings::kUnCommitGood)
        return {ZQCForumManagerController::kGoodRemoved, "取消加精"};
    // Both deletions share one code; the receiver tells them apart by the thread type that report
    // passes along.
    if (event == ZQCForumManagerSettings::kDeleteThread || event == ZQCForumManagerSettings::kDeletePost)
        return {ZQCForumManagerController::kDeleted, "删除贴子"};
    if (event == ZQCForumManagerSettings::kCommitPrison)
        return {ZQCForumManagerController::kBanned, "封禁用户"};
    // An event not listed above still gives a whole sentence: \"操作\" with \"失败!\" reads \"操作失败!\".
    return {ZQCForumManagerController::kOther, "操作"};
}

// The server's message of a failed request, if it gave one.
std::string managerErrorMessage(const std::optional<base::Error>& error) {
    const base::Value message = error ? error->userInfoValue("errmsg") : base::Value();
    return message.stringOr();
}

std::string managerMuteText(const char* format, const std::optional<std::string>& name) {
    // A nameless author is "him".
    const std::string shown = managerFilled(name) ? *name : std::string("他");
    std::string text = format;
    // Puts the name in place of the first %s as plain text, so percent signs in a name do no harm:
    // without a name the unmute text becomes \"确定要解除对“他”的禁言？\". The format must contain %s;
    // otherwise find returns npos and replace throws.
    text.replace(text.find("%s"), 2, shown);
    return text;
}

} // namespace

// The models' callbacks need a weak handle to the controller, which exists only once a shared_ptr
// owns it, so they are set up after construction.
std::shared_ptr<ZQCForumManagerController> ZQCForumManagerController::create() {
    auto controller = std::shared_ptr<ZQCForumManagerController>(new ZQCForumManagerController());
    controller->setUpModels();
    return controller;
}

// The controller owns both models, so their callbacks hold it weakly; a strong capture would keep
// all three alive for good.
void ZQCForumManagerController::setUpModels() {
    std::weak_ptr<ZQCForumManagerController> weak = base::weakFrom(*this);
    forumManagerModel_ = std::make_shared<ZQCForumManagerModel>();
    forumManagerModel_->setCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->onGoodListAnswered();
    });
    userMuteModel_ = std::make_shared<ZQCUserMuteModel>();
    userMuteModel_->setCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->onMuteAnswered();
    });
}

ZQCForumManagerController::~ZQCForumManagerController() {
    // Its menus and confirmations leave with the page they act for: answered
    // after the page has gone, they would do nothing.
    for (ui::AlertViewBase* shown :
         {static_cast<ui::AlertViewBase*>(managerSheet_.get()), static_cast<ui::AlertViewBase*>(deleteAlert_.get()),
          static_cast<ui::AlertViewBase*>(muteAlert_.get())}) {
        // Closed as if cancelled and without animation, so no button's action is taken.
        if (shown)
            shown->dismissWithClickedButtonIndex(shown->cancelButtonIndex(), false);
    }
    // The root view keeps this sheet alive and the controller holds it only weakly, so it has to
    // be taken off the screen explicitly.
    if (auto sheet = goodSheet_.lock())
        sheet->removeSelfView();
    // From here on, neither the settings nor a request still under way should report to the
    // controller.
    if (managerSetting_)
        managerSetting_->setDelegate({});
    if (forumManagerModel_)
        forumManagerModel_->cancel();
    if (userMuteModel_)
        userMuteModel_->cancel();
}

void ZQCForumManagerController::setNavigationController(std::weak_ptr<ui::NavigationController> navigationController) {
    navigationController_ = std::move(navigationController);
}

// Each call updates the type, but only the first one makes the settings object and takes the
// starter and the forum name. A later forum name comes in through setManagerDataForumID.
void ZQCForumManagerController::setManagerWithManagerType(int64_t managerType, const std::optional<std::string>& userID,
                                                          const std::optional<std::string>& forumName) {
    managerType_ = managerType;
    if (managerSetting_)
        return;
    threadStarterID_ = userID;
    forumName_ = forumName;
    managerSetting_ = ZQCForumManagerSettings::create();
    managerSetting_->initManagerStatus(static_cast<int>(managerType), userID, forumName);
    managerSetting_->setDelegate(base::weakFrom(*this));
}

// Stores what the later commands send. The view is held weakly: once it has gone, a menu is still
// built but not shown.
void ZQCForumManagerController::setManagerDataForumID(const std::optional<std::string>& forumID,
                                                      std::weak_ptr<ui::View> actionSheetFatherView,
                                                      const std::optional<std::string>& threadID,
                                                      const std::optional<std::string>& forumName,
                                                      const std::optional<std::string>& zqs) {
    forumID_ = forumID;
    actionSheetFatherView_ = std::move(actionSheetFatherView);
    threadID_ = threadID;
    forumName_ = forumName;
    zqs_ = zqs;
}

// The last argument sets or clears: kSet puts the thread on top, an empty string takes it down.
// operatedID_ becomes the thread's own id, so the result is reported for the thread and not for a
// post picked earlier.
void ZQCForumManagerController::operateTop(bool cancel) {
    if (!managerSetting_)
        return;
    mamageThreadType_ = kThread;
    operatedID_ = threadID_;
    managerSetting_->commitTop(forumName_, threadID_, forumID_, zqs_,
                               cancel ? std::string() : std::string(ZQCForumManagerSettings::kSet));
}

// Sends the same command as doTouchs, but with no class and an empty string where that passes
// kSet.
void ZQCForumManagerController::cancleGood() {
    if (!managerSetting_)
        return;
    mamageThreadType_ = kThread;
    operatedID_ = threadID_;
    managerSetting_->commitGood(forumName_, threadID_, forumID_, zqs_, std::nullopt, std::string());
}

// Only starts the request; the sheet is built in onGoodListAnswered, and the command goes out when
// a class is picked in doTouchs.
void ZQCForumManagerController::showGoodListView(int64_t /*index*/) {
    forumManagerModel_->getGoodListWihtForumName(forumName_);
}

void ZQCForumManagerController::onGoodListAnswered() {
    if (const auto& error = forumManagerModel_->error()) {
        // Code 1 gets the fixed network text, as no server message can be expected for it; other
        // codes show what the server said.
        ZQCProgressHUD::showErrorWithStatus(error->code() == kGoodListNetworkErrorCode
                                                ? std::string(kGoodListNetworkErrorText)
                                                : managerErrorMessage(error));
        return;
    }
    auto window = ui::Window::keyWindow();
    const auto& root = window ? window->rootViewController() : nullptr;
    if (!root)
        return;
    auto classes = base::Array::create();
    for (const auto& goodClass : forumManagerModel_->goodList())
        classes->add(base::Value(goodClass));
    // Two answers in a row would otherwise leave two sheets on top of each other.
    if (auto shown = goodSheet_.lock())
        shown->removeSelfView();
    auto sheet = ZQCForumManagerView::create(ui::Screen::main().bounds());
    sheet->setManagerType(ZQCForumManagerView::kGoodType);
    sheet->setGoodList(std::move(classes));
    sheet->setDeletate(std::static_pointer_cast<MZQCForumManagerViewDelegate>(base::sharedFrom(*this)));
    sheet->setFatherSelectRow(-1);
    sheet->setSubViewHeiht(sheet->calculateViewHeightWithViewType(ZQCForumManagerView::kGoodType));
    sheet->initSubViewsWithViewType(ZQCForumManagerView::kGoodType);
    root->view()->addSubview(sheet);
    // addSubview keeps the sheet alive; this handle only lets the controller find and remove it.
    goodSheet_ = sheet;
}

// The picked class's id goes out with kSet. Without a class or settings nothing is sent and no
// result is reported.
void ZQCForumManagerController::doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) {
    if (!goodClass || !managerSetting_)
        return;
    mamageThreadType_ = kThread;
    operatedID_ = threadID_;
    managerSetting_->commitGood(forumName_, threadID_, forumID_, zqs_, goodClass->classId,
                                std::string(ZQCForumManagerSettings::kSet));
}

void ZQCForumManagerController::managerButtonClickWihtOperatedId(const std::optional<std::string>& operatedID,
                                                                 int64_t isFloor,
                                                                 const std::optional<std::string>& deleteUserName,
                                                                 int64_t managerThreadType, ui::Point deleteRow) {
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        base::NotificationCenter::defaultCenter().post(kManagerAppearAccessInternetNotification);
        return;
    }
    // Kept before the branch, because the direct confirmation and the menu both lead to callbacks
    // that read the target from the members.
    keepTarget(operatedID, isFloor, managerThreadType, deleteRow);
    // Types other than 1 and 2 have no menu here and go straight to the delete confirmation.
    if (managerType_ != 1 && managerType_ != 2) {
        showDeleteConfirmation();
        return;
    }
    operateUserName_ = deleteUserName;
    // Numbered as the menu has always been: delete, ban, then cancel.
    std::vector<base::Value> titles{base::Value("删贴")};
    // Ban needs a name. With one the buttons are 0 delete, 1 ban, 2 cancel; without one they are 0
    // delete, 1 cancel.
    if (managerFilled(deleteUserName))
        titles.emplace_back("封禁");
    titles.emplace_back("取消");
    managerSheet_ = MXPActionSheet::create(kManagerSheetTitleText, base::sharedFrom(*this), "", "", titles);
    managerSheet_->setCancelButtonIndex(static_cast<long>(titles.size()) - 1);
    // Index 1 is ban in one menu and cancel in the other, so the tag records which buttons this
    // menu was built with.
    managerSheet_->setTag(managerFilled(deleteUserName) ? kSheetHasBan : 0);
    if (auto view = actionSheetFatherView_.lock())
        ZQCSafe::safeShowInView(*managerSheet_, view);
}

// Overwrites the previous target. The confirmation, the ban page and report all read these members
// later.
void ZQCForumManagerController::keepTarget(const std::optional<std::string>& operatedID, int64_t isFloor,
                                           int64_t managerThreadType, ui::Point deleteRow) {
    deleteRowInfo_ = deleteRow;
    mamageThreadType_ = static_cast<int32_t>(managerThreadType);
    operatedID_ = operatedID;
    postFloorType_ = isFloor;
}

void ZQCForumManagerController::managerButtonClickWihtOperatedId(const std::optional<std::string>& operatedID,
                                                                 int64_t isFloor,
                                                                 const std::optional<std::string>& deleteUserName,
                                                                 int64_t managerThreadType, ui::Point deleteRow,
                                                                 const std::optional<std::string>& toMuteUserId) {
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        base::NotificationCenter::defaultCenter().post(kManagerAppearAccessInternetNotification);
        return;
    }
    if (!managerFilled(toMuteUserId))
        return;
    const auto self = ZQCAccountSettings::sharedSettings()->getUserUID();
    // A visitor mutes nobody; a check under way answers the menu already.
    if (!managerFilled(self) || userMuteModel_->isLoading())
        return;
    // Stored after the guards, so a tap during a running check does not change whom that check is
    // about.
    toMuteUserId_ = toMuteUserId;
    keepTarget(operatedID, isFloor, managerThreadType, deleteRow);
    // Held until the check answers; showMenuWithMute then uses it for the ban button and the alert
    // text.
    deleteUserName_ = deleteUserName;
    // The menu offers mute or unmute as the server knows it now.
    ZQCProgressHUD::show();
    userMuteModel_->userMuteCheck(self, toMuteUserId, true);
}

// Runs once the check has set isMute_. With a ban button the order is 0 delete, 1 ban, 2 mute or
// unmute, 3 cancel; without it, 0 delete, 1 mute or unmute, 2 cancel.
// actionSheetDidDismissWithButtonIndex relies on this order, so the two must change together.
void ZQCForumManagerController::showMenuWithMute() {
    const bool manager = managerType_ == 1 || managerType_ == 2;
    const bool hasBan = manager && managerFilled(deleteUserName_);
    // openBanPage reads this name, and only managers are offered the ban.
    if (manager)
        operateUserName_ = deleteUserName_;
    std::vector<base::Value> titles{base::Value(manager ? "删贴" : "删除")};
    if (hasBan)
        titles.emplace_back("封禁");
    titles.emplace_back(isMute_ ? "解除禁言" : "禁言");
    titles.emplace_back("取消");
    managerSheet_ =
        MXPActionSheet::create(manager ? kManagerSheetTitleText : "", base::sharedFrom(*this), "", "", titles);
    managerSheet_->setCancelButtonIndex(static_cast<long>(titles.size()) - 1);
    // The two flags share one tag and are tested bit by bit, so their values must not overlap.
    managerSheet_->setTag(kSheetHasMute | (hasBan ? kSheetHasBan : 0));
    if (auto view = actionSheetFatherView_.lock())
        ZQCSafe::safeShowInView(*managerSheet_, view);
}

void ZQCForumManagerController::showMuteConfirmation() {
    muteAlert_ = MXPAlertView::create("", managerMuteText(isMute_ ? kUnmuteAlertText : kMuteAlertText, deleteUserName_),
                                      base::sharedFrom(*this), "取消", {base::Value("确定")});
    // The tag fixes which action the user was asked about, so the answer follows the text shown
    // even if isMute_ changes meanwhile.
    muteAlert_->setTag(isMute_ ? kUnmuteAlertTag : kMuteAlertTag);
    muteAlert_->show();
}

void ZQCForumManagerController::onMuteAnswered() {
    // Takes down the indicator put up for the check, the add or the delete, before the outcome is
    // looked at, so a failure does not leave it standing.
    ZQCProgressHUD::dismiss();
    const auto& model = *userMuteModel_;
    if (!model.isNetworkRequestSuccessful()) {
        const std::string message = managerErrorMessage(model.error());
        // A failure without a server message ends silently.
        if (!message.empty())
            ZQCProgressHUD::showErrorWithStatus(message, kMuteToastSeconds);
        return;
    }
    switch (model.userMuteModelEnum()) {
    case ZQCUserMuteModel::kCheck: {
        const auto& answer = model.userMuteCheckIDL();
        // Anything but \"1\", a missing answer included, counts as not muted, so the menu then
        // offers \"禁言\".
        isMute_ = answer && answer->isMute == "1";
        showMenuWithMute();
        break;
    }
    case ZQCUserMuteModel::kAdd:
        // Shown on a later turn of the main queue, once this callback and its dismiss are over.
        base::DispatchQueue::main()->async(
            [] { ZQCProgressHUD::showSuccessWithStatus("禁言成功", kMuteToastSeconds); });
        break;
    case ZQCUserMuteModel::kDelete:
        base::DispatchQueue::main()->async(
            [] { ZQCProgressHUD::showSuccessWithStatus("解除禁言成功", kMuteToastSeconds); });
        break;
    default:
        break;
    }
}

// The question speaks of the thread for kThread and of a reply for every other type. The command
// itself is sent from alertViewClickedButtonAtIndex.
void ZQCForumManagerController::showDeleteConfirmation() {
    deleteAlert_ =
        MXPAlertView::create("提示", mamageThreadType_ == kThread ? "你是否确定删除此贴？" : "你是否确定删除此回复？",
                             base::sharedFrom(*this), "取消", {base::Value("确定")});
    deleteAlert_->setTag(kDeleteAlertTag);
    deleteAlert_->show();
}

void ZQCForumManagerController::openBanPage() {
    // All five values are dereferenced below, so a single missing or empty one means the page is
    // not opened.
    if (!managerFilled(operateUserName_) || !managerFilled(forumName_) || !managerFilled(forumID_) ||
        !managerFilled(threadID_) || !managerFilled(operatedID_))
        return;
    auto info = base::Dictionary::create({{"userId", *operateUserName_},
                                          {"forumName", *forumName_},
                                          {"forumId", *forumID_},
                                          {"tId", *threadID_},
                                          {"pId", *operatedID_}});
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCManagerMessageDataConfig::kOpenCommand,
        base::Value(ZQCManagerMessageDataConfig::buildWithNavigationController(navigationController_.lock(), info,
                                                                               managerType_))));
}

void ZQCForumManagerController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // Only the menu currently held is acted on; a sheet it has replaced is ignored.
    if (&sheet != managerSheet_.get())
        return;
    // Everything needed is read before the reset below, which may release the last owner of
    // `sheet`.
    const bool hasBan = (sheet.tag() & kSheetHasBan) != 0;
    const bool hasMute = (sheet.tag() & kSheetHasMute) != 0;
    const bool cancelled = buttonIndex == sheet.cancelButtonIndex();
    managerSheet_.reset();
    if (cancelled)
        return;
    // Cancel has already returned, so index 1 without a ban button can only be mute. With tag
    // kSheetHasBan | kSheetHasMute, index 1 opens the ban page and index 2 asks about muting; with
    // kSheetHasMute alone, index 1 asks about muting.
    if (buttonIndex == 0)
        showDeleteConfirmation();
    else if (buttonIndex == 1 && hasBan)
        openBanPage();
    else if (hasMute && buttonIndex == (hasBan ? 2 : 1))
        showMuteConfirmation();
}

void ZQCForumManagerController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (&alert == muteAlert_.get()) {
        // Read before the reset, which may destroy the alert.
        const long tag = alert.tag();
        muteAlert_.reset();
        // Button 1 is \"确定\"; any other answer leaves the mute state alone.
        if (buttonIndex != 1)
            return;
        // Stays up until onMuteAnswered takes it down.
        ZQCProgressHUD::show();
        if (tag == kMuteAlertTag)
            userMuteModel_->userMuteAdd(toMuteUserId_);
        else
            userMuteModel_->userMuteDel(toMuteUserId_);
        return;
    }
    if (&alert != deleteAlert_.get())
        return;
    deleteAlert_.reset();
    if (buttonIndex != 1 || !managerSetting_)
        return;
    // Tells the owner that the deletion was confirmed, before the command is sent; whether it
    // succeeded comes later through report.
    if (okClickReturn_)
        okClickReturn_();
    // A thread is deleted by threadID_, a floor or reply by operatedID_ within that thread. Any
    // other type sends nothing.
    if (mamageThreadType_ == kThread)
        managerSetting_->deleteThread(forumID_, forumName_, threadID_, zqs_);
    else if (mamageThreadType_ == kFloor || mamageThreadType_ == kReply)
        managerSetting_->deletePost(forumID_, forumName_, threadID_, operatedID_, zqs_, 1,
                                    static_cast<int>(postFloorType_), managerType_ == 0 ? 1 : -1);
}

// Passes on the target as the members hold it now. The top and good commands do not set
// deleteRowInfo_, so the row has meaning only for actions started from a menu.
void ZQCForumManagerController::report(int32_t result) {
    if (forumManagerReturn_)
        forumManagerReturn_(result, mamageThreadType_, deleteRowInfo_, operatedID_);
}

void ZQCForumManagerController::onBackEvent(const base::Notification& event) {
    const auto [code, word] = managerOutcomeOf(event.name());
    const auto& answer = event.userInfo();
    // Success needs both an answer and error code 0. A refused kCommitGood gives \"加精失败!\", while
    // no answer at all gives the general \"操作失败!\".
    if (answer && NSStringUtils::getIntValue(answer->get("error_code")) == 0) {
        report(code);
        return;
    }
    // A refusal (the server decides every right) or no answer.
    base::DispatchQueue::main()->after(kManagerFailureToastDelay,
                                       [text = answer ? word + "失败!" : std::string(kManagerCommandFailedText)] {
                                           ZQCProgressHUD::showErrorWithStatus(text);
                                       });
    // Not held back with the toast: the owner learns of the failure at once, the user 0.9 s later.
    report(kFailed);
}
