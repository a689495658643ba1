#pragma once

#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/chat/ZQCIMChatMessagesViewControllerDelegate.h"
#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQCImageUpload.h"
#include "app/media/ZQCVoiceUploader.h"
#include "app/photos/ZQCImagePickerController.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/base/Utf16.h"
#include "platform/base/Value.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

class ZQCEmoticonPanel;
class ZQCGroupMessagesCell;
class ZQCIMMeterView;
class ZQCIMMsgItem;

namespace base {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class TableView;
class TapGestureRecognizer;
class View;
} // namespace ui

// The base of every conversation screen: the message table, the input bar
// (text input, voice, emoticon and picture buttons, the hold-to-talk
// button), the emoticon panel, the voice meter and the uploads. It keeps the
// table's bottom inset equal to how far the bar stands above its resting
// place, whatever brought it up (keyboard, panel, a taller input). It knows
// nothing of messages: the screen above answers the delegate and the data
// source, gives the row count and hears every action.
//
// Geometry uses W, the device's screen width (the window's on a simulator),
// and the view's own height. Main thread.
class ZQCIMChatMessagesViewController : public ZQCSlideBackViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ZQCChatGrowingTextViewDelegate,
                                        public ui::GestureRecognizerDelegate,
                                        public ZQCAudioRecorderDelegate,
                                        public ZQCVoiceUploaderDelegate,
                                        public ZQCImageUploadDelegate,
                                        public ZQCImagePickerControllerDelegate {
public:
    static constexpr double kInputBarHeight = 44;
    static constexpr double kPanelHeight = 216;
    static constexpr double kPanelAnimationDuration = 0.25;
    // Typing and pasting stop at this many UTF-16 units.
    static constexpr size_t kMaxInputLength = 3000;
    static constexpr const char* kKeyBoardHideCompleteNotification = "kIMChatKeyBoardHideCompleteNotification";
    static constexpr const char* kPlayingVoiceNotification = "kZQCIMPlayingVoiceNotification";
    static constexpr const char* kTalkTitle = "按住说话";
    // The location of an edit range before any edit.
    static constexpr size_t kNoLocation = SIZE_MAX;

    ~ZQCIMChatMessagesViewController() override;

    std::shared_ptr<ZQCIMChatMessagesViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCIMChatMessagesViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<ZQCIMChatMessagesViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<ZQCIMChatMessagesViewControllerDataSource> dataSource) {
        dataSource_ = std::move(dataSource);
    }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ZQCChatGrowingTextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::ImageView>& inputBackgroundView() const { return inputBackgroundView_; }
    const std::shared_ptr<ui::Button>& keyBoardButton() const { return keyBoardButton_; }
    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<ui::Button>& emotionButton() const { return emotionButton_; }
    const std::shared_ptr<ui::Button>& picButton() const { return picButton_; }
    const std::shared_ptr<ui::Button>& recoderButton() const { return recoderButton_; }
    const std::shared_ptr<ZQCEmoticonPanel>& emojiKeyboardView() const { return emojiKeyboardView_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tableViewTap() const { return tableViewTap_; }

    bool photoClickEnabled() const { return photoClickEnabled_; }
    bool keyboardActivate() const { return keyboardActivate_; }
    bool isScrollToBottomming() const { return isScrollToBottomming_; }
    bool isSending() const { return isSending_; }
    void setIsSending(bool sending) { isSending_ = sending; }
    const std::optional<std::string>& inputText() const { return inputText_; }
    base::Utf16Range curSelectedRange() const { return curSelectedRange_; }
    float adjustedOffset() const { return adjustedOffset_; }
    void setAdjustedOffset(float offset) { adjustedOffset_ = offset; }
    bool screenGestureForbidden() const { return screenGestureForbidden_; }
    void setScreenGestureForbidden(bool forbidden) { screenGestureForbidden_ = forbidden; }
    bool gotoEmoticonShop() const { return gotoEmoticonShop_; }
    void setGotoEmoticonShop(bool going) { gotoEmoticonShop_ = going; }
    bool isInChat() const { return isInChat_; }

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Hooks for the screens above.
    virtual bool checkCanSend() { return true; }
    // An upload was abandoned: its message is marked failed.
    virtual void changeStateOfItem(const std::string& /*recordId*/) {}
    // Send-state indicators of a message's cell.
    virtual void update(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCGroupMessagesCell& cell);
    // The back button; with a sender the screen is popped.
    virtual void popButtonClick(const std::shared_ptr<ui::View>& sender);
    virtual void showEmotionView(const std::shared_ptr<ui::View>& sender);
    // A tap on the message table: hides the keyboard or panel.
    virtual void handleTableViewTap() { hideKeyBoardView(); }
    // The return key and the panel's send button.
    virtual void sendPressed(const std::shared_ptr<ui::View>& sender);

    // Input bar modes.
    void showVoiceView(const std::shared_ptr<ui::View>& sender);
    void showKeyBoardView(const std::shared_ptr<ui::View>& sender);
    void hideEmotionView() { hideEmotionViewIsAnimate(true); }
    void hideEmotionViewIsAnimate(bool animated);
    void hideKeyBoardView();
    void showKeyBoardViewAfterLongPressingProfile();
    void restoreEmotionShopMode();

    // Table. `size` is (bottom inset, right inset).
    void setTableViewContentInset(ui::Size size);
    void scrollToBottomAnimated(bool animated);
    void finishLocalSend();
    void finishLocalSendBigEmoji();
    void finishLocalSend(bool animated);

    void setOtherButtonClickEnabled(bool enabled);
    void networkProblem(const base::Notification* notification);
    void enterBackground();
    void enableNavigationRecognizer(bool enabled);
    void enableScreenGestureRecognizer(bool enabled);
    void cleanBeforeReturn() override;

    // ui::TableViewDataSource: one section; screens above give the rows.
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void willEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetOffset) override;
    void didEndScrollingAnimation(ui::ScrollView& scrollView) override;

    // ZQCChatGrowingTextViewDelegate
    void growingTextViewWillChangeHeight(ZQCChatGrowingTextView& view, double height) override;
    bool growingTextViewShouldChangeText(ZQCChatGrowingTextView& view, base::Utf16Range range,
                                         const std::string& replacement) override;
    bool growingTextViewShouldReturn(ZQCChatGrowingTextView& view) override;
    void growingTextViewDidChange(ZQCChatGrowingTextView& view) override;
    void growingTextViewDidBeginEditing(ZQCChatGrowingTextView& view) override;
    void growingTextViewDidEndEditing(ZQCChatGrowingTextView& view) override;

    // ui::GestureRecognizerDelegate
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    // Voice recording and picture sending: the entry points the screens
    // above call once their message item exists, and the bar's voice and
    // picture actions.
    void handleAudioRecorderAfterCreateMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item, double recordTime,
                                               const std::shared_ptr<base::Dictionary>& userInfo);
    virtual void sendVoiceItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                               const std::shared_ptr<base::Dictionary>& userInfo, const std::string& filePath,
                               double duration);
    void handleSendImgAfterCreateMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                         const std::shared_ptr<const ui::Image>& bigImage,
                                         const std::shared_ptr<const ui::Image>& smallImage);
    void uploadImage(const std::shared_ptr<ZQCIMMsgItem>& item);
    void chooseImageToSend(const std::shared_ptr<ui::View>& sender);
    // Entering voice mode: a new meter, the hold-to-talk button's touches.
    void setupVoice();
    // The meter back to its normal look, hidden.
    void resetSatatus();
    // Stops the recorder half a second later.
    void stopRecord();

    // Voice recording and picture sending at work (…Voice.cpp, …Picture.cpp).
    static constexpr double kStartRecordDelay = 0.1;
    static constexpr double kTooShortShownFor = 1.5;
    static constexpr double kPickerClosingFor = 0.5;
    static constexpr const char* kReleaseTitle = "松开结束";
    static constexpr const char* kVoiceUploadFailedText = "语音上传失败";
    static constexpr const char* kImageUploadFailedText = "上传图片失败";
    static constexpr const char* kSmallPicSuffix = "smallPic";
    void recoderTouchDown();
    void recoderTouchUpInside();
    void recoderTouchUpOutside();
    void recoderTouchDragExit();
    void recoderTouchDragEnter();
    void recoderTouchCancel();
    void startRecord();
    void cancelRecoder();
    void uploadVoiceFile(const std::shared_ptr<base::Dictionary>& userInfo, const std::filesystem::path& filePath,
                         double duration);
    const std::shared_ptr<ZQCIMMeterView>& meterView() const { return meterView_; }
    bool canSend() const { return canSend_; }
    bool isDissmising() const { return isDissmising_; }
    const std::optional<std::string>& uuid() const { return uuid_; }
    const std::map<std::string, std::shared_ptr<ZQCVoiceUploader>>& voiceUploaderArr() const {
        return voiceUploaderArr_;
    }
    const std::map<std::string, std::shared_ptr<ZQCImageUpload>>& imageUploaderArr() const { return imageUploaderArr_; }
    const std::shared_ptr<base::Dictionary>& sendImages() const { return sendImages_; }
    // Files a picture under a record id (a resend files it again).
    void fileSendImage(const std::string& key, const std::shared_ptr<const ui::Image>& image);
    std::shared_ptr<const ui::Image> sendImage(const std::string& key) const;
    // A sent picture kept as JPEG of full quality, in memory and on disk.
    static void storeSentPicture(const std::shared_ptr<const ui::Image>& image, const std::string& key);
    // The namespace of recordings and uploads when the delegate gives a
    // decimal id; nothing else names a folder.
    std::optional<std::string> uploadNameSpace();
    // ZQCAudioRecorderDelegate
    void didFinishRecording(ZQCAudioRecorder& recorder, bool finished, double recordTime,
                            const std::optional<std::filesystem::path>& amrFile) override;
    void voicePeakDetection(ZQCAudioRecorder& recorder, float level) override;
    void recordTimeTooShort(ZQCAudioRecorder& recorder, double recordTime) override;
    // ZQCVoiceUploaderDelegate
    void zqcVoiceUploaderSucceed(ZQCVoiceUploader& uploader, const std::string& voiceMD5,
                                 const std::string& voiceDuration) override;
    void zqcVoiceUploaderFailed(ZQCVoiceUploader& uploader, const std::optional<base::Error>& error) override;
    // ZQCImageUploadDelegate
    int32_t imageUploadImageNum(ZQCImageUpload&) override { return 1; }
    std::shared_ptr<const ui::Image> imageAtIndex(ZQCImageUpload& upload, int32_t index) override;
    int32_t picTypeAtIndex(ZQCImageUpload&, int32_t) override { return 0; }
    void completeChunk(ZQCImageUpload& upload, int64_t done, int64_t total) override;
    void imageDidUploadSuccess(ZQCImageUpload& upload, const ZQCImageUploadResult& result) override;
    void imageDidUploadFailure(ZQCImageUpload& upload, const std::optional<base::Error>& error) override;
    // ZQCImagePickerControllerDelegate
    void imagePickerControllerImage(ZQCImagePickerController& picker,
                                    const std::shared_ptr<const ui::Image>& image) override;

protected:
    ZQCIMChatMessagesViewController();

    // The width the bar and panel lay out with.
    static double screenWidth();
    double viewHeight();
    void setKeyboardActivate(bool active) { keyboardActivate_ = active; }
    void setPhotoClickEnabled(bool enabled) { photoClickEnabled_ = enabled; }
    // Hides the input bar and gives the table the whole view (a group left).
    void hideInputBar();
    // Abandons every picture and voice upload, telling changeStateOfItem().
    void abandonUploads();

    // Voice recording and picture sending state.
    std::shared_ptr<ZQCIMMeterView> meterView_;
    bool canSend_ = false;
    bool isDissmising_ = false;
    std::optional<std::string> uuid_;
    std::shared_ptr<ZQCImagePickerController> imagePicker_;
    // Pictures waiting for upload, by record id.
    std::shared_ptr<base::Dictionary> sendImages_ = base::Dictionary::create();
    // Picture key to uploader; record id to uploader.
    std::map<std::string, std::shared_ptr<ZQCImageUpload>> imageUploaderArr_;
    std::map<std::string, std::shared_ptr<ZQCVoiceUploader>> voiceUploaderArr_;

private:
    void buildTableView();
    void buildInputBar();
    std::shared_ptr<ui::Button> addBarButton(const ui::Rect& frame, const char* normal, const char* highlighted);
    void styleRecoderButton();
    void createEmoticonPanel();
    // The bar at `y`, the table's insets following it, the panel's top at
    // `panelTop`.
    void placeBar(double barY, double panelTop);
    void restoreParkedText();
    void observeKeyboardHide(bool observe);
    void observeAppearanceNotifications();
    void stopObservingAppearanceNotifications();
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillChangeFrame(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);
    void keyboardDidHide(const base::Notification& notification);
    void repositionForKeyboard(const base::Notification& notification);
    void postKeyboardHideComplete();

    std::weak_ptr<ZQCIMChatMessagesViewControllerDelegate> delegate_;
    std::weak_ptr<ZQCIMChatMessagesViewControllerDataSource> dataSource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ZQCChatGrowingTextView> textView_;
    std::shared_ptr<ui::ImageView> inputBackgroundView_;
    std::shared_ptr<ui::Button> keyBoardButton_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<ui::Button> emotionButton_;
    std::shared_ptr<ui::Button> picButton_;
    std::shared_ptr<ui::Button> recoderButton_;
    std::shared_ptr<ZQCEmoticonPanel> emojiKeyboardView_;
    std::shared_ptr<ui::TapGestureRecognizer> tableViewTap_;
    bool photoClickEnabled_ = false;
    bool keyboardActivate_ = false;
    bool isScrollToBottomming_ = false;
    bool isSending_ = false;
    std::optional<std::string> inputText_;
    base::Utf16Range curSelectedRange_{kNoLocation, 0};
    float adjustedOffset_ = 0;
    bool screenGestureForbidden_ = false;
    bool gotoEmoticonShop_ = false;
    bool isInChat_ = false;
    // Owns the keyboard and network registrations of a visible screen.
    std::shared_ptr<int> appearanceObservers_ = std::make_shared<int>(0);
    std::shared_ptr<int> keyboardHideObservers_ = std::make_shared<int>(0);
};
