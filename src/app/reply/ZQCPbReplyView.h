/*
 * Gathers the input bar, tool panel, emoticon panel and uploaders in one view that acts as the
 * delegate of the parts it hosts. Their callbacks land in the overridden methods, which update
 * badges, text or tips and then recompute the send button through setInputBarSendButtonState() and
 * isReadyToSend(). The hosted parts are held strongly, while the owner's screen and the listener
 * are held weakly and locked at each use, so either may be gone when a callback arrives. The tool
 * panel may not exist yet, and questions about pictures and clips allow for that. The input bar
 * and its badges, by contrast, have to be in place before a panel can report anything.
 */
#pragma once

#include "app/composer/ZQCInputPanel.h"
#include "app/media/ZQCImageUpload.h"
#include "app/media/ZQCVoiceUploader.h"
#include "app/photos/MHPostKitController.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/reply/ZQCEmoticonPanelDelegate.h"
#include "app/reply/ZQCPostInputBarDelegate.h"
#include "app/uifoundation/ZQCPersonSearchViewControllerDelegate.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Notification;
class ObserverToken;
} // namespace base
namespace ui {
class ImageView;
class Label;
class TapGestureRecognizer;
class TextView;
class ViewController;
} // namespace ui

// Pointers and references to these types are enough in this header. A source that calls their
// methods has to include the full headers itself.
class ZQCAntiStat;
class ZQCBubbleTipView;
class ZQCEmoticonPanel;
class ZQCPbReplayModel;
class ZQCPbReplayViewDelegate;
class ZQCPostInputBar;
class ZQCRichMediaTipView;

// The reply box the thread, floor, featured-detail and reply-me pages put at
// the bottom of their screens: the input bar riding on the keyboard, the tool
// panel or the emoticon panel; the target (thread, post, sub-post, person
// answered); drafts per account and target; uploads of the voice clip and
// the pictures before the post; the post and its answer, told to the owner
// through ZQCPbReplayViewDelegate. Main thread.
class ZQCPbReplyView : public ui::View,
                       public ZQCPostInputBarDelegate,
                       public ZQCEmoticonPanelDelegate,
                       public ZQCInputPanelEventDelegate,
                       public ZQCMultiImageViewDelegate,
                       public ZQCRoravaPicDisplayViewDelegate,
                       public MHPostKitControllerDelegate,
                       public ZQCImageUploadDelegate,
                       public ZQCVoiceUploaderDelegate,
                       public ui::AlertViewDelegate,
                       public ui::GestureRecognizerDelegate {
public:
    static constexpr double kHeight = 59;
    // Input bar options: no picture-count badge, no recorded-voice badge.
    static constexpr uint64_t kHidePictureBadge = 256;
    // Each option is a bit of its own, 256 being bit 8 and 512 bit 9, so they combine in one mask:
    // 256 | 512 = 768 asks for neither badge.
    static constexpr uint64_t kHideVoiceBadge = 512;
    // Reply styles: to the thread, inside a floor.
    static constexpr int32_t kReplyThread = 0;
    static constexpr int32_t kReplyFloor = 1;

    static constexpr const char* kSaveDraftNotification = "kZQCPBUserSaveDraftNotification";
    static constexpr const char* kSendReplayFinishNotification = "kZQCSendReplayFinishNotification";
    static constexpr const char* kReplyCacheNotification = "ZQCReplyCacheNotification";
    static constexpr const char* kVcodeShowNotification = "kVcodeShowNotification";
    static constexpr const char* kAppWillEnterBackgroundNotification = "kZQClientAppWillEnterBackground";
    static constexpr const char* kDraftMarker = "[草稿待发送]";
    static constexpr const char* kNoDraftMarker = "回复楼主";
    static constexpr const char* kCacheNameSpace = "ZQCReplyCache";
    static constexpr const char* kCacheKey = "ZQCReplyCacheKey";
    static constexpr const char* kCacheKeyArray = "ZQCReplyCacheKeyArray";
    static constexpr size_t kMaxDrafts = 3;

    // Texts of the send path.
    static constexpr const char* kNoNetworkText = "你的网络有些问题，请重新再试试!";
    static constexpr const char* kEmptyReplyText = "回复内容不能为空, 请重新输入！";
    static constexpr const char* kTooManyPicturesText = "添加图片超过10张，请删除一张";
    static constexpr const char* kReplyFailedText = "回复失败，重新再试试吧!";
    static constexpr const char* kReplySucceededText = "回复成功！";
    static constexpr const char* kMutedByStarterText = "您已被楼主禁言一天。在此期间内，不可回复或@楼主。";
    static constexpr const char* kMutedByStarterButton = "知道了";
    // Held as text, so a numeric code has to be turned into a string before it is compared with
    // this one.
    static constexpr const char* kMutedByStarterCode = "230277";
    static constexpr double kVoiceFailureToastSeconds = 1.5;
    // The video kit's event for a published reply with a video.
    static constexpr const char* kVideoReplyEvent = "XYZequaShare";

    // The constructor is protected, so outside code gets a box through here, already owned by a
    // shared_ptr. That ownership matters: the picker's answer object and the delayed or stored
    // blocks take weak references to the box, which need a shared owner to lock.
    static std::shared_ptr<ZQCPbReplyView> create(const ui::Rect& frame = {});
    // Defined out of line because antiStat_ is a unique_ptr to a type that is only forward
    // declared here. An inline destructor would need the complete ZQCAntiStat in this header.
    ~ZQCPbReplyView() override;

    // Owners' operations.
    void initInputBarWithStyleOptions(uint64_t options);
    void layoutInputBarWithStyleOptions(uint64_t options, std::optional<std::string> voiceTip);
    // The person, post and sub-post ids are the same three that the draft methods below take, so a
    // target set here and a draft looked up there must use matching ids.
    void setReplyContent(const std::optional<std::string>& text, const std::optional<std::string>& uid,
                         const std::optional<std::string>& postId, const std::optional<std::string>& subPostId,
                         bool beginEditing);
    // Closes the keyboard and the panels; the draft stays when `keepDraft`.
    void cancelKeyBoard(bool keepDraft);
    void cancelUpload();
    void onSuperViewWillDisappear();
    void reAddRemovedViews();
    void addKeyboardObserver();
    void removeKeyboardObserver();
    void updateDotForBubble();
    static bool isLogined();
    static ui::Size targetSizeWithOriginSize(ui::Size origin, ui::Size target);
    void beginEditting();

    // Sending (the send tap, the uploads, the request and its answer).
    bool zqcPostInputBarShouldSend(ZQCPostInputBar& bar) override;
    bool canSendContent();
    void setPBVCNavigationButtonEnable(bool enable);
    void uploadVoice();
    void uploadVoiceFinished();
    void uploadVoiceFailed();
    void uploadImage();
    void sendMsgHandler();
    void onCompletion(ZQCPbReplayModel& model);
    void onXiaoYingReplySuccess();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    // Drafts.
    std::optional<std::string> cacheKeyByUid(const std::optional<std::string>& uid,
                                             const std::optional<std::string>& postId,
                                             const std::optional<std::string>& subPostId) const;
    std::optional<std::string> getCachedContentByUid(const std::optional<std::string>& uid,
                                                     const std::optional<std::string>& postId,
                                                     const std::optional<std::string>& subPostId) const;
    // The arguments name the target and carry no text, so what gets kept comes from the box
    // itself. Call this while the box still holds the words to be kept, before they are cleared or
    // replaced.
    void updateCacheWithUid(const std::optional<std::string>& uid, const std::optional<std::string>& postId,
                            const std::optional<std::string>& subPostId);
    void removeCacheWithUid(const std::optional<std::string>& uid, const std::optional<std::string>& postId,
                            const std::optional<std::string>& subPostId);
    void onUpdateReplyCache();
    // Going to the background takes the same route as a finished choice of mentions, so a change
    // to onUpdateReplyCache() affects both.
    void onAppWillEnterBackground() { onUpdateReplyCache(); }
    void cheackSaveDraft();

    // Attachments and tips.
    bool isReadyToSend() const;
    // The meeting point of the attachment callbacks: after text, pictures, the hug picture, a clip
    // or mentions change, they end here. It keeps no state of its own and asks isReadyToSend()
    // afresh, so calling it more than once does no harm.
    void setInputBarSendButtonState() override;
    void multiImageViewDataDidChange(ZQCMultiImageView& view) override;
    void recordedVoiceFileReady(bool ready) override;
    void onRecordViewBeginRecording() override;
    void onRecordViewEndRecording() override;
    bool zqcInputPanelShouldRespondVoice(ZQCInputPanel& panel) override;
    void needShowLocation(bool show, const std::shared_ptr<ZQCLocationItem>& place) override;
    void zqcInputPanelLeavesWithInput() override;
    // The reply area's screens the tool panel opens: the tail list and the
    // place picker.
    static ZQCInputPanelScreens inputPanelScreens();
    // The friend picker's answer: with anyone chosen the mentions are
    // written, otherwise as a cancel.
    void selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                         const std::vector<std::shared_ptr<ZQCUserItem>>& listed);
    // Also the route for an answer with nobody in it, so a picker closed by its back button and
    // one confirmed with an empty choice end the same way.
    void cancelSelectedPersons();
    void selectEmoticonWithSymbol(const std::string& symbol) override;
    void selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) override;
    void showBubbleViewAtPoint(ui::Point point, const std::string& imagePath) override;
    void removeBubbleImageView() override;
    // A second entry to the same removal, so bubbles go the same way whichever name is called.
    void onRemoveBubbleImageView() { removeBubbleImageView(); }
    void deleteEmoticon() override;
    // The result without the kit's controller. The delegate override below drops its controller
    // argument and comes here, so code that has just the picture and its text can use the same
    // path.
    void postKitControllerDidReturn(const std::shared_ptr<const ui::Image>& image, const std::string& content);
    void postKitControllerDidCancel();
    void postKitControllerDidReturn(MHPostKitController&, const std::shared_ptr<const ui::Image>& image,
                                    const std::string& content) override {
        postKitControllerDidReturn(image, content);
    }
    void postKitControllerDidCancel(MHPostKitController&) override { postKitControllerDidCancel(); }
    // The argument decides only whether the hug picture's view is visible. The badge count is
    // taken from the picture itself, so a hidden picture still counts.
    void roravaImageDidChange(bool shown) override;
    bool isShowingRorAvaImage() const;
    static void showPromptWithString(const std::string& text);
    // The post bubble's expiry tip, made once, 2 s after editing begins on
    // the thread and featured pages.
    void setupBubbleTipView();
    // In seconds. The tip's place is worked out when the delay ends, not when editing begins, so
    // it follows the emoticon button as it is at that moment.
    static constexpr double kBubbleTipDelay = 2;

    // Input bar callbacks.
    void zqcPostInputBarWillChangeHeight(ZQCPostInputBar& bar, float difference) override;
    void zqcPostInputBarShouldShowAtViewController(ZQCPostInputBar& bar, bool show) override;
    void zqcPostInputBarDidBeginEditing(ZQCPostInputBar& bar) override;
    void zqcPostInputBarTextViewDidChange(ZQCPostInputBar& bar) override;
    void hideEmojiAndPhotoPanel(bool hide) override;
    void zqcPostInputBarMoreBtnPressed() override;
    void zqcPostInputBarEmoticonBtnPressed() override;
    void zqcPostInputBarKeyBoardButtonPressed() override;

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    // Properties.
    const std::shared_ptr<ZQCPbReplayModel>& pbReplayModel() const { return pbReplayModel_; }
    // Locks the weak reference, so the answer is null once the screen is gone. Keep the returned
    // pointer in a local for the length of the work rather than asking again between a test and a
    // use.
    std::shared_ptr<ui::ViewController> fatherViewController() const { return father_.lock(); }
    // Held weakly, here and in setDelegate(), so the box does not keep its owner alive. A strong
    // reference would form a cycle wherever the owner also holds the box.
    void setFatherViewController(std::weak_ptr<ui::ViewController> father) { father_ = std::move(father); }
    std::shared_ptr<ZQCPbReplayViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCPbReplayViewDelegate> delegate) { delegate_ = std::move(delegate); }
    int32_t replyFrom() const { return replyFrom_; }
    void setReplyFrom(int32_t value);
    bool isPBViewReplay() const { return isPBViewReplay_; }
    void setIsPBViewReplay(bool value) { isPBViewReplay_ = value; }
    int32_t replayStyle() const { return replayStyle_; }
    // Stored as given, with no range check; kReplyThread (0) and kReplyFloor (1) are the values
    // named above.
    void setReplayStyle(int32_t style) { replayStyle_ = style; }
    const std::optional<std::string>& upLoadPicInfo() const { return upLoadPicInfo_; }
    bool isCancleUpload() const { return isCancleUpload_; }
    // Changes the flag alone and does not call cancelUpload(), so setting it stops nothing by
    // itself.
    void setIsCancleUpload(bool value) { isCancleUpload_ = value; }
    const std::optional<std::string>& forumId() const { return forumId_; }
    // This setter and the ones after it, down to setZqs(), just store the value. No draft is
    // loaded, no text replaced and no layout run, so set the ids before calling anything that
    // reads them.
    void setForumId(std::optional<std::string> value) { forumId_ = std::move(value); }
    const std::optional<std::string>& barName() const { return barName_; }
    void setBarName(std::optional<std::string> value) { barName_ = std::move(value); }
    const std::optional<std::string>& threadId() const { return threadId_; }
    void setThreadId(std::optional<std::string> value) { threadId_ = std::move(value); }
    const std::optional<std::string>& postId() const { return postId_; }
    void setPostId(std::optional<std::string> value) { postId_ = std::move(value); }
    const std::optional<std::string>& subPostId() const { return subPostId_; }
    void setSubPostId(std::optional<std::string> value) { subPostId_ = std::move(value); }
    const std::optional<std::string>& repostID() const { return repostID_; }
    void setRepostID(std::optional<std::string> value) { repostID_ = std::move(value); }
    const std::optional<std::string>& replyUid() const { return replyUid_; }
    void setReplyUid(std::optional<std::string> value) { replyUid_ = std::move(value); }
    const std::optional<std::string>& replyNumStr() const { return replyNumStr_; }
    void setReplyNumStr(std::optional<std::string> value) { replyNumStr_ = std::move(value); }
    const std::optional<std::string>& zqs() const { return zqs_; }
    void setZqs(std::optional<std::string> value) { zqs_ = std::move(value); }
    bool isUsingTail() const { return isUsingTail_; }
    void setIsUsingTail(bool value) { isUsingTail_ = value; }
    bool isShowXiaoYing() const { return showXiaoYing_; }
    void setShowXiaoYing(bool value) { showXiaoYing_ = value; }
    bool isSendingThread() const { return isSendingThread_; }
    bool needLayoutWhenKeyboardHidden() const { return needLayoutWhenKeyboardHidden_; }
    double keyboardHeight() const { return keyboardHeight_; }
    const std::optional<std::string>& voiceUploadMD5() const { return voiceUploadMD5_; }
    const std::optional<std::string>& voiceDurationInfo() const { return voiceDurationInfo_; }
    ZQCAntiStat& antiStat();

    // These accessors return references to the members, so a caller that keeps a part longer than
    // the box has to copy the shared_ptr. Expect null from parts that are made on demand, such as
    // the tool panel and the tips.
    const std::shared_ptr<ZQCPostInputBar>& inputBar() const { return inputBar_; }
    const std::shared_ptr<ZQCInputPanel>& inputPanel() const { return inputPanel_; }
    const std::shared_ptr<ZQCEmoticonPanel>& emoticonPanel() const { return emoticonPanel_; }
    const std::shared_ptr<ZQCRichMediaTipView>& locationTipView() const { return locationTipView_; }
    const std::shared_ptr<ZQCBubbleTipView>& bubbleTipView() const { return bubbleTipView_; }
    const std::optional<std::string>& bubbleEndTime() const { return bubbleEndTime_; }
    const std::shared_ptr<ui::ImageView>& photoCountIconView() const { return photoCountIconView_; }
    const std::shared_ptr<ui::Label>& photoCountIconLabel() const { return photoCountIconLabel_; }
    const std::shared_ptr<ui::ImageView>& voiceReadyIconView() const { return voiceReadyIconView_; }
    const std::shared_ptr<ZQCImageUpload>& imageUpload() const { return imageUpload_; }
    const std::shared_ptr<ZQCVoiceUploader>& voiceUploader() const { return voiceUploader_; }

    // What the thread and floor pages read.
    std::shared_ptr<ZQCPlaceHolderTextView> growingTextView() const;
    uint64_t inputBarStyleOptions() const;
    bool isEditing() const;

    // The picture uploader's questions.
    int32_t imageUploadImageNum(ZQCImageUpload& upload) override;
    std::shared_ptr<const ui::Image> imageAtIndex(ZQCImageUpload& upload, int32_t index) override;
    int32_t picTypeAtIndex(ZQCImageUpload& upload, int32_t index) override;
    void imageDidUploadSuccess(ZQCImageUpload& upload, const ZQCImageUploadResult& result) override;
    void imageDidUploadFailure(ZQCImageUpload& upload, const std::optional<base::Error>& error) override;
    void zqcVoiceUploaderSucceed(ZQCVoiceUploader& uploader, const std::string& voiceMD5,
                                 const std::string& voiceDuration) override;
    void zqcVoiceUploaderFailed(ZQCVoiceUploader& uploader, const std::optional<base::Error>& error) override;

protected:
    explicit ZQCPbReplyView(const ui::Rect& frame);

private:
    void setUp();
    void observe();
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);
    void keyboardWillChangeFrame(const base::Notification& notification);
    void layoutBadges(uint64_t options);
    void setupLocationTip();
    void placeOnKeyboard();
    void placeOnPanel(ui::View& panel);
    void hideSubPanels(bool hideRecorder);
    // postKitControllerDidReturn() uses inputPanel_ straight after this call without testing it,
    // so the panel has to be there on return, whether it is new or was made earlier.
    void makeInputPanel();
    // Has to run before linkEmoticonPanel(), which sets its blocks on emoticonPanel_ without a
    // null test.
    void makeEmoticonPanel();
    // The panel's shop and pack links open over the owner's screen.
    void linkEmoticonPanel();
    void onTipTapped();
    std::shared_ptr<ZQCPersonSearchViewControllerDelegate> pickerAnswer();
    void enableInputsAfterSend();
    void showFailureTexts(const std::optional<base::Error>& error);
    // This and the two questions below answer 0 or false while the tool panel is missing, so they
    // can be asked at any point in the box's life. Pictures and the hug picture are counted apart;
    // a total has to add them.
    int32_t photoCount() const;
    bool hasHugPicture() const;
    bool hasVoiceClip() const;
    void rememberVoiceClip();
    double superHeight() const;
    double pageBottom() const;

    std::shared_ptr<ZQCPbReplayModel> pbReplayModel_;
    std::weak_ptr<ui::ViewController> father_;
    std::weak_ptr<ZQCPbReplayViewDelegate> delegate_;
    int32_t replyFrom_ = 0;
    bool isPBViewReplay_ = false;
    int32_t replayStyle_ = kReplyThread;
    std::optional<std::string> upLoadPicInfo_;
    bool isCancleUpload_ = false;
    std::optional<std::string> forumId_;
    std::optional<std::string> barName_;
    std::optional<std::string> threadId_;
    std::optional<std::string> postId_;
    std::optional<std::string> subPostId_;
    std::optional<std::string> repostID_;
    std::optional<std::string> replyUid_;
    std::optional<std::string> replyNumStr_;
    std::optional<std::string> zqs_;
    std::unique_ptr<ZQCAntiStat> antiStat_;
    bool isUsingTail_ = false;
    bool isSendingThread_ = false;
    bool showXiaoYing_ = false;
    // Set when the bar reports that editing has begun, before the test that decides about the
    // bubble tip, so it becomes true on pages without a tip too.
    bool isEditing_ = false;
    bool needLayoutWhenKeyboardHidden_ = true;
    double keyboardHeight_ = 0;
    // The uploader reports the sum and the duration in one success call, so the two describe the
    // same clip and have to be replaced or dropped together.
    std::optional<std::string> voiceUploadMD5_;
    std::optional<std::string> voiceDurationInfo_;
    // The clip the kept voice upload belongs to: its file and length.
    std::optional<std::string> uploadedVoiceFile_;
    // Starts at 0 while uploadedVoiceFile_ is empty, so the length means something only next to a
    // file.
    double uploadedVoiceDuration_ = 0;

    // The mention and emoticon callbacks use the bar without a null test, so it has to exist
    // before a picker or an emoticon panel can answer.
    std::shared_ptr<ZQCPostInputBar> inputBar_;
    // Null until makeInputPanel() runs. Until then a reply can consist of text alone, and
    // isReadyToSend() judges the bar's text by itself.
    std::shared_ptr<ZQCInputPanel> inputPanel_;
    std::shared_ptr<ZQCEmoticonPanel> emoticonPanel_;
    // Placed in the owner's view, not inside this one. Removing or hiding the box therefore leaves
    // the strip on screen until it is dealt with separately; the same goes for the bubble tip.
    std::shared_ptr<ZQCRichMediaTipView> locationTipView_;
    // Doubles as the mark that the tip has had its turn: it stays set even when the tip declined
    // to show or has faded, and a non-null value stops another from being made. Resetting it lets
    // the tip appear again.
    std::shared_ptr<ZQCBubbleTipView> bubbleTipView_;
    // Read from the user defaults while the tip is set up, and empty before that or when nothing
    // is stored under the key.
    std::optional<std::string> bubbleEndTime_;
    // The bar's own picture badge, label and voice badge. The picture and recorder callbacks use
    // them without a null test, so they have to be created before those parts are able to report.
    std::shared_ptr<ui::ImageView> photoCountIconView_;
    std::shared_ptr<ui::Label> photoCountIconLabel_;
    std::shared_ptr<ui::ImageView> voiceReadyIconView_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGestureRecogizer_;
    std::shared_ptr<ZQCImageUpload> imageUpload_;
    std::shared_ptr<ZQCVoiceUploader> voiceUploader_;
    // Strong in this direction, weak in the other: the object refers back to the box through a
    // weak_ptr, so the pair can be freed.
    std::shared_ptr<ZQCPersonSearchViewControllerDelegate> pickerAnswer_;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
    // Kept apart from observers_, so the keyboard subscriptions can be dropped and taken up again
    // while the others stay.
    std::vector<std::shared_ptr<base::ObserverToken>> keyboardObservers_;
};
