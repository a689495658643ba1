#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCPBCellItem;
class ZQCPBListItem;

namespace ui {
class NavigationController;
class View;
class ViewController;
} // namespace ui

// A moderation request for a floor or a reply inside it. With a user to
// mute the controller also offers the 24-hour mute.
struct ZQCPBModerationRequest {
    std::optional<std::string> operatedId;
    int64_t isFloor = 0;
    std::optional<std::string> deleteUserName;
    // 0 thread, 1 post, 2 reply inside a floor.
    int64_t managerThreadType = 0;
    // (the cell's row, the reply's index)
    ui::Point deleteRow;
    std::optional<std::string> toMuteUserId;
};

// The floor page a post cell opens, at its floor or at one of its replies.
struct ZQCPBFloorPageRequest {
    std::optional<std::string> threadId;
    std::optional<std::string> postId;
    std::optional<std::string> replyUid;
    std::shared_ptr<ZQCPBCellItem> itemFromPb;
    std::optional<std::string> forumOwnerType;
    std::optional<std::string> atUserName;
    std::optional<std::string> disabledSendVoiceTips;
    std::optional<base::Number> enabledSendVoice;
    std::optional<bool> starred;
    bool isFloor = false;
    bool isShouldDisPlayReplayView = false;
    bool isManager = false;
    bool fromPB = true;
};

// What opens the reply box: a text to show, the user, post and sub-post it
// answers, and whether the keyboard opens.
struct ZQCPBReplyRequest {
    // 0 a reply to the thread, 1 a reply inside a floor.
    int64_t replayStyle = 0;
    std::optional<std::string> text;
    std::optional<std::string> uid;
    std::optional<std::string> postId;
    std::optional<std::string> subPostId;
    bool beginEditing = true;
};

// The screen a post cell sits in: the thread page, or the floor page whose
// head the cell is. The cell sends every action here; the screen decides
// what it does. Held weakly. Operations a screen may leave unanswered say so
// through their answer.
class ZQCPBCellHost {
public:
    virtual ~ZQCPBCellHost() = default;

    // The screen itself, whose navigation stack opens pages.
    virtual std::shared_ptr<ui::ViewController> hostViewController() const = 0;
    std::shared_ptr<ui::NavigationController> navigationController() const;
    // The thread page (not a floor page).
    virtual bool isThreadPage() const { return false; }

    // The thread page's answer and the big-picture list of its model.
    virtual std::shared_ptr<ZQCPBListItem> pbListItem() const { return nullptr; }
    virtual std::shared_ptr<base::Array> pbBigImageUrls() const { return nullptr; }
    // Bit value 4: reverse order.
    virtual int64_t pbViewMode() const { return 1; }
    virtual bool isFrsGoin() const { return false; }
    // Nothing when the screen does not answer; true in visitor mode (the
    // screen has then led the visitor to registration).
    virtual std::optional<bool> checkVisitorModeStatus() { return std::nullopt; }

    // The link handler.
    virtual void clickUrlWithUrl(const std::optional<std::string>& /*url*/) {}
    // An in-app link ("kind:rest"), routed from the screen.
    virtual void parseLink(const std::string& /*link*/) {}
    // The picture viewer ("picId", "picIndex", "imageUrlArray"); false when
    // the screen has none.
    virtual bool displayImageWithInfo(const std::shared_ptr<base::Dictionary>& /*info*/, bool /*interior*/,
                                      const std::shared_ptr<ui::View>& /*animationView*/) {
        return false;
    }
    virtual void clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& /*element*/) {}
    virtual void clickXiaoYingVideo(const std::optional<std::string>& /*link*/) {}
    virtual void clickXiaoYingTail(const std::optional<std::string>& /*link*/) {}
    // False when the screen does not answer.
    virtual bool clickBgBubbleWithPostId(const std::string& /*postID*/) { return false; }

    // Rows and the stored floor.
    virtual void reloadRow(const std::shared_ptr<ZQCPBCellItem>& /*item*/, int64_t /*index*/) {}
    virtual void setPopToBack(bool /*popToBack*/) {}
    virtual bool starring() const { return false; }
    virtual void setTheFloorStarred(const std::string& /*postID*/) {}
    virtual void setTheFloorUnstarred(const std::string& /*postID*/) {}
    virtual void starTheFloor(const std::string& /*postID*/) {}
    virtual void unstarTheFloor(const std::string& /*postID*/) {}
    virtual void showTheUnStarredFloor(bool /*animated*/) {}
    virtual void dismissOnScreenFavoriteAndCommentBtn(bool /*animated*/) {}
    virtual void setFavoriteAndCommentBtnIsOpen(bool /*open*/) {}

    // The reply box. A floor page first loads its floor when it has none.
    virtual void showReplyBox(const ZQCPBReplyRequest& /*request*/) {}
    virtual bool hasFloorList() const { return true; }
    virtual void doRequest() {}
    virtual std::optional<std::string> replyInputText() const { return std::nullopt; }
    // The floor a floor page was opened with.
    virtual std::shared_ptr<ZQCPBCellItem> itemFromPb() const { return nullptr; }

    // The screen's moderation controller (a floor page's own on a floor
    // page); false when there is none.
    virtual bool moderate(const ZQCPBModerationRequest& /*request*/) { return false; }
    virtual void openFloorPage(const ZQCPBFloorPageRequest& /*request*/) {}

    // The thread top view's controls (the thread page only).
    virtual void liveButtonClick() {}
    // The manager bar's "管理" and "删除本贴": the thread itself.
    virtual void managerButtonClickForThread() {}
    virtual void goodButtonClick() {}
    virtual void topButtonClick() {}
    // Back to normal order from the reverse view mode.
    virtual void pbLookDescend(bool /*descend*/) {}
    virtual void gotoFrsView() {}
    // The like panel's portrait list and whether it lists anyone; the top
    // view shows it under the first floor.
    virtual std::shared_ptr<ui::View> favorPortraitListView() { return nullptr; }
    virtual bool hasFavorers() const { return false; }
    // The top view changed its height: the table measures its header again.
    virtual void tableHeaderHeightChanged(double /*height*/) {}
};
