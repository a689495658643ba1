#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPConfig;
class ZQCFavorController;
class ZQCFavorItem;
class ZQCFloorListItem;
class ZQCForumManagerController;
class ZQCPBModel;
class ZQCPBMoreController;
class ZQCPBNromalController;
class ZQCPbReplyView;
class ZQCPullingRefreshTableView;

namespace base {
class Notification;
class ObserverToken;
} // namespace base

namespace ui {
class Button;
class View;
} // namespace ui

// The thread page screen, as far as its model, its rows, the floor page,
// the manager actions and the notification handlers need it: it owns the
// thread page model and the floor table, the moderation controller, the like
// panel and the reply box, and answers the calls its cells make. It hears the
// application's notifications from creation to release (likes, login, the
// verification-code screen, the news strip, stored-thread view modes) and,
// while shown, the no-network notice of its manager actions. Main thread.
class ZQCPBViewController : public ZQCSlideBackViewController {
public:
    // The screen answers it with its no-network tip while shown.
    static constexpr const char* kAppearAccessInternetNotification = "AppearAccessInternetInPBNotificatin";
    static constexpr const char* kUpdateMarksNotification = "UpdateMarksNotification";
    static constexpr const char* kFavorPostNotification = "ZQCFavorPostNotification";
    static constexpr const char* kFavorRequestFailedNotification = "ZQCFavorRequestFailedNotification";
    static constexpr const char* kOldVCodeIsPresentNotification = "ZQCOldVCodeIsPresentNotification";
    static constexpr const char* kVisitorModeChangedNotification = "kVisitorModeChangedNotification";
    static constexpr const char* kNewsInfoDidSelectNotification = "kPBNewsInfoDidSelect";
    static constexpr const char* kNewsInfoItemKey = "kPBNewsInfoItemKey";
    // The settings namespace of the view mode of each stored thread per user.
    static constexpr const char* kConfigForViewModeNameSpace = "kConfigForViewModeNameSpace";

    static std::shared_ptr<ZQCPBViewController> create();
    ~ZQCPBViewController() override;

    // The model and what the screen shows of it.
    const std::shared_ptr<ZQCPBModel>& pbModel() const { return pbModel_; }
    int64_t pbViewMode() const { return pbViewMode_; }
    void setPbViewMode(int64_t mode) { pbViewMode_ = mode; }
    bool isFrsGoin() const { return isFrsGoin_; }
    void setIsFrsGoin(bool fromForum) { isFrsGoin_ = fromForum; }
    // Lays the list out again from the model (which may be nothing: a paging
    // operation had nothing to load).
    void pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus);

    // Members of the screen.
    const std::shared_ptr<ZQCForumManagerController>& forumManagerController() const { return forumManagerController_; }
    const std::shared_ptr<ZQCFavorController>& favorcontroller() const { return favorcontroller_; }
    void setFavorcontroller(std::shared_ptr<ZQCFavorController> controller) {
        favorcontroller_ = std::move(controller);
    }
    const std::shared_ptr<ZQCPbReplyView>& replayView() const { return replayView_; }
    void setReplayView(std::shared_ptr<ZQCPbReplyView> view) { replayView_ = std::move(view); }
    const std::shared_ptr<ZQCPullingRefreshTableView>& pbTableView() const { return pbTableView_; }
    MXPConfig& configForViewMode() const { return *configForViewMode_; }
    const std::shared_ptr<ZQCPBNromalController>& pbNormalController() const { return pbNormalController_; }
    void setPbNormalController(std::shared_ptr<ZQCPBNromalController> controller) {
        pbNormalController_ = std::move(controller);
    }
    const std::shared_ptr<ZQCPBMoreController>& pbMoreController() const { return pbMoreController_; }
    void setPbMoreController(std::shared_ptr<ZQCPBMoreController> controller) {
        pbMoreController_ = std::move(controller);
    }
    // A store request is running.
    bool starring() const { return starring_; }
    void setStarring(bool starring) { starring_ = starring; }

    // Screen operations its parts call.
    void setButtonAtNavigationBar(bool show);
    // Redraws the thread's title area from the model.
    void setPBThemeView(const std::shared_ptr<ZQCPBModel>& model);
    void layoutNavigationBar();
    void returnLastView();
    // In visitor mode (the tab bar then leads to registration).
    bool checkVisitorModeStatus() const;
    // "picId", "picIndex", "imageUrlArray".
    void displayImageWithInfo(const std::shared_ptr<base::Dictionary>& info, bool interior,
                              const std::shared_ptr<ui::View>& animationView);
    void clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& element);
    void clickXiaoYingVideo(const std::string& link);
    void clickXiaoYingTail(const std::string& link);
    void clickBgBubbleWithPostId(const std::string& postID);
    // Marks the matching floor and its replies for a new layout and reloads.
    void reloadRow(const std::shared_ptr<base::Object>& item, int64_t index);
    void setPopToBack(bool popToBack) { popToBack_ = popToBack; }
    bool popToBack() const { return popToBack_; }
    void setTheFloorStarred(const std::string& postID);
    void setTheFloorUnstarred(const std::string& postID);
    void starTheFloor(const std::string& postID);
    void unstarTheFloor(const std::string& postID);
    void showTheUnStarredFloor(const std::shared_ptr<base::Object>& floor, bool animated);
    void dismissOnScreenFavoriteAndCommentBtn(bool animated);
    void setFavoriteAndCommentBtnIsOpen(bool open) { favoriteAndCommentBtnIsOpen_ = open; }
    bool favoriteAndCommentBtnIsOpen() const { return favoriteAndCommentBtnIsOpen_; }
    void gotoFrsView();
    // The load-earlier row.
    void loadToTop();
    void loadPre();
    // The user left a floor page after replying or deleting.
    void returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& floor,
                                              const std::optional<std::string>& postID);

    // Manager actions.
    void topButtonClick();
    void liveButtonClick();
    void goodButtonClick();
    void setForumManager();
    void managerButtonClick(const std::shared_ptr<ui::Button>& sender, const std::optional<std::string>& floorID,
                            int64_t floorIndex);
    void setupFavorController();

    // Notification handlers.
    void updateConfigForMarks(const base::Notification& notification);
    void onFavorPostNotification(const base::Notification& notification);
    void onFavorRequestFailedNotification(const base::Notification& notification);
    void updateDataWithFavorItem(const std::shared_ptr<ZQCFavorItem>& favor);
    void onOldVCodeIsPresent();
    void onVisitorModeChanged();
    void didSelectPBNewsInfo(const base::Notification& notification);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    ZQCPBViewController();

private:
    void setUp();

    std::shared_ptr<ZQCPBModel> pbModel_;
    int64_t pbViewMode_ = 1;
    bool isFrsGoin_ = false;
    std::shared_ptr<ZQCForumManagerController> forumManagerController_;
    std::shared_ptr<ZQCFavorController> favorcontroller_;
    std::shared_ptr<ZQCPbReplyView> replayView_;
    std::shared_ptr<ZQCPullingRefreshTableView> pbTableView_;
    std::unique_ptr<MXPConfig> configForViewMode_;
    std::shared_ptr<ZQCPBNromalController> pbNormalController_;
    std::shared_ptr<ZQCPBMoreController> pbMoreController_;
    bool starring_ = false;
    bool popToBack_ = false;
    bool favoriteAndCommentBtnIsOpen_ = false;
    bool navigationButtonsShown_ = true;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
    std::shared_ptr<base::ObserverToken> accessInternetObserver_;
};
