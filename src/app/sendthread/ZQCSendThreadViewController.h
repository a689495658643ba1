#pragma once

#include "app/media/ZQCImageUpload.h"
#include "app/media/ZQCVoiceUploader.h"
#include "app/media/ZQCXiaoYingKit.h"
#include "app/photos/MHPostKitController.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/richtext/ZQCXiaoYingDisplayView.h"
#include "app/uifoundation/ZQCPersonSearchViewControllerDelegate.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/text/TextFieldDelegate.h"
#include "platform/ui/text/TextViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ActivityIndicatorView;
class BarButtonItem;
class Button;
class ImageView;
class Label;
class PickerView;
class TextField;
class View;
} // namespace ui

class MXPMessageManager;
class MXPServerAPI;
class ZQCAudioRecordView;
class ZQCPictureModel;
class ZQCPlaceHolderTextView;
class ZQCRichMediaPanel;
class ZQCRichMediaTipView;
class ZQCSendThreadMessageDataConfig;
class ZQCSendThreadSeparateLinePrefixView;
// Tool bar, emoticons, mentions, bubbles and tails.
class ZQCBubbleListView;
class ZQCBubbleTipView;
class ZQCEmoticonInfo;
class ZQCEmoticonPanel;
class ZQCMemberPanel;
class ZQCPbBubbleBgView;
class ZQCRichMediaPanel;
class ZQCSendThreadListeners;
class ZQCAutoLayoutScrollView;
class ZQCTailPanel;
class ZQCUserItem;
namespace base {
class Notification;
}
class ZQCXiaoYingItem;

// The new-thread composer: a title (with the forum's prefix when it offers
// any), the text and the attachments, sent to "/c/c/thread/add" after the
// voice clip and the pictures are uploaded. The forum's draft is kept when
// the screen is left with content. The append screen subclasses it and
// sends its own request from doSendThread. Main thread.
class ZQCSendThreadViewController : public ZQCSlideBackViewController,
                                    public ui::TextFieldDelegate,
                                    public ui::TextViewDelegate,
                                    public ZQCVoiceUploaderDelegate,
                                    public ZQCImageUploadDelegate,
                                    public ZQCMultiImageViewDelegate,
                                    public ZQCRoravaPicDisplayViewDelegate,
                                    public MHPostKitControllerDelegate,
                                    public XiaoYingShareDelegate,
                                    public TZQCXiaoYingDisplayViewDelegate,
                                    public ui::AlertViewDelegate {
public:
    static constexpr int64_t kOpenCommand = 3000035;
    static constexpr int kTitleFieldTag = 5021;
    static constexpr int kTextViewTag = 5022;
    static constexpr double kRowHeight = 43;

    static constexpr const char* kSendThreadSucceedNotification = "kZQCSendThreadSucceedNotification";
    static constexpr const char* kSendReplayFinishNotification = "kZQCSendReplayFinishNotification";
    static constexpr const char* kSendMessageNotice = "sendMessageNotice";
    static constexpr const char* kVcodeShowNotification = "kVcodeShowNotification";

    static constexpr const char* kTitleTooLongText = "标题超过%@个字的限制";
    static constexpr const char* kNothingToSendText = "写点内容再发送吧";
    static constexpr const char* kTooManyPicturesText = "添加图片超过10张，请删除一张";
    static constexpr const char* kNoNetworkText = "你的网络有些问题，请重新再试试!";
    static constexpr const char* kSendingText = "正在发送中...";
    static constexpr const char* kSentText = "    发送成功";
    static constexpr const char* kVoiceFailedText = "语音发送失败，请重试";
    static constexpr const char* kPictureFailedText = "图片发送失败，请重试";
    static constexpr const char* kUnknownErrorText = "未知错误";
    static constexpr const char* kSavedText = "已保存";

    static std::shared_ptr<ZQCSendThreadViewController> create();
    ~ZQCSendThreadViewController() override;

    // Opens the composer on command 3000035.
    static void registerTasks(MXPMessageManager& bus);

    // The opening parameters the composer keeps.
    void takeParameters(const ZQCSendThreadMessageDataConfig& config);
    void setFid(std::optional<std::string> fid, std::optional<std::string> fname, std::optional<std::string> zqs);
    void setPostPrefix(std::optional<base::Number> hasPrefix, std::optional<base::Number> mode,
                       std::optional<std::string> type, std::optional<std::string> text);

    // The send button, the overlay's "取消", leaving the screen.
    void NavigationRightButtHandler();
    void cancelButt();
    void NavigationLeftButtHandler();
    // Saves or deletes the forum's draft.
    void handleForumDraft();

    // The voice panel: opened in place of the keyboard unless the forum
    // refuses voice (its reason is shown), closed when an input edits.
    void selectAudio();
    void showAudioView(bool show);
    // The forum's voice clip, kept with its draft; each does nothing without
    // a recorder. Loading a clip that was uploaded keeps its id and length
    // for a send whose upload fails.
    void saveVoiceCache();
    void loadVoiceCache();
    void cleanVoiceCache();
    // The location line's tap: the place picker.
    void handleLocationTip();
    // "Zequa客户端反馈" and "ipad客户端意见反馈" take no attachments.
    bool isFeedbackForum() const;

    // Builds the prefix list from the forum's prefix settings; true when it
    // offers a choice (more than one entry).
    bool setupPrefixArray();
    // The prefix wheel, made on the first call.
    const std::shared_ptr<ui::PickerView>& getPrefixPicker();
    // The prefix wheel: opens on the current choice, applies the wheel's row.
    void showPrefixPicker();
    void finishPickPrefix();

    const std::shared_ptr<ui::TextField>& titleField() const { return titleField_; }
    const std::shared_ptr<ZQCPlaceHolderTextView>& contentView() const { return contentView_; }
    const std::shared_ptr<ZQCMultiImageView>& multiImageView() const { return multiImageView_; }
    const std::shared_ptr<ZQCAudioRecordView>& voiceView() const { return voiceView_; }
    const std::shared_ptr<ZQCRoravaPicDisplayView>& roravaView() const { return roravaView_; }
    // The overlay shown while a send is under way.
    const std::shared_ptr<ui::View>& sendingWin() const { return sendingWin_; }
    const std::shared_ptr<ui::Label>& sendingLabel() const { return sendingLabel_; }
    const std::shared_ptr<ui::BarButtonItem>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ZQCRichMediaTipView>& locationTip() const { return locationTip_; }
    const std::shared_ptr<ui::Label>& prefixLabel() const { return prefixLabel_; }
    const std::shared_ptr<ui::PickerView>& prefixPicker() const { return prefixPicker_; }
    const std::vector<std::string>& prefixArray() const { return prefixArray_; }
    size_t prefixIndex() const { return prefixIndex_; }
    const std::shared_ptr<MXPServerAPI>& sendThreadAPI() const { return sendThreadAPI_; }
    const std::optional<std::string>& fID() const { return fID_; }
    bool posted() const { return posted_; }
    bool isNeedDraft() const { return isNeedDraft_; }
    bool vcodeShowedUp() const { return vcodeShowedUp_; }

    // ui::TextFieldDelegate, ui::TextViewDelegate
    bool shouldChangeCharacters(ui::TextField& field, base::Utf16Range range, const std::string& replacement) override;
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldChangeText(ui::TextView& view, base::Utf16Range range, const std::string& replacement) override;
    bool shouldBeginEditing(ui::TextView& view) override;
    // A caret move in the text keeps the caret in view.
    void didChangeSelection(ui::TextView& view) override;
    // Dragging the scroll area hides every panel and the keyboard.
    void willBeginDragging(ui::ScrollView& scrollView) override;

    // ZQCVoiceUploaderDelegate, ZQCImageUploadDelegate
    void zqcVoiceUploaderSucceed(ZQCVoiceUploader& uploader, const std::string& voiceMD5,
                                 const std::string& duration) override;
    void zqcVoiceUploaderFailed(ZQCVoiceUploader& uploader, const std::optional<base::Error>& error) override;
    int32_t imageUploadImageNum(ZQCImageUpload& upload) override;
    std::shared_ptr<const ui::Image> imageAtIndex(ZQCImageUpload& upload, int32_t index) override;
    void imageDidUploadSuccess(ZQCImageUpload& upload, const ZQCImageUploadResult& result) override;
    void imageDidUploadFailure(ZQCImageUpload& upload, const std::optional<base::Error>& error) override;

    // --- Tool bar and keyboard, emoticons and mentions, bubbles and tails ---
    static constexpr double kToolBarHeight = 47;
    static constexpr double kToolButtonSize = 42;
    static constexpr int64_t kBubbleCommand = 3001001;
    static constexpr const char* kTooManyEmoticonsText = "一次最多发送10个表情哦~";
    static constexpr const char* kMemberAlertTitle = "提示";
    static constexpr const char* kMemberAlertText = "开通会员即可使用";
    // Where the text sits under the title line: the offsets its
    // "contentTextView.top/left/right/height" placements name.
    struct TextPlacement {
        double top = 0;
        double left = 10;
        double right = -10;
        double height = 200;
    };

    // The tool bar follows the keyboard: "toolBar.bottom" is minus its height.
    void adjustToolBarPositionWithKeyboardHeight(double height, bool animated);
    // Keeps the caret in contCurrRange and takes the focus from both inputs.
    void resetToolbarFrame();
    // A tap on the scroll area, or a status-bar change: the text takes the focus.
    void tapOnContent();
    void reSetFrame();
    // Opens the contact picker (3000011) for the @ button.
    void shuldShowAtViewController();

    void selectEmoji();
    void insertContentWithString(const std::optional<std::string>& text);
    void selectAt();
    void selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                         const std::vector<std::shared_ptr<ZQCUserItem>>& listed);
    void selectedPerson(const std::shared_ptr<ZQCUserItem>& person);
    void cancelSelectedPersons();
    void addAtInfo(const std::string& mentions);
    // The emoticon keyboard's answers.
    void selectEmoticonWithSymbol(const std::string& symbol);
    void selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info);
    void deleteEmoticon();
    void showBubbleViewAtPoint(ui::Point point, const std::string& imagePath);
    void onRemoveBubbleImageView();
    void goToEmojiStore();
    void goToEmoticonDetail(const std::string& packageId);

    void selectPrivilege();
    void selectBubble();
    void selectTail();
    void showTailPanel(bool show);
    void doPreviewBubble(const std::optional<std::string>& url, const std::optional<std::string>& format,
                         bool scrollToCaret);
    void goToMemberStore();
    bool isUsingBubble() const;
    ui::EdgeInsets getBubbleEdgeInsets() const;
    int64_t getBubbleImgMinHeight() const;

    // The scroll area that holds the prefix row, the title and the text.
    const std::shared_ptr<ZQCAutoLayoutScrollView>& contentBgScrollView() const { return contentBgScrollView_; }
    const std::shared_ptr<ui::View>& toolbar() const { return toolbar_; }
    const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
    const std::shared_ptr<ui::Button>& emojiButton() const { return emojiButton_; }
    const std::shared_ptr<ui::Button>& aitaButton() const { return aitaButton_; }
    const std::shared_ptr<ui::Button>& privilegeButton() const { return privilegeButton_; }
    const std::shared_ptr<ui::Button>& attButton() const { return attButton_; }
    const std::shared_ptr<ui::ImageView>& photoCountIconView() const { return photoCountIconView_; }
    const std::shared_ptr<ui::ImageView>& roravaCountIconView() const { return roravaCountIconView_; }
    const std::shared_ptr<ui::ImageView>& dotImageViewForAudio() const { return dotImageViewForAudio_; }
    const std::shared_ptr<ui::ImageView>& xiaoYingDotImageView() const { return xiaoYingDotImageView_; }
    const std::shared_ptr<ui::ImageView>& dotImageViewForBubble() const { return dotImageViewForBubble_; }
    const std::shared_ptr<ui::ImageView>& dotImageViewForTail() const { return dotImageViewForTail_; }
    const std::shared_ptr<ZQCEmoticonPanel>& emojiPanel() const { return emojiPanel_; }
    const std::shared_ptr<ZQCMemberPanel>& memberPanel() const { return memberPanel_; }
    const std::shared_ptr<ZQCBubbleListView>& bubbleListView() const { return bubbleListView_; }
    const std::shared_ptr<ZQCTailPanel>& tailPanel() const { return tailPanel_; }
    const std::shared_ptr<ZQCPbBubbleBgView>& previewBubbleBgView() const { return previewBubbleBgView_; }
    const std::shared_ptr<ZQCBubbleTipView>& bubbleTipView() const { return bubbleTipView_; }
    double toolBarBottomConstant() const { return toolBarBottom_; }
    const TextPlacement& textPlacement() const { return textPlacement_; }
    double keyboardHeight() const { return keyboardHeight_; }
    base::Utf16Range contCurrRange() const { return contCurrRange_; }
    const std::optional<std::string>& bubbleUrl() const { return bubbleUrl_; }
    const std::optional<std::string>& bubbleFormat() const { return bubbleFormat_; }
    // --- end of the tool bar block ---
    // --- Attachments, their panels and their draft slots ---
    // What last took the keyboard's place.
    enum ToolPanelType : int32_t {
        kToolPanelKeyboard = 0,
        kToolPanelEmoji = 1,
        kToolPanelPhoto = 3,
        kToolPanelRorava = 5,
        kToolPanelXiaoYing = 6
    };
    static constexpr double kPanelHeight = 216;
    static constexpr const char* kRoravaLimitTitle = "非会员每天只能使用3次抱抱配图";
    static constexpr const char* kRoravaLimitMessage = "开通Zequa会员使用无限制";
    static constexpr const char* kVideoRecordedText = "录制视频成功";
    static constexpr const char* kVideoFailedText = "上传视频失败，请重新再试";

    // Photos: the strip in place of the keyboard, the picker at once when empty.
    void selectPhoto();
    // The hug picture: the held one in its view, else the picture-post kit.
    void showRorAvaViewController();
    // The video: the attached one's preview, else the kit's camera.
    void selectXiaoYingVideo();
    void createXiaoYingDisplayView();
    void showXiaoYingDisplayView();
    void handleXingYingDot();
    void clearXiaoYing();

    // Panels: at most one is shown; each opening hides the others first.
    void removeAllViews();
    bool removeRichMediaPanel();
    bool removeAudioView();
    bool removeRorAvaImageView();
    bool removePhotoView();
    void selectRichMedia();
    void showRichMediaPanel(bool show);

    int32_t toolPanelType() const { return toolPanelType_; }
    const std::shared_ptr<ZQCXiaoYingItem>& xiaoYingItem() const { return xiaoYingItem_; }
    const std::shared_ptr<ZQCXiaoYingDisplayView>& xiaoYingDisplayView() const { return xiaoYingDisplayView_; }
    const std::shared_ptr<ZQCRichMediaPanel>& richMediaPanel() const { return richMediaPanel_; }

    // ZQCMultiImageViewDelegate, ZQCRoravaPicDisplayViewDelegate,
    // MHPostKitControllerDelegate, XiaoYingShareDelegate,
    // TZQCXiaoYingDisplayViewDelegate
    void multiImageViewDataDidChange(ZQCMultiImageView& view) override;
    void roravaImageDidChange(bool shown) override;
    void postKitControllerDidReturn(MHPostKitController& kit, const std::shared_ptr<const ui::Image>& image,
                                    const std::string& content) override;
    void postKitControllerDidCancel(MHPostKitController& kit) override;
    void videoShareResult(int32_t result, const XiaoYingVideoShareInfo& info) override;
    void zqcXiaoYingDisplayViewDidClickDelete(ZQCXiaoYingDisplayView& view) override;
    // Gives the focus back to the input that had it, unless a panel or a
    // verification-code view has the keyboard's place.
    void restoreTheKeyboardState();

    // The restriction alerts shown with this screen as their listener:
    // button 1 opens the account page.
    static constexpr const char* kAccountPagePath = "/mo/q/account_page";
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;
    void pushAccountPage();
    // --- end of attachments ---

protected:
    ZQCSendThreadViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Hooks of the screens built on this one.
    virtual std::string sendText();
    virtual void handleUserReq() {}
    virtual void layoutTitle();
    // Builds the form and starts the call.
    virtual void doSendThread();
    // Checks what the send button may send; false when it said why not.
    virtual bool checkBeforeSending();

    // The send sequence the subclasses share.
    void beginSendThread();
    void sendSucceed(MXPServerAPI& api, bool ownCall);
    void failSendThread();
    void showSendingView();
    void setBackRightButtonEnabled();
    // A clip that the send would upload: voice allowed here and one ready.
    bool voiceClipWillSend() const;
    bool hasHugPicture() const;
    int32_t photoCount() const;

    void setNeedDraft(bool need) { isNeedDraft_ = need; }
    void setDoneSending() { posted_ = true; }
    void setButtonsEnabled(bool enabled);

    std::optional<std::string> fID_;
    std::optional<std::string> fName_;
    std::optional<std::string> ZQSStr_;
    bool enabledSendVoiceThread_ = true;
    std::optional<std::string> canSendVoiceThreadTips_;
    bool isUsingTail_ = false;
    std::string picParam_;
    std::optional<std::string> voiceMD5FromServer_;
    std::optional<std::string> voiceFileDuration_;

    std::shared_ptr<ui::TextField> titleField_;
    // The line under the title.
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ZQCPlaceHolderTextView> contentView_;

private:
    void setupSubViews();
    void setupSendingView();
    void setupPrefixRow();
    void loadDraft();
    void deleteDraftData();
    void mergeDraftData();
    void sendVoice();
    void sendVoiceFinished();
    void sendVoiceFailed();
    void uploadImage();
    void handleServerAPI(MXPServerAPI& api);
    void hideSendingWinHandler();
    void hidePrefixPicker();

    bool isHasPrefix_ = false;
    bool prefixMode_ = false;
    std::optional<std::string> prefixType_;
    std::optional<std::string> prefixText_;
    std::vector<std::string> prefixArray_;
    size_t prefixIndex_ = 0;

    bool isNeedDraft_ = true;
    bool posted_ = false;
    bool vcodeShowedUp_ = false;
    bool voiceHasUploaded_ = false;
    std::optional<std::string> voiceUploadedMD5Backup_;
    std::optional<std::string> voiceDurationBackup_;

    std::shared_ptr<ZQCSendThreadSeparateLinePrefixView> prefixView_;
    std::shared_ptr<ui::Label> prefixLabel_;
    std::shared_ptr<ui::PickerView> prefixPicker_;
    std::shared_ptr<void> wheelSource_;
    std::shared_ptr<ui::View> prefixPickerBar_;
    std::shared_ptr<ZQCMultiImageView> multiImageView_;
    std::shared_ptr<ZQCAudioRecordView> voiceView_;
    std::shared_ptr<ZQCRoravaPicDisplayView> roravaView_;
    std::shared_ptr<ui::View> sendingWin_;
    std::shared_ptr<ui::Label> sendingLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> sendingIndicator_;
    std::shared_ptr<ui::Button> sendingCancelButton_;
    std::shared_ptr<ui::BarButtonItem> sendButton_;
    std::shared_ptr<ui::BarButtonItem> backButton_;
    std::shared_ptr<MXPServerAPI> sendThreadAPI_;
    std::shared_ptr<ZQCImageUpload> imageUpload_;
    std::shared_ptr<ZQCVoiceUploader> voiceUploader_;
    std::shared_ptr<ZQCRichMediaTipView> locationTip_;
    std::shared_ptr<void> vcodeObserver_;
    std::vector<std::shared_ptr<void>> locationObservers_;

    // --- Tool bar and keyboard, emoticons and mentions, bubbles and tails ---
    void takeBubbleParameters(const ZQCSendThreadMessageDataConfig& config);
    void setupToolbar();
    void setupContentArea();
    // Where the rows above the text and the text itself go.
    ui::View& contentArea();
    // The rich-media panel, badges and dots, the bubble list, tip and preview.
    void finishToolBarSetup();
    void setUPOrangeView();
    void setupBubbleTip();
    void popupTipView();
    // Typing in the title takes the tip away.
    void fadeOutBubbleTip();
    void observeKeyboard(bool observe);
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);
    void keyboardWillChangeFrame(const base::Notification& notification);
    // The tail was edited or deleted: the focus goes back.
    void tailChange();
    void setupContentTouches();
    // An input begins editing: its buttons come back and the panels go.
    void switchToKeyboard(bool forText);
    void setToolButtonsEnabled(bool enabled);
    void applyTextPlacement();
    // Throws the emoticon panel away; the next press makes a new one.
    bool removeEmojiPanel();
    void showPanelInKeyboardPlace(const std::shared_ptr<ui::View>& panel);
    void resetBubbleListView();
    void bubbleHasBeenSet(const base::Notification& notification);
    void adjustTextViewForBubble(const ui::EdgeInsets& insets);
    void adjustBubblePreview(const ui::EdgeInsets& insets);
    void setBubbleDotsShown(bool shown);
    void setTailDotsShown(bool shown);
    // The text's height and the bubble behind it follow the text.
    void layoutScrollViewShouldSetContentOffset(bool scrollToCaret);
    base::Utf16Range caret() const;
    std::shared_ptr<ZQCSendThreadListeners> listeners();

    std::shared_ptr<ZQCAutoLayoutScrollView> contentBgScrollView_;
    std::shared_ptr<ui::View> toolbar_;
    std::shared_ptr<ui::Button> photoButton_;
    std::shared_ptr<ui::Button> emojiButton_;
    std::shared_ptr<ui::Button> aitaButton_;
    std::shared_ptr<ui::Button> privilegeButton_;
    std::shared_ptr<ui::Button> attButton_;
    std::shared_ptr<ui::ImageView> photoCountIconView_;
    std::shared_ptr<ui::Label> photoCountIconLabel_;
    std::shared_ptr<ui::ImageView> roravaCountIconView_;
    std::shared_ptr<ui::Label> roravaCountIconLabel_;
    std::shared_ptr<ui::ImageView> dotImageViewForAudio_;
    std::shared_ptr<ui::ImageView> xiaoYingDotImageView_;
    std::shared_ptr<ui::ImageView> dotImageViewForBubble_;
    std::shared_ptr<ui::ImageView> dotImageViewForTail_;
    std::shared_ptr<ZQCEmoticonPanel> emojiPanel_;
    std::shared_ptr<ZQCMemberPanel> memberPanel_;
    std::shared_ptr<ZQCBubbleListView> bubbleListView_;
    std::shared_ptr<ZQCTailPanel> tailPanel_;
    std::shared_ptr<ZQCPbBubbleBgView> previewBubbleBgView_;
    std::shared_ptr<ZQCBubbleTipView> bubbleTipView_;
    std::shared_ptr<ZQCSendThreadListeners> listeners_;
    std::vector<std::shared_ptr<void>> keyboardObservers_;
    std::shared_ptr<void> bubbleObserver_;
    std::shared_ptr<void> tailObserver_;
    std::shared_ptr<void> statusBarObserver_;
    double toolBarBottom_ = 0;
    double keyboardHeight_ = 0;
    TextPlacement textPlacement_;
    base::Utf16Range currentRange_;
    base::Utf16Range contCurrRange_;
    uint64_t emojiCount_ = 0;
    std::optional<std::string> bubbleUrl_;
    std::optional<std::string> bubbleFormat_;
    std::optional<std::string> bubbleEndTime_;
    double heightForBubbleView_ = 0;
    // --- end of the tool bar block ---
    // --- Attachments, their panels and their draft slots ---
    void setupRichMediaPanel();
    void setupVoiceCallbacks();
    void beforeRecordVoice();
    void finishedRecordVoice();
    void setRecordingLock(bool locked);
    void setupAttachmentViews();
    void loadAttachmentDrafts(bool hasRecord);
    void saveAttachmentDrafts();
    void deleteAttachmentDrafts();
    void loadXiaoYingDraft();
    void onXiaoYingVideoSuccess();
    void onXiaoYingVideoFail();
    void onXiaoYinSendSuccess(MXPServerAPI& api);
    void showPanel(const std::shared_ptr<ui::View>& panel);

    std::weak_ptr<ui::ViewController> fatherViewController_;
    // The input that last began editing.
    std::weak_ptr<ui::View> firstResponder_;
    int32_t toolPanelType_ = kToolPanelKeyboard;
    std::shared_ptr<ZQCXiaoYingItem> xiaoYingItem_;
    std::shared_ptr<ZQCXiaoYingDisplayView> xiaoYingDisplayView_;
    std::shared_ptr<ZQCPictureModel> pictureModel_;
    std::shared_ptr<ZQCRichMediaPanel> richMediaPanel_;
    // --- end of attachments ---
};
