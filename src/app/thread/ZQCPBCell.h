#pragma once

#include "app/cells/ZQCPBRorAvaTailView.h"
#include "app/cells/ZQCPBSignatureView.h"
#include "app/richtext/MZQRichTextViewDelegate.h"
#include "app/thread/MZQCFloorContentViewDelegate.h"
#include "app/thread/ZQCPBCellTopView.h"

#include "platform/ui/controls/MenuController.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZQCBelow7RichTextView;
class ZQCFloorContentView;
class ZQCFloorItem;
class ZQCLBSLocationView;
class ZQCPBCellHost;
class ZQCPBCellItem;
class ZQCPbBubbleBgView;
class ZQNetImageView;
class ZQRichTextVO;

namespace base {
class ObserverToken;
}

namespace ZQCPBCellLinks {
struct NativeAppOffer;
}

namespace ui {
class GestureRecognizer;
class ImageView;
class LongPressGestureRecognizer;
} // namespace ui

// The table row of one floor of a thread, and the head of a floor page: the
// author bar, the floor's rich text with its pictures and big emoticons on
// an optional bubble, the hug tail, the place line, the signature, and up to
// ten of the floor's replies drawn inside the row, closed by a more-replies
// line. Heights come from the class (calculateCellHeight) and are cached in
// the items, so the table's height queries never lay text out again. Every
// tap ends in a call to the screen (ZQCPBCellHost), a bus command or a web
// page. Main thread.
class ZQCPBCell : public ui::TableViewCell,
                  public MZQRichTextViewDelegate,
                  public MZQCFloorContentViewDelegate,
                  public ZQCPBCellTopViewDelegate,
                  public ZQCPBSignatureViewDelgate,
                  public ZQCPBRorAvaTailViewDelegate,
                  public ui::GestureRecognizerDelegate,
                  public ui::MenuActionTarget {
public:
    static constexpr const char* kReuseIdentifier = "ZQCPBCell";
    static constexpr double kAuthorBarHeight = 45;
    static constexpr double kLongPressSeconds = 0.3;
    static constexpr size_t kMaxRepliesInFloor = 10;
    static constexpr const char* kDefaultPicture = "image_m_not";
    static constexpr const char* kAccessInternetNotification = "AppearAccessInternetInPBNotificatin";

    static std::shared_ptr<ZQCPBCell> create(const std::string& reuseIdentifier = kReuseIdentifier);
    ~ZQCPBCell() override;

    // The floor's body text size for the thread-page text setting: 0 → 15,
    // 2 → 18, anything else 16; replies are measured at 12.
    static double contentFontSize();
    static constexpr double kReplyFontSize = 12;
    // The row height; the more-replies line counts unless all replies show
    // in place and there are at most ten. Fills the item's and its replies'
    // height caches.
    static double calculateCellHeight(ZQCPBCellItem& item);
    static double calculateCellHeight(ZQCPBCellItem& item, bool showMoreView);
    // Forum-owner type "1" or "2": the user manages the forum.
    static bool managesForum(const std::optional<std::string>& forumOwnerType);

    const std::shared_ptr<ZQCPBCellItem>& iPbCellItem() const { return iPbCellItem_; }
    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath) { indexPath_ = std::move(indexPath); }
    // The thread page, or the floor page the cell heads; not kept alive.
    std::shared_ptr<ZQCPBCellHost> pbViewController() const { return pbViewController_.lock(); }
    void setPbViewController(std::weak_ptr<ZQCPBCellHost> host) { pbViewController_ = std::move(host); }
    std::shared_ptr<ZQCPBCellHost> fatherViewController() const { return fatherViewController_.lock(); }
    void setFatherViewController(std::weak_ptr<ZQCPBCellHost> host) { fatherViewController_ = std::move(host); }
    bool isFloorPbCell() const { return isFloorPbCell_; }
    void setIsFloorPbCell(bool value) { isFloorPbCell_ = value; }
    bool isFirstFloor() const { return isFirstFloor_; }
    void setIsFirstFloor(bool value) { isFirstFloor_ = value; }
    bool isShowProfileImage() const { return isShowProfileImage_; }
    bool isManager() const { return isManager_; }
    bool isLoadImage() const { return isLoadImage_; }
    void setIsLoadImage(bool value) { isLoadImage_ = value; }
    bool moreBtnClicked() const { return moreBtnClicked_; }
    bool bageClicked() const { return bageClicked_; }
    // The floor's plain text, for accessibility.
    const std::string& accessibilityValue() const { return accessibilityValue_; }

    const std::shared_ptr<ZQCPBCellTopView>& topCellView() const { return topCellView_; }
    const std::shared_ptr<ZQCBelow7RichTextView>& pbRichTextView() const { return pbRichTextView_; }
    const std::shared_ptr<ZQCPbBubbleBgView>& pbBubbleBgView() const { return pbBubbleBgView_; }
    const std::shared_ptr<ZQCPBSignatureView>& signatureView() const { return signatureView_; }
    const std::shared_ptr<ZQCPBRorAvaTailView>& roravaTailView() const { return roravaTailView_; }
    const std::shared_ptr<ZQCLBSLocationView>& locationView() const { return locationView_; }
    const std::vector<std::shared_ptr<ZQCFloorContentView>>& floorsToDisplay() const { return floorsToDisplay_; }
    const std::shared_ptr<ui::View>& moreButtonView() const { return moreButtonView_; }
    const std::vector<std::shared_ptr<ZQNetImageView>>& zqcImageViewArray() const { return zqcImageViewArray_; }
    const std::vector<std::shared_ptr<ZQNetImageView>>& bigEmojiArr() const { return bigEmojiArr_; }
    // The pictures' addresses and their views, in content order.
    const std::vector<std::pair<std::string, std::shared_ptr<ZQNetImageView>>>& zqcImageViewDic() const {
        return zqcImageViewDic_;
    }
    const std::shared_ptr<ui::View>& contentAndFloorLine() const { return contentAndFloorLine_; }
    const std::shared_ptr<ui::View>& bottomLineView() const { return bottomLineView_; }
    const std::shared_ptr<ui::View>& pbCopyMogoView() const { return pbCopyMogoView_; }

    // Binds a floor; nothing for the floor already bound unless it asks for
    // a refresh.
    virtual void setPBTableViewItem(const std::shared_ptr<ZQCPBCellItem>& item);
    void layoutSubviews() override;
    void reloadInnerFloor();
    void showCommentButtonViewWithNumber(int64_t count);
    void showMoreCommentsButtonView(int64_t count);
    static std::optional<std::string> getSmallImageUrl(const std::optional<std::string>& url);
    void startPlayBigEmoji();
    void stopBigEmojiPlay();

    // Rich-text callbacks.
    uint32_t answeredMessages() const override;
    void drawImageWithArray(const ZQCRichTextRecords& images, ZQRichTextView& view) override;
    void drawBigEmojiWithArray(const ZQCRichTextRecords& emoticons, ZQRichTextView& view) override;
    void clickUrl(const std::string& url, const Record& ext) override;
    void clickVedioWithUrl(const std::string& url, const Record& ext) override;
    void clickAtObject(const base::Value& uid) override;
    void clickTelNumber(const Record& ext) override;
    void clickPicWithUrl(const std::string& url, const ui::Rect& imageRect) override;
    void clickBigEmojiWithDic(const Record& data) override;
    void clickXiaoYingVideo(const Record& info) override;
    void clickXiaoYingTail(const Record& info) override;

    // Reply views.
    bool answersClickFloorContentView() const override { return true; }
    void clickFloorContentView(ZQCFloorContentView& view) override;
    void clickUserNameInFloorContentView(const std::optional<std::string>& userID);

    // Author bar.
    void clickUserPortrait(ZQCImageView& portrait) override;
    void clickUserName() override;
    void clickMedal() override;
    void managerPost() override;
    void favorPost() override;
    void commentPost() override;
    void reportPost() override;
    void favoriteAndCommentBtnClicked() override;
    void updateFavoriteAndCommentBtnStatus(bool expanded) override;
    void starredAnimated(bool animated);
    void unstarredAnimated(bool animated);

    // Lines.
    void signatureViewTap() override;
    void roravaTailViewTapDelegate(const std::shared_ptr<ZQCPBTailInfoItem>& item) override;
    void handleLocationViewTap();
    void tapBubbleBgGestureRecognizerSelector();
    void onMoreButton();

    // Actions.
    void gotoPersonalCenterWith(const std::optional<std::string>& userID,
                                const std::shared_ptr<ui::View>& headerView = nullptr);
    void clickCommentButton();
    void clickReportButton();
    void goToFloorAndFloorView(bool showReplyBox);
    void starBtnClicked();
    // The sender is the floor itself (no floor id) or one of its replies.
    void managerButtonClick(bool forReply, const std::optional<std::string>& floorID, int64_t floorIndex);
    void jumpToBadgeDetail();
    bool isClickByNativeAndDoIt(const std::string& url, const Record& ext);
    std::shared_ptr<ZQNetImageView> getCurrentClickedImageView(const std::string& url) const;

    // Copy menu.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    void handleLongPress(ui::GestureRecognizer& recognizer);
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;
    void copy();

    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

protected:
    explicit ZQCPBCell(const std::string& reuseIdentifier);
    virtual void setUp();
    // The tail, place and signature lines are placed by layoutSubviews();
    // the thread top view places them itself.
    virtual bool laysOutOwnLines() const { return true; }
    // The screen actions go to: the floor page when the cell heads one and
    // has no thread page.
    std::shared_ptr<ZQCPBCellHost> actionHost() const;
    double contentColumn() const { return isFirstFloor_ ? 15 : 55; }
    void cancelPictures();

    std::shared_ptr<ZQCPBCellItem> iPbCellItem_;
    std::shared_ptr<ZQCPBCellTopView> topCellView_;
    std::shared_ptr<ZQCBelow7RichTextView> pbRichTextView_;
    std::shared_ptr<ZQCPbBubbleBgView> pbBubbleBgView_;
    std::shared_ptr<ZQCPBSignatureView> signatureView_;
    std::shared_ptr<ZQCPBRorAvaTailView> roravaTailView_;
    std::shared_ptr<ZQCLBSLocationView> locationView_;
    std::vector<std::shared_ptr<ZQNetImageView>> zqcImageViewArray_;
    // Each picture view with the address it shows, in content order.
    std::vector<std::pair<std::string, std::shared_ptr<ZQNetImageView>>> zqcImageViewDic_;
    std::vector<std::shared_ptr<ZQNetImageView>> bigEmojiArr_;
    std::shared_ptr<ui::View> bottomLineView_;
    std::shared_ptr<ui::View> pbCopyMogoView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    // Filled by the thread top view only.
    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::View> activityInfoView_;
    std::shared_ptr<ui::View> positiveLookPostBtn_;
    std::string accessibilityValue_;

private:
    void bindItem(const std::shared_ptr<ZQCPBCellItem>& item);
    void setUpReplyViews();
    std::shared_ptr<ZQCFloorContentView> makeReplyView(int64_t floorIndex);
    std::shared_ptr<ui::View> productReplyButtonView();
    std::shared_ptr<ui::View> productReplyLoadingView();
    double bubbleExtra() const;
    void loadPictures();
    void menuWillShow();
    void menuWillHide();
    void openNativeApp(const ZQCPBCellLinks::NativeAppOffer& offer, const std::string& url);

    std::optional<ui::IndexPath> indexPath_;
    std::weak_ptr<ZQCPBCellHost> pbViewController_;
    std::weak_ptr<ZQCPBCellHost> fatherViewController_;
    bool isFloorPbCell_ = false;
    bool isFirstFloor_ = false;
    bool isShowProfileImage_ = true;
    bool isManager_ = false;
    bool isLoadImage_ = false;
    bool moreBtnClicked_ = false;
    bool bageClicked_ = false;
    std::shared_ptr<ZQCFloorContentView> firstFloorContentView_;
    std::shared_ptr<ZQCFloorContentView> secondFloorContentView_;
    std::vector<std::shared_ptr<ZQCFloorContentView>> floorsToDisplay_;
    std::shared_ptr<ui::View> moreButtonView_;
    std::shared_ptr<ui::View> contentAndFloorLine_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
    std::shared_ptr<base::ObserverToken> menuShowToken_;
    std::shared_ptr<base::ObserverToken> menuHideToken_;
};
