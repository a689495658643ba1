#pragma once

#include "app/share/ShareContent.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/sharescreens/FMShareUIComponent.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/text/TextFieldDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCFavoriateModel;
class ZQCMoreOptionsView;
class ZQCPBViewController;

namespace base {
class Notification;
class ObserverToken;
} // namespace base

namespace ui {
class Button;
class Label;
class TextField;
class View;
} // namespace ui

// The thread page's more menu: a panel that drops in under the navigation
// bar with store (收藏), share (分享), jump to a page (跳页), report (举报) and
// reverse order (倒序查看). It also carries the store requests that put the
// thread's reading mark on one floor, and the page-number bar that rides on
// the keyboard. One belongs to one thread page, which it holds weakly: an
// answer that arrives after the page left goes nowhere. Main thread.
class ZQCPBMoreController : public base::SharedRoot, public ui::TextFieldDelegate, public FMShareUIComponentDelegate {
public:
    static constexpr const char* kAppearAccessInternetNotification = "AppearAccessInternetInPBNotificatin";
    static constexpr const char* kUpdateMarksNotification = "UpdateMarksNotification";
    static constexpr const char* kShouldCleanPBCacheNotification = "kZQCShouldCleanPBCacheNotification";
    static constexpr const char* kPageError = "页码错误请重新输入";
    static constexpr const char* kOperationFailed = "操作失败";
    static constexpr const char* kOperationSucceeded = "操作成功";
    static constexpr double kPanelHeight = 168;
    // How far the panel moves up to leave.
    static constexpr double kPanelLift = 212;
    static constexpr double kKeyboardBarHeight = 45;
    // Seconds from a store answer to dropping the kept thread pages.
    static constexpr double kCleanCacheDelay = 1;

    static std::shared_ptr<ZQCPBMoreController> create(std::weak_ptr<ZQCPBViewController> pbViewController);
    ~ZQCPBMoreController() override;

    const std::shared_ptr<ui::View>& pbMoreView() const { return pbMoreView_; }
    std::shared_ptr<ZQCPBViewController> pbViewController() const { return pbViewController_.lock(); }
    void setPbViewController(std::weak_ptr<ZQCPBViewController> screen) { pbViewController_ = std::move(screen); }
    int64_t totalPage() const { return totalPage_; }
    void setTotalPage(int64_t pages) { totalPage_ = pages; }
    int64_t currentPage() const { return currentPage_; }
    void setCurrentPage(int64_t page) { currentPage_ = page; }
    bool isDescendScan() const { return isDescendScan_; }
    void setIsDescendScan(bool descend) { isDescendScan_ = descend; }
    bool isFavoriated() const { return isFavoriated_; }
    void setIsFavoriated(bool favoriated) { isFavoriated_ = favoriated; }
    const std::shared_ptr<ZQCFavoriateModel>& favoriateModel() const { return favoriateModel_; }
    const std::shared_ptr<ui::View>& pbKeyboardView() const { return pbKeyboardView_; }
    const std::shared_ptr<ui::TextField>& pageTextField() const { return pageTextField_; }
    const std::shared_ptr<ui::Label>& pageNumLable() const { return pageNumLable_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    // Made on first use.
    const std::shared_ptr<ZQCMoreOptionsView>& moreOptionsView();
    const std::shared_ptr<ui::View>& moreOptionsBgView();
    // The menu is in a window.
    bool isShown() const;

    // Opening and closing.
    void reloadData();
    void showMoreOptionsView(bool show);
    void clickMorePbOtherRegion();
    // The sender is not read.
    void clickMorePbOtherRegion(bool /*sender*/) { clickMorePbOtherRegion(); }

    // The panel's actions.
    void favoritePBContent();
    void sharePbContent();
    void goToPage();
    void accusation();
    void pbLookDescend();
    void onPageTextOk();
    bool shouldChangeCharacters(ui::TextField& field, base::Utf16Range range, const std::string& replacement) override;
    void keyboardWillAppear(const base::Notification& notification);
    void hideReplyLocationTip();

    // Floor store requests of the reading mark.
    void addPBFavoriateWithPostID(const std::string& postID);
    void deletePBFavoriateWithPostID(const std::string& postID);
    void setupTheFavoriateModel();
    void addFavoriateReturn(ZQCFavoriateModel& model);
    void removeFavoriateReturn(ZQCFavoriateModel& model);
    void updatePBModelCacheWithFavorModel(const ZQCFavoriateModel* model);
    void updateMarksStatus();

    // What the share kit sends for a share type (0 and 1 inside the
    // community, 2 to 6 the outside services).
    ShareContent contentForType(int32_t shareType) const override;
    // The in-community card; nothing without a floor on screen.
    std::optional<ZQCForumShareContent> createForumShareContentWithType(int32_t shareType,
                                                                        const ShareContent& content) const override;
    // The thread's web address.
    std::string threadLink() const;
    void dismissShare();
    // The open share sheet.
    const std::shared_ptr<FMShareUIComponent>& component() const { return component_; }

protected:
    ZQCPBMoreController() = default;

private:
    void build();
    void buildKeyboardBar(double width, double height);
    void wireOptions();
    // Stops voice and checks the network; false (and the menu closed) without one.
    bool readyForNetworkAction(bool stopVoice);
    void postNoNetwork();
    void moveKeyboardBar(const base::Notification& notification, bool showing);
    void closeAfterAction();
    void showToastNextTurn(bool success, std::string text);
    void postCleanCacheLater();

    std::shared_ptr<ui::View> pbMoreView_;
    std::weak_ptr<ZQCPBViewController> pbViewController_;
    std::shared_ptr<ui::Label> pageNumLable_;
    int64_t totalPage_ = 0;
    int64_t currentPage_ = 0;
    std::shared_ptr<ui::TextField> pageTextField_;
    std::shared_ptr<ZQCFavoriateModel> favoriateModel_;
    std::shared_ptr<ui::View> pbKeyboardView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ZQCMoreOptionsView> moreOptionsView_;
    std::shared_ptr<FMShareUIComponent> component_;
    std::shared_ptr<ui::View> moreOptionsBgView_;
    std::shared_ptr<ui::Label> leftPageLabel_;
    std::shared_ptr<ui::Label> rightPageLabel_;
    bool isDescendScan_ = false;
    bool isFavoriated_ = false;
    bool keyboardBarWasHidden_ = true;
    std::shared_ptr<base::ObserverToken> keyboardWillShowObserver_;
    std::vector<std::shared_ptr<base::ObserverToken>> keyboardBarObservers_;
};
