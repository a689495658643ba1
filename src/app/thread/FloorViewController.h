#pragma once

#include "app/reply/ZQCPbReplayViewDelegate.h"
#include "app/thread/MZQCFloorContentViewDelegate.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "platform/base/Value.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPMessageManager;
class ZQCFloorItem;
class ZQCFloorModel;
class ZQCFloorViewReplyHandlerDelegate;
class ZQCForumManagerController;
class ZQCPBCell;
class ZQCPBCellHost;
class ZQCPBCellItem;
class ZQCPBViewController;
class ZQCPbReplyView;

namespace ui {
class NavigationController;
class TableViewCell;
} // namespace ui

// The floor page: one floor of a thread at the top, the replies written
// inside it below, paged in as the user scrolls, and the reply box for
// answering the floor or one of its replies. Opened from the thread page
// (which hands over its floor item, shown at once) and by command 3000016
// from notices, the user's own replies and searches. When the user leaves
// after replying or deleting, the opener hears it. Main thread.
class FloorViewController : public ZQCSlideBackViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ZQCPullingRefreshTableViewDelegate,
                            public ZQCPbReplayViewDelegate,
                            public MZQCFloorContentViewDelegate {
public:
    static constexpr int64_t kOpenCommand = 3000016;
    static constexpr int64_t kCanPostCommand = 3001006;
    static constexpr const char* kReplyCacheNotification = "ZQCReplyCacheNotification";
    // Voice replies are never offered in this forum.
    static constexpr const char* kNoVoiceForumId = "2631903";
    static constexpr double kLoadingFooterHeight = 44;
    static constexpr double kEndFooterHeight = 15;
    // Scrolling this close to the last held reply loads the next page.
    static constexpr long kPreloadDistance = 5;
    static constexpr int kReplyViewTag = 1005;

    static std::shared_ptr<FloorViewController> create(std::optional<std::string> threadId,
                                                       std::optional<std::string> postId,
                                                       std::optional<std::string> subPostId,
                                                       std::optional<std::string> replyUid);
    // Creates the page and pushes it, animated.
    static std::shared_ptr<FloorViewController>
    pushFloorViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                            std::optional<std::string> threadId, std::optional<std::string> postId,
                            std::optional<std::string> subPostId, std::optional<std::string> replyUid);
    // The open command and the may-post query.
    static void registerTasks(MXPMessageManager& bus);
    ~FloorViewController() override;

    // Inputs, set by the opener before the page is pushed.
    const std::optional<std::string>& threadId() const { return threadId_; }
    const std::optional<std::string>& postId() const { return postId_; }
    const std::optional<std::string>& subPostId() const { return subPostId_; }
    const std::optional<std::string>& replyUid() const { return replyUid_; }
    const std::shared_ptr<ZQCPBCellItem>& itemFromPb() const { return itemFromPb_; }
    void setItemFromPb(std::shared_ptr<ZQCPBCellItem> item) { itemFromPb_ = std::move(item); }
    std::shared_ptr<ZQCPBViewController> pbViewController() const { return pbViewController_.lock(); }
    void setPbViewController(std::weak_ptr<ZQCPBViewController> page) { pbViewController_ = std::move(page); }
    void setReplyHandlerDelegate(std::weak_ptr<ZQCFloorViewReplyHandlerDelegate> delegate) {
        replyHandlerDelegate_ = std::move(delegate);
    }
    bool fromPB() const { return fromPB_; }
    void setFromPB(bool value) { fromPB_ = value; }
    bool starred() const { return starred_; }
    void setStarred(bool value) { starred_ = value; }
    bool isFloor() const { return isFloor_; }
    void setIsFloor(bool value) { isFloor_ = value; }
    bool isManager() const { return isManager_; }
    void setIsManager(bool value) { isManager_ = value; }
    const std::optional<std::string>& forumOwnerType() const { return forumOwnerType_; }
    void setForumOwnerType(std::optional<std::string> value) { forumOwnerType_ = std::move(value); }
    bool isShouldDisPlayReplayView() const { return isShouldDisPlayReplayView_; }
    void setIsShouldDisPlayReplayView(bool value) { isShouldDisPlayReplayView_ = value; }
    void setAtUserName(std::optional<std::string> name) { atUserName_ = std::move(name); }
    void setEnabledSendVoice(std::optional<base::Number> value) { enabledSendVoice_ = value; }
    void setDisabledSendVoiceTips(std::optional<std::string> value) { disabledSendVoiceTips_ = std::move(value); }

    // State.
    const std::shared_ptr<ZQCFloorModel>& floorModel() const { return floorModel_; }
    const std::vector<std::shared_ptr<ZQCFloorItem>>& floorDataSource() const { return floorDataSource_; }
    const std::shared_ptr<ZQCPullingRefreshTableView>& theTableView() const { return theTableView_; }
    const std::shared_ptr<ZQCPbReplyView>& replyView() const { return replyView_; }
    // The page's own moderation controller, also for the floor row's actions.
    const std::shared_ptr<ZQCForumManagerController>& forumManagerController() const { return forumManagerController_; }
    bool replyed() const { return replyed_; }
    bool deletedFloor() const { return deletedFloor_; }
    // The floor row, once shown.
    const std::shared_ptr<ZQCPBCell>& pbCell() const { return pbCell_; }

    // Installs the completion and starts the first load.
    void doRequest();
    // The held answer's posting flag and refusal text; with no answer held
    // both are nothing and the first load starts again.
    void getIfCanPost(std::optional<std::string>& ifpost, std::optional<std::string>& forbidInfo);
    // The reply box leaves the page to pick something and resumes on return.
    void leaveWithInput() override { isLeaveWithInput_ = true; }
    void startSliderWithIOS7Gesture() override;
    void cleanBeforeReturn() override;
    void onBack();
    // Links of the replies: a thread of the service opens its page, any
    // other link the web page.
    void clickUrlWithUrl(const std::optional<std::string>& url);
    // The thread id a link of the service's web host names, from its path
    // ("/p/<digits>") or its "kz" query on "/f".
    static std::optional<std::string> threadIdOfLink(const std::string& url, const std::string& webHost);
    void openWholeThread();
    // Removes the reply of that id (a deletion the server confirmed).
    void deleteFloorWithId(const std::string& replyId);
    void loadMore();

    // Reply box events.
    void onReplyFloorSuccess(ZQCPbReplyView& view, const std::string& text) override;
    void onReplyThreadSuccess() override;
    void onReplyFailure(const std::string& text) override;
    void hasRecording() override;
    void hasRecorded() override;
    bool zqcPbReplyViewShouldRespondVoice(ZQCPbReplyView& view) override;

    // Reply view events.
    bool answersClickFloorContentView() const override { return true; }
    void clickFloorContentView(ZQCFloorContentView& view) override;

    // The list.
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView& table) override;
    bool answersDidStartLoading() const override { return true; }
    void pullingTableViewDidStartLoading(ZQCPullingRefreshTableView& table) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    FloorViewController(std::optional<std::string> threadId, std::optional<std::string> postId,
                        std::optional<std::string> subPostId, std::optional<std::string> replyUid);

private:
    void onRequestFinished();
    void reloadData();
    void contentOffsetToHighlightItem();
    void setReplyInfo();
    void setForumManager();
    void bindReplyBox(bool beginEditing);
    void handleFloorInfoBeenUpdated();
    std::shared_ptr<ZQCPBCellItem> heldFloor() const;
    std::shared_ptr<ui::TableViewCell> floorRowCell(ui::TableView& tableView, const ui::IndexPath& indexPath);
    double floorRowHeight();
    std::shared_ptr<ui::TableViewCell> replyRowCell(ui::TableView& tableView, long index);
    std::shared_ptr<ui::TableViewCell> footerRowCell(ui::TableView& tableView);
    void managerButtonWithFloorIndex(long index);
    bool topIsThreadPage(ui::NavigationController& navigation) const;
    // Closes the floor row's open favourite and comment panel.
    void dismissFloorRowMenu();
    // A button over a row's whole frame, behind its content, that closes the
    // floor row's panel.
    void addMenuDismissButton(ui::TableViewCell& cell);
    void setUpFloorRowHosts();
    void setUpForumManagerController();

    // Inputs.
    std::optional<std::string> threadId_;
    std::optional<std::string> postId_;
    std::optional<std::string> subPostId_;
    std::optional<std::string> replyUid_;
    std::shared_ptr<ZQCPBCellItem> itemFromPb_;
    std::weak_ptr<ZQCPBViewController> pbViewController_;
    std::weak_ptr<ZQCFloorViewReplyHandlerDelegate> replyHandlerDelegate_;
    bool fromPB_ = false;
    bool starred_ = false;
    bool isFloor_ = false;
    bool isManager_ = false;
    std::optional<std::string> forumOwnerType_;
    bool isShouldDisPlayReplayView_ = false;
    std::optional<std::string> atUserName_;
    std::optional<base::Number> enabledSendVoice_;
    std::optional<std::string> disabledSendVoiceTips_;

    // State.
    std::shared_ptr<ZQCFloorModel> floorModel_;
    std::vector<std::shared_ptr<ZQCFloorItem>> floorDataSource_;
    std::shared_ptr<ZQCPullingRefreshTableView> theTableView_;
    std::shared_ptr<ZQCPbReplyView> replyView_;
    std::shared_ptr<ZQCForumManagerController> forumManagerController_;
    // The floor row and what it calls: this page, and the thread page
    // behind it when there is one.
    std::shared_ptr<ZQCPBCell> pbCell_;
    std::shared_ptr<ZQCPBCellHost> cellHost_;
    std::shared_ptr<ZQCPBCellHost> threadPageHost_;
    // Rows the list showed before the latest answer.
    long shownRows_ = 0;
    bool replyed_ = false;
    bool deletedFloor_ = false;
    bool pullingReplyData_ = false;
    bool bOffsetAnimation_ = true;
    bool bShouldScrollToHightlighted_ = false;
    bool isLeaveWithInput_ = false;
};
