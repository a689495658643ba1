#include "app/postactions/ZQCForumManagerController.h"

#include "app/messageconfig/ZQCManagerMessageDataConfig.h"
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

namespace {

constexpr const char* kManagerAppearAccessInternetNotification = "AppearAccessInternetInPBNotificatin";
constexpr const char* kManagerSheetTitleText = "吧务管理";
constexpr const char* kManagerCommandFailedText = "操作失败!";
constexpr double kManagerFailureToastDelay = 0.9;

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
    if (event == ZQCForumManagerSettings::kDeleteThread || event == ZQCForumManagerSettings::kDeletePost)
        return {ZQCForumManagerController::kDeleted, "删除贴子"};
    if (event == ZQCForumManagerSettings::kCommitPrison)
        return {ZQCForumManagerController::kBanned, "封禁用户"};
    return {ZQCForumManagerController::kOther, "操作"};
}

} // namespace

std::shared_ptr<ZQCForumManagerController> ZQCForumManagerController::create() {
    return std::shared_ptr<ZQCForumManagerController>(new ZQCForumManagerController());
}

ZQCForumManagerController::~ZQCForumManagerController() {
    if (managerSetting_)
        managerSetting_->setDelegate({});
}

void ZQCForumManagerController::setNavigationController(std::weak_ptr<ui::NavigationController> navigationController) {
    navigationController_ = std::move(navigationController);
}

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

void ZQCForumManagerController::operateTop(bool cancel) {
    if (!managerSetting_)
        return;
    mamageThreadType_ = kThread;
    operatedID_ = threadID_;
    managerSetting_->commitTop(forumName_, threadID_, forumID_, zqs_,
                               cancel ? std::string() : std::string(ZQCForumManagerSettings::kSet));
}

void ZQCForumManagerController::cancleGood() {
    if (!managerSetting_)
        return;
    mamageThreadType_ = kThread;
    operatedID_ = threadID_;
    managerSetting_->commitGood(forumName_, threadID_, forumID_, zqs_, std::nullopt, std::string());
}

void ZQCForumManagerController::showGoodListView(int64_t /*index*/) {
    // The forum's good classes come with their own request, which this
    // client does not make yet: a manager marks threads good on the forum page.
}

void ZQCForumManagerController::managerButtonClickWihtOperatedId(const std::optional<std::string>& operatedID,
                                                                 int64_t isFloor,
                                                                 const std::optional<std::string>& deleteUserName,
                                                                 int64_t managerThreadType, ui::Point deleteRow) {
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        base::NotificationCenter::defaultCenter().post(kManagerAppearAccessInternetNotification);
        return;
    }
    deleteRowInfo_ = deleteRow;
    mamageThreadType_ = static_cast<int32_t>(managerThreadType);
    operatedID_ = operatedID;
    postFloorType_ = isFloor;
    if (managerType_ != 1 && managerType_ != 2) {
        showDeleteConfirmation();
        return;
    }
    operateUserName_ = deleteUserName;
    // Numbered as the menu has always been: delete, ban, then cancel.
    std::vector<base::Value> titles{base::Value("删贴")};
    if (managerFilled(deleteUserName))
        titles.emplace_back("封禁");
    titles.emplace_back("取消");
    managerSheet_ = MXPActionSheet::create(kManagerSheetTitleText, base::sharedFrom(*this), "", "", titles);
    managerSheet_->setCancelButtonIndex(static_cast<long>(titles.size()) - 1);
    managerSheet_->setTag(managerFilled(deleteUserName) ? 1 : 0);
    if (auto view = actionSheetFatherView_.lock())
        ZQCSafe::safeShowInView(*managerSheet_, view);
}

void ZQCForumManagerController::managerButtonClickWihtOperatedId(const std::optional<std::string>& operatedID,
                                                                 int64_t isFloor,
                                                                 const std::optional<std::string>& deleteUserName,
                                                                 int64_t managerThreadType, ui::Point deleteRow,
                                                                 const std::optional<std::string>& toMuteUserId) {
    // Muting needs the user mute requests, which this client does not make
    // yet: the menu offers what the manager commands can do.
    toMuteUserId_ = toMuteUserId;
    managerButtonClickWihtOperatedId(operatedID, isFloor, deleteUserName, managerThreadType, deleteRow);
}

void ZQCForumManagerController::showDeleteConfirmation() {
    deleteAlert_ =
        MXPAlertView::create("提示", mamageThreadType_ == kThread ? "你是否确定删除此贴？" : "你是否确定删除此回复？",
                             base::sharedFrom(*this), "取消", {base::Value("确定")});
    deleteAlert_->setTag(4);
    deleteAlert_->show();
}

void ZQCForumManagerController::openBanPage() {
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
    if (&sheet != managerSheet_.get())
        return;
    const bool hasBan = sheet.tag() == 1;
    const bool cancelled = buttonIndex == sheet.cancelButtonIndex();
    managerSheet_.reset();
    if (cancelled)
        return;
    if (buttonIndex == 0)
        showDeleteConfirmation();
    else if (buttonIndex == 1 && hasBan)
        openBanPage();
}

void ZQCForumManagerController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (&alert != deleteAlert_.get())
        return;
    deleteAlert_.reset();
    if (buttonIndex != 1 || !managerSetting_)
        return;
    if (okClickReturn_)
        okClickReturn_();
    if (mamageThreadType_ == kThread)
        managerSetting_->deleteThread(forumID_, forumName_, threadID_, zqs_);
    else if (mamageThreadType_ == kFloor || mamageThreadType_ == kReply)
        managerSetting_->deletePost(forumID_, forumName_, threadID_, operatedID_, zqs_, 1,
                                    static_cast<int>(postFloorType_), managerType_ == 0 ? 1 : -1);
}

void ZQCForumManagerController::report(int32_t result) {
    if (forumManagerReturn_)
        forumManagerReturn_(result, mamageThreadType_, deleteRowInfo_, operatedID_);
}

void ZQCForumManagerController::onBackEvent(const base::Notification& event) {
    const auto [code, word] = managerOutcomeOf(event.name());
    const auto& answer = event.userInfo();
    if (answer && NSStringUtils::getIntValue(answer->get("error_code")) == 0) {
        report(code);
        return;
    }
    // A refusal (the server decides every right) or no answer.
    base::DispatchQueue::main()->after(kManagerFailureToastDelay,
                                       [text = answer ? word + "失败!" : std::string(kManagerCommandFailedText)] {
                                           ZQCProgressHUD::showErrorWithStatus(text);
                                       });
    report(kFailed);
}
