#include "app/postactions/ZQCForumManagerController.h"

std::shared_ptr<ZQCForumManagerController> ZQCForumManagerController::create() {
    return std::shared_ptr<ZQCForumManagerController>(new ZQCForumManagerController());
}

ZQCForumManagerController::~ZQCForumManagerController() = default;

void ZQCForumManagerController::setNavigationController(std::weak_ptr<ui::NavigationController> navigationController) {
    navigationController_ = std::move(navigationController);
}

void ZQCForumManagerController::setManagerWithManagerType(int64_t managerType, const std::optional<std::string>& userID,
                                                          const std::optional<std::string>& forumName) {
    managerType_ = managerType;
    if (managerSettingsMade_)
        return;
    managerSettingsMade_ = true;
    threadStarterID_ = userID;
    forumName_ = forumName;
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

void ZQCForumManagerController::operateTop(bool /*cancel*/) {
}
void ZQCForumManagerController::cancleGood() {
}
void ZQCForumManagerController::showGoodListView(int64_t /*index*/) {
}

void ZQCForumManagerController::managerButtonClickWihtOperatedId(const std::optional<std::string>& operatedID,
                                                                 int64_t isFloor,
                                                                 const std::optional<std::string>& deleteUserName,
                                                                 int64_t managerThreadType, ui::Point deleteRow) {
    managerButtonClickWihtOperatedId(operatedID, isFloor, deleteUserName, managerThreadType, deleteRow, std::nullopt);
}

void ZQCForumManagerController::managerButtonClickWihtOperatedId(const std::optional<std::string>& /*operatedID*/,
                                                                 int64_t /*isFloor*/,
                                                                 const std::optional<std::string>& /*deleteUserName*/,
                                                                 int64_t /*managerThreadType*/, ui::Point /*deleteRow*/,
                                                                 const std::optional<std::string>& /*toMuteUserId*/) {
}
