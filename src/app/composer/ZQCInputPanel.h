#pragma once

#include "app/media/ZQCXiaoYingKit.h"
#include "app/richtext/ZQCXiaoYingDisplayView.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/uifoundation/ZQCPersonSearchViewControllerDelegate.h"

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Dictionary;
class Notification;
} // namespace base
namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
class ViewController;
} // namespace ui

class MHPostKitControllerDelegate;
class ZQCAudioRecordView;
class ZQCEmoticonPanelDelegate;
class ZQCInputPanel;
class ZQCInputPanelInputBar;
class ZQCLocationItem;
class ZQCMultiImageView;
class ZQCMultiImageViewDelegate;
class ZQCPictureItem;
class ZQCPictureModel;
class ZQCRoravaPicDisplayView;
class ZQCRoravaPicDisplayViewDelegate;

// What the tool panel tells the reply box; held weakly. The first three are
// the panel's own; the others tell the owner what the panel already did, for
// its own badges and uploads.
class ZQCInputPanelEventDelegate {
public:
    virtual ~ZQCInputPanelEventDelegate() = default;
    virtual bool zqcInputPanelShouldRespondVoice(ZQCInputPanel& /*panel*/) { return true; }
    virtual void needShowLocation(bool /*show*/, const std::shared_ptr<ZQCLocationItem>& /*place*/) {}
    // The user leaves the page with the reply open (a picker opens over it);
    // the owner tells its page when the page listens for it.
    virtual void zqcInputPanelLeavesWithInput() {}
    virtual void recordedVoiceFileReady(bool /*ready*/) {}
    virtual void onRecordViewBeginRecording() {}
    virtual void onRecordViewEndRecording() {}
    virtual void setInputBarSendButtonState() {}
};

// The screens of the reply area the panel opens; that area sits above this
// one and fills these when it makes a panel. A missing one opens nothing.
struct ZQCInputPanelScreens {
    using PlaceChosen = std::function<void(bool show, const std::shared_ptr<ZQCLocationItem>& place)>;
    // The tail list at `frame` for the father screen; `inUse` hears whether a
    // tail is in use.
    std::function<std::shared_ptr<ui::View>(const ui::Rect& frame, const std::shared_ptr<ui::ViewController>& father,
                                            std::function<void(bool inUse)> inUse)>
        makeTailPanel;
    std::function<void(ui::View& tailPanel)> showTailView;
    std::function<void(const std::shared_ptr<ui::NavigationController>& navigation, PlaceChosen chosen,
                       std::function<void()> searchStarted)>
        pushLocationViewController;
};

// The tool panel under the reply box (216 points high, as wide as the
// screen): in the thread page's form photo, voice, @, location in the first
// row and bubble, tail, hug picture, video in the second, as the device and
// the switches allow; in the short form voice and @ only. Each entry opens a
// sub-panel in the panel's place (made on first use, placed in the panel's
// superview, never inside it) or pushes a screen. The sub-panels keep what the
// reply carries; the panel marks what is attached or switched on, on its
// entries and on the input bar, and keeps the send button in step. Main
// thread.
class ZQCInputPanel : public ui::View,
                      public XiaoYingShareDelegate,
                      public TZQCXiaoYingDisplayViewDelegate,
                      public ZQCPersonSearchViewControllerDelegate,
                      public ZQCBubbleListViewDelegate {
public:
    static constexpr double kPanelHeight = 216;
    static constexpr const char* kReplyCacheNotification = "ZQCReplyCacheNotification";
    static constexpr const char* kPickerTitle = "选择联系人";
    static constexpr int32_t kPickerListType = 2;
    static constexpr const char* kVoiceFileName = "voice_record";
    static constexpr const char* kThreadVoiceNameSpace = "PBReply";
    static constexpr const char* kFloorVoiceNameSpace = "FloorReply";
    static constexpr int64_t kBubbleCommand = 3001001;
    static constexpr const char* kNoForumName = "vezod";

    // Only the background; the owner configures, then calls setupUI().
    static std::shared_ptr<ZQCInputPanel> create(const ui::Rect& frame);
    ~ZQCInputPanel() override;

    // Builds the entries, marks and observations; again from scratch when
    // called again.
    void setupUI();

    bool isFromPB() const { return isFromPB_; }
    void setIsFromPB(bool value) { isFromPB_ = value; }
    bool isUsingTail() const { return isUsingTail_; }
    void setIsUsingTail(bool value) { isUsingTail_ = value; }
    bool isShowXiaoYing() const { return showXiaoYing_; }
    void setShowXiaoYing(bool value) { showXiaoYing_ = value; }
    std::shared_ptr<ui::ViewController> fatherViewController() const { return father_.lock(); }
    void setFatherViewController(std::weak_ptr<ui::ViewController> father) { father_ = std::move(father); }
    std::shared_ptr<ZQCInputPanelInputBar> inputBar() const { return inputBar_.lock(); }
    void setInputBar(std::weak_ptr<ZQCInputPanelInputBar> bar) { inputBar_ = std::move(bar); }
    void setScreens(ZQCInputPanelScreens screens) { screens_ = std::move(screens); }

    std::shared_ptr<ZQCEmoticonPanelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCEmoticonPanelDelegate> delegate) { delegate_ = std::move(delegate); }
    void setMultiImageViewDelegate(std::weak_ptr<ZQCMultiImageViewDelegate> delegate);
    void setRoravaImageDisplayViewDelegate(std::weak_ptr<ZQCRoravaPicDisplayViewDelegate> delegate);
    std::shared_ptr<MHPostKitControllerDelegate> roravaImageViewDelegate() const {
        return roravaImageViewDelegate_.lock();
    }
    void setRoravaImageViewDelegate(std::weak_ptr<MHPostKitControllerDelegate> delegate) {
        roravaImageViewDelegate_ = std::move(delegate);
    }
    std::shared_ptr<ZQCInputPanelEventDelegate> eventDelegate() const { return eventDelegate_.lock(); }
    void setEventDelegate(std::weak_ptr<ZQCInputPanelEventDelegate> delegate) { eventDelegate_ = std::move(delegate); }

    // The sub-panels; null until made.
    const std::shared_ptr<ZQCMultiImageView>& multiImageView() const { return multiImageView_; }
    const std::shared_ptr<ZQCAudioRecordView>& audioRecordView() const { return audioRecordView_; }
    const std::shared_ptr<ZQCBubbleListView>& bubbleListView() const { return bubbleListView_; }
    const std::shared_ptr<ui::View>& tailPanel() const { return tailPanel_; }
    const std::shared_ptr<ZQCRoravaPicDisplayView>& roravaImageView() const { return roravaImageView_; }
    const std::shared_ptr<ZQCXiaoYingDisplayView>& xiaoYingDisplayView() const { return xiaoYingDisplayView_; }
    // Made when missing, hidden, at the bottom of the screen.
    const std::shared_ptr<ZQCMultiImageView>& loadMultiImageView();
    const std::shared_ptr<ZQCAudioRecordView>& loadAudioRecordView();
    const std::shared_ptr<ZQCRoravaPicDisplayView>& loadRoravaImageView();
    // Shows the photo strip over the panel, without opening the picker.
    void showMultiImageView();

    // Each makes one entry button in its place; setupUI() calls those of
    // the form in use.
    void addPhotoButton();
    void addAudioButton();
    void addAtButton();
    void addLocationButton();
    void addVipButton();
    void addTailButton();
    void addRoravaButton();
    void addXiaoYingButton();

    // The entries.
    void selectPhotos();
    void takePhoto();
    void showAudio();
    void atFriends();
    void locate();
    void loadBubblePanel();
    void showTailPanel();
    void loadRoravaDisplayView();
    void handleTapXiaoYing();

    // Whether anything is there to send, and its push to the send button.
    bool isReadyToSend() const;
    void setInputBarSendButtonState();

    // Marks, each on the panel and on the input bar.
    void updateDotForBubble();
    void recordedVoiceFileReady(bool ready);
    void handleXiaoYingDot(bool shown);
    void handleXiaoYingShow(bool shown);

    void onRecordViewBeginRecording();
    void onRecordViewEndRecording();

    void bubbleHasBeenSet(const base::Notification& notification);
    void doPreviewBubble(const std::optional<std::string>& url, const std::optional<std::string>& format) override;
    void goToMemberStore() override;

    void videoShareResult(int32_t result, const XiaoYingVideoShareInfo& info) override;
    void onXiaoYingVideoSuccess();
    void onXiaoYingVideoFail();
    void zqcXiaoYingDisplayViewDidClickPlay(ZQCXiaoYingDisplayView& view) override;
    void zqcXiaoYingDisplayViewDidClickDelete(ZQCXiaoYingDisplayView& view) override;

    void selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                         const std::vector<std::shared_ptr<ZQCUserItem>>& listed) override;
    void cancelSelectedPersons() override;

    // The attached video and the post picture made from its cover.
    const std::optional<XiaoYingVideoShareInfo>& xiaoYingInfo() const { return xiaoYingInfo_; }
    void setXiaoYingInfo(std::optional<XiaoYingVideoShareInfo> info) { xiaoYingInfo_ = std::move(info); }
    const std::shared_ptr<ZQCPictureItem>& xiaoYingPictureItem() const { return xiaoYingPictureItem_; }
    void setXiaoYingPictureItem(std::shared_ptr<ZQCPictureItem> item) { xiaoYingPictureItem_ = std::move(item); }
    const std::shared_ptr<ZQCPictureModel>& pictureModel() const { return pictureModel_; }

    // Count badges, made on first read beside the photo and hug-picture
    // entries; null where the form has no such entry.
    const std::shared_ptr<ui::ImageView>& photoCountIconView();
    const std::shared_ptr<ui::Label>& photoCountIconLabel();
    const std::shared_ptr<ui::ImageView>& roravaCountIconView();
    const std::shared_ptr<ui::Label>& roravaCountIconLabel();

    const std::shared_ptr<ui::ImageView>& dotImageForAudio() const { return dotImageForAudio_; }
    const std::shared_ptr<ui::ImageView>& dotImageForBubble() const { return dotImageForBubble_; }
    const std::shared_ptr<ui::ImageView>& dotImageForTail() const { return dotImageForTail_; }
    const std::shared_ptr<ui::ImageView>& dotImageForXiaoYing() const { return dotImageForXiaoYing_; }

    // Entries the form or the device leaves out stay null.
    const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
    const std::shared_ptr<ui::Button>& audioButton() const { return audioButton_; }
    const std::shared_ptr<ui::Button>& atButton() const { return atButton_; }
    const std::shared_ptr<ui::Button>& locationButton() const { return locationButton_; }
    const std::shared_ptr<ui::Button>& vipButton() const { return vipButton_; }
    const std::shared_ptr<ui::Button>& tailButton() const { return tailButton_; }
    const std::shared_ptr<ui::Button>& roravaButton() const { return roravaButton_; }
    const std::shared_ptr<ui::Button>& xiaoYingButton() const { return xiaoYingButton_; }

protected:
    explicit ZQCInputPanel(const ui::Rect& frame);

private:
    struct Grid;
    static Grid grid();
    std::shared_ptr<ui::Button> addEntry(const ui::Rect& frame, const char* icon, const char* label,
                                         void (ZQCInputPanel::*action)());
    // The entry of slot (column, row) of the thread page's form, and of a
    // column of the short form, in the grid chosen for the device.
    static ui::Rect entryFrame(int column, int row);
    static ui::Rect shortFormFrame(int column);
    void addThreadPageEntries();
    void addShortFormEntries();
    void placeMarks();
    void observeBubbles();
    void mark(const std::shared_ptr<ui::ImageView>& ours,
              const std::shared_ptr<ui::ImageView>& (ZQCInputPanelInputBar::*theirs)() const, bool shown);
    void placeAtScreenBottom(const std::shared_ptr<ui::View>& view);
    void showSubPanel(const std::shared_ptr<ui::View>& view, bool hidePanel);
    void hideSubPanel(const std::shared_ptr<ui::View>& view);
    void tellFatherLeaving();
    std::shared_ptr<ui::NavigationController> fatherNavigation() const;
    void sendBubbleMessages(const std::shared_ptr<base::Dictionary>& info);
    void showMemberAlert(const std::string& title, const std::string& message, bool restoreBubble);
    std::shared_ptr<ZQCInputPanel> self();

    bool isFromPB_ = false;
    bool isUsingTail_ = false;
    bool showXiaoYing_ = false;
    std::weak_ptr<ui::ViewController> father_;
    std::weak_ptr<ZQCInputPanelInputBar> inputBar_;
    ZQCInputPanelScreens screens_;
    std::weak_ptr<ZQCEmoticonPanelDelegate> delegate_;
    std::weak_ptr<ZQCMultiImageViewDelegate> multiImageViewDelegate_;
    std::weak_ptr<MHPostKitControllerDelegate> roravaImageViewDelegate_;
    std::weak_ptr<ZQCRoravaPicDisplayViewDelegate> roravaImageDisplayViewDelegate_;
    std::weak_ptr<ZQCInputPanelEventDelegate> eventDelegate_;

    std::shared_ptr<ZQCMultiImageView> multiImageView_;
    std::shared_ptr<ZQCAudioRecordView> audioRecordView_;
    std::shared_ptr<ZQCBubbleListView> bubbleListView_;
    std::shared_ptr<ui::View> tailPanel_;
    std::shared_ptr<ZQCRoravaPicDisplayView> roravaImageView_;
    std::shared_ptr<ZQCXiaoYingDisplayView> xiaoYingDisplayView_;
    std::optional<XiaoYingVideoShareInfo> xiaoYingInfo_;
    std::shared_ptr<ZQCPictureItem> xiaoYingPictureItem_;
    std::shared_ptr<ZQCPictureModel> pictureModel_;

    std::shared_ptr<ui::Button> photoButton_;
    std::shared_ptr<ui::Button> audioButton_;
    std::shared_ptr<ui::Button> atButton_;
    std::shared_ptr<ui::Button> locationButton_;
    std::shared_ptr<ui::Button> vipButton_;
    std::shared_ptr<ui::Button> tailButton_;
    std::shared_ptr<ui::Button> roravaButton_;
    std::shared_ptr<ui::Button> xiaoYingButton_;
    std::shared_ptr<ui::ImageView> photoCountIconView_;
    std::shared_ptr<ui::Label> photoCountIconLabel_;
    std::shared_ptr<ui::ImageView> roravaCountIconView_;
    std::shared_ptr<ui::Label> roravaCountIconLabel_;
    std::shared_ptr<ui::ImageView> dotImageForAudio_;
    std::shared_ptr<ui::ImageView> dotImageForBubble_;
    std::shared_ptr<ui::ImageView> dotImageForTail_;
    std::shared_ptr<ui::ImageView> dotImageForXiaoYing_;
};
