#pragma once

#include "app/chat/ZQCIMChatMessagesViewController.h"
#include "app/chat/ZQCIMRefreshTableHeaderView.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/AlertView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCIMChatInfo;
class ZQCIMChatModelManager;
class ZQCIMMsgItem;
struct ZQCMessageData;

namespace base {
class Notification;
}

class ZQCEmoticonInfo;
class ZQCImageUploadModel;
struct ZQCForumShareContent;

namespace ui {
class ActionSheet;
class ActionSheetDelegate;
class Image;
class Label;
} // namespace ui

// The screen of one conversation, the base of the group, private,
// forum-account and room screens. It never owns messages: the shared chat
// message manager keeps the current conversation's list and announces loads
// and changes; the screen keeps counters of how much of that list it shows.
// It pages older messages in from the pull-to-load header, follows new
// messages and send answers, hints at new messages while the reader is
// further up, and plays the festive effects of a few words.
//
// Every appearance registers the tap, answer and change observers and loads
// again after 0.1 s; every disappearance drops them, so a covered screen
// reacts to nothing until it is shown again. Main thread.
class ZQCIMChatViewController : public ZQCIMChatMessagesViewController,
                                public ZQCIMChatMessagesViewControllerDelegate,
                                public ZQCIMChatMessagesViewControllerDataSource,
                                public ZQCIMRefreshTableHeaderViewDelegate,
                                public ZQCIMServiceDelegate,
                                public ui::AlertViewDelegate {
public:
    static constexpr const char* kGroupChatUnReadChangedNotification = "ZQCIMGroupChatUnReadChangedNotification";
    static constexpr const char* kVoiceButtonStatus = "kVoiceButtonStatus";
    static constexpr const char* kInputTextFieldStatus = "kInputTextFieldStatus";
    static constexpr const char* kGetUnreadCountMethod = "kGetUnreadCount";
    // Tap and change notifications of the cells and bubbles.
    static constexpr const char* kTranslateOrShowBigViewNotification = "kIMChatTranslateOrShowBigViewNotification";
    static constexpr const char* kPhotoViewTapNotification = "kIMChatPhotoViewTapNotification";
    static constexpr const char* kEnterOfficialForumMsgNotification = "kEnterOfficialForumMsgNotification";
    static constexpr const char* kPhotoViewLongPressNotification = "kIMChatPhotoViewLongPressNotification";
    static constexpr const char* kDeleteItemNotification = "kIMChatDeleteItemNotification";
    static constexpr const char* kEnterPhotoViewNotification = "kIMChatEnterPhotoViewNotification";
    static constexpr const char* kVoiceViewTapNotification = "kIMChatVoiceViewTapNotification";
    static constexpr const char* kWebUrlTapNotification = "kIMChatWebUrlTapNotification";
    static constexpr const char* kResendButtonClickNotification = "kIMChatResendButtonClickNotification";
    static constexpr const char* kForumSharePressNotification = "kIMChatForumSharePressNotification";
    static constexpr const char* kMsgItemUpdateNotification = "kZQCIMMsgItemUpdateNotification";
    static constexpr const char* kEarModelNotification = "ZQCIMEARModelNotification";
    // The festive effect's place among the view's subviews, and its tag.
    static constexpr long kEggsViewTag = 1999;
    static constexpr double kEggsSeconds = 5;
    static constexpr double kLoadDelay = 0.1;
    static constexpr double kMetionLabelHeight = 30;
    // A page is applied with the first old message this far below the top.
    static constexpr double kPageTopGap = 60;

    // The id is the subclass's to use.
    static std::shared_ptr<ZQCIMChatViewController> initWithChatObjId(const std::optional<std::string>& chatObjId);
    ~ZQCIMChatViewController() override;

    const std::shared_ptr<ZQCIMChatInfo>& chatInfo() const { return chatInfo_; }
    void setChatInfo(std::shared_ptr<ZQCIMChatInfo> chatInfo) { chatInfo_ = std::move(chatInfo); }
    const std::optional<std::string>& chatObjName() const { return chatObjName_; }
    void setChatObjName(std::optional<std::string> name) { chatObjName_ = std::move(name); }
    const std::optional<std::string>& chatObjPortraitUrl() const { return chatObjPortraitUrl_; }
    void setChatObjPortraitUrl(std::optional<std::string> url) { chatObjPortraitUrl_ = std::move(url); }
    int64_t enterIMChatType() const { return enterIMChatType_; }
    void setEnterIMChatType(int64_t type) { enterIMChatType_ = type; }
    int64_t sourceType() const { return sourceType_; }
    void setSourceType(int64_t type) { sourceType_ = type; }

    int64_t count() const { return count_; }
    int64_t saveStartIndex() const { return saveStartIndex_; }
    double scrollToPosition() const { return scrollToPosition_; }
    const std::string& messageID() const { return messageID_; }
    int64_t growingCount() const { return growingCount_; }
    void setGrowingCount(int64_t count) { growingCount_ = count; }
    int32_t loadFromStorageStep() const { return loadFromStorageStep_; }
    void setLoadFromStorageStep(int32_t step) { loadFromStorageStep_ = step; }
    bool needLoadFromCache() const { return needLoadFromCache_; }
    void setNeedLoadFromCache(bool need) { needLoadFromCache_ = need; }
    bool isPartialReloadDataInLoadMore() const { return isPartialReloadDataInLoadMore_; }
    void setIsPartialReloadDataInLoadMore(bool partial) { isPartialReloadDataInLoadMore_ = partial; }
    bool reloading() const { return reloading_; }
    int64_t unReadCount() const { return unReadCount_; }
    bool showBigPicLock() const { return showBigPicLock_; }
    void setShowBigPicLock(bool lock) { showBigPicLock_ = lock; }
    const std::optional<std::string>& clickedUrl() const { return clickedUrl_; }
    void setClickedUrl(std::optional<std::string> url) { clickedUrl_ = std::move(url); }
    const std::shared_ptr<ZQCIMMsgItem>& resendItem() const { return resendItem_; }
    void setResendItem(std::shared_ptr<ZQCIMMsgItem> item) { resendItem_ = std::move(item); }
    const std::shared_ptr<ZQCIMRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<ui::Label>& messageMetionLabel() const { return messageMetionLabel_; }

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void reset();
    void resetAllStatus();
    // The private chat's has two lines.
    virtual void setupNavTitle(const std::optional<std::string>& title);
    bool isSameAsChatObj(const std::optional<std::string>& chatObjId, int32_t chatMsgType) const;
    void cleanBeforeReturn() override;
    void updateStatusBarHidden(bool hidden);
    void needforcedRefresh() { isNeedForcedRefreshing_ = true; }
    void resetForcedRefreshStatus() { isNeedForcedRefreshing_ = false; }
    bool isNeedForcedRefresh() const { return isNeedForcedRefreshing_; }
    void setInfomation();
    // ui::AlertViewDelegate: any button of the screen's alerts leaves it.
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) override;

    // Loading.
    void loadChatMsgs();
    void loadChatMsgsFromCache();
    void requestHistoryData();
    void handleMsgChangedNotification(const base::Notification& notification);
    void handleLoadMsgs(const base::Dictionary& info);
    void handleLoadMoreMsgs(const base::Dictionary& info);
    void handleIMChatMessageGetNotification(const base::Dictionary& info);
    void handleAckMsg(const base::Dictionary& info);
    void handleAfterChatMessage(bool force, bool canScrollToBottom);
    void doneLoadingTableViewData(const base::Dictionary& options);
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    // A message-bus answer, passed on to the chat message manager.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    // Refreshes the visible cell of a picture message.
    void updateVisilbeCell(const std::shared_ptr<ZQCIMMsgItem>& item, long toIndex);

    // New-message hint and festive effects.
    void showNewMessageMetionLabel();
    void metionLabelClick();
    void removeMetionLabel();
    void showEggs() { showEggs(false); }
    void showEggs(bool own);

    // Hooks the screens above fill.
    virtual void layoutView() {}
    virtual void handleAfterLoadMsg() {}
    virtual void handleDigestMessage() {}
    virtual void handleBigEmojiNotification(const base::Notification& /*notification*/) {}
    virtual void sendMessage(const base::Value& /*message*/, int32_t /*mediaType*/,
                             const std::shared_ptr<base::Dictionary>& /*extraInfo*/) {}

    // Sending, resending and deleting.
    using ZQCIMChatMessagesViewController::sendPressed;
    void sendPressed(const std::shared_ptr<ui::View>& sender, const std::string& text) override;
    void handleAfterCreateMsgItem(const base::Notification& notification);
    void handleAfterDeleteMsgItem(const base::Notification& notification);
    void handleDeleteMsgItemNotification(const base::Notification& notification);
    void resendItem(const base::Notification& notification);
    void updateDBFunEmojiNotification(const base::Notification& notification);

    // Taps on messages.
    void handleTranslateOrBigView(const base::Notification& notification);
    void photoViewTap(const base::Notification& notification);
    void enterOfficialForumMsg(const base::Notification& notification);
    void profileLongPressed(const base::Notification& notification);
    void enterIMPhotoView(const base::Notification& notification);
    void voiceViewDidTouched(const base::Notification& notification);
    void webUrlDidTouched(const base::Notification& notification);
    void didKeyBoardHideCompletion();
    // Pushes the web page of a link; nothing for one that is no web address.
    void showWebView(const std::string& url);
    void forumShareTap(const base::Notification& notification);
    void handleLoadImageURLArray(const base::Dictionary& info);

    // ZQCIMChatMessagesViewControllerDataSource and the row part of the delegate.
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ZQCIMMsgItem> bubbleDataForRowAtIndexPath(const ui::IndexPath& indexPath) override;
    std::optional<std::string> timestampForRowAtIndexPath(const ui::IndexPath& indexPath) override;
    int32_t messageStyleForRowAtIndexPath(const ui::IndexPath& indexPath) override;
    bool answersGetUploadNameSpaceId() const override { return true; }
    std::optional<std::string> getUploadNameSpaceId() override;

    // ZQCIMRefreshTableHeaderViewDelegate
    void zqRefreshTableHeaderDidTriggerRefresh(ZQCIMRefreshTableHeaderView& header) override;
    bool zqRefreshTableHeaderDataSourceIsLoading(ZQCIMRefreshTableHeaderView& header) override;
    // Scrolling, passed on to the header.
    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;

    // Sending, resending and deleting at work (ZQCIMChatViewControllerSending.cpp).
    static constexpr size_t kMaxTextLength = 3000;
    static constexpr const char* kTextTooLongFormat = "字符超出%d限制";
    static constexpr const char* kPictureGoneText = "图片已不存在，请重新选择";
    static constexpr const char* kSendPressedKey = "kSendPressed";
    static constexpr const char* kSendEmotionKey = "kSendEmotion";
    static constexpr const char* kSendPressedWithImageKey = "kSendPressedWithImage";
    static constexpr const char* kSendPressedWithAudioRecordKey = "kSendPressedWithAudioRecord";
    static constexpr const char* kSendDigestKey = "kSendDigest";
    static constexpr const char* kShareToMeKey = "kShareToMe";
    void sendEmoticon(const ZQCEmoticonInfo& emoticon);
    void createIMMsgItemWithContent(const std::shared_ptr<base::Array>& content, const std::string& msgType,
                                    int32_t mediaType, const std::shared_ptr<base::Dictionary>& userInfo);
    // The next local record id; the counter moves on.
    std::string loadRecordId();
    void handleAfterCreateTextMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                      const std::shared_ptr<base::Dictionary>& userInfo);
    void handleAfterCreateEmoticonMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    void handleAfterCreateImgMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                     const std::shared_ptr<base::Dictionary>& userInfo);
    void handleAfterCreateAudioRecordMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                             const std::shared_ptr<base::Dictionary>& userInfo);
    // A share another screen drops into the chat; a forum account's chat
    // and a room take none.
    void shareToMe(const std::shared_ptr<ZQCForumShareContent>& share);
    void shareQRImageToMe(const std::shared_ptr<ZQCForumShareContent>& share);
    void shareGameImageToMe(const std::shared_ptr<ZQCForumShareContent>& share);
    void handleAfterCreateShareToMeMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                           const std::shared_ptr<base::Dictionary>& userInfo);
    // The text a share carries goes out after it as a text message.
    void sendShareText(const std::string& text);
    void resendItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    void resendFailedItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    void deleteFailedItem(const std::shared_ptr<ZQCIMMsgItem>& item) { deleteMsgItem(item); }
    void deleteMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    const std::shared_ptr<ui::ActionSheet>& resendSheet() const { return resendSheet_; }
    // The picture key of a record id; the chat is part of it, so two chats
    // never share a cached picture.
    std::string pictureKey(const std::string& recordId) const;
    // A fun emoticon's value: "0"–"2" (finger guessing), "1"–"6" (dice), else "-1".
    static std::string funValue(int32_t funType);
    void changeStateOfItem(const std::string& recordId) override;
    bool answersVoiceOperations() const override { return true; }
    bool answersImageOperations() const override { return true; }
    void sendAudioWithAudioMD5(const std::string& audioMD5, double audioTime,
                               const std::shared_ptr<base::Dictionary>& userInfo, const std::string& uuuId) override;
    void disPlayAudioWithAudioMD5(const std::string& audioMD5, double audioTime, const std::string& uuuId,
                                  const std::shared_ptr<base::Dictionary>& userInfo) override;
    void voiceUploadFailedWithKey(const std::string& recordId) override;
    void imageSendPressedWithImage(const std::shared_ptr<const ui::Image>& image,
                                   const std::shared_ptr<const ui::Image>& smallImage,
                                   const std::shared_ptr<base::Dictionary>& userInfo) override;
    void imageUploadFailHandleWithKey(const std::string& recordId) override;
    void imageUploadFinishHandle(const std::shared_ptr<ZQCImageUploadModel>& model,
                                 const std::string& recordId) override;
    void imageUploadProgressHandle(const std::string& recordId, int32_t completeChunk, int32_t totalChunk) override;
    // ZQCEmoticonPanelDelegate
    void selectEmoticonWithSymbol(const std::string& symbol) override;
    void selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) override;
    void deleteEmoticon() override;
    void onSend() override;
    void showBubbleViewAtPoint(ui::Point point, const std::string& imagePath) override;
    void removeBubbleImageView() override;

protected:
    // The newest own message of a record id in the shown list.
    std::shared_ptr<ZQCIMMsgItem> newestOwnItem(const std::string& recordId) const;
    void markFailed(const std::string& recordId, bool refreshCell);
    std::shared_ptr<ui::ActionSheetDelegate> resendSheetDelegate_;
    std::shared_ptr<ui::ActionSheet> resendSheet_;

protected:
    ZQCIMChatViewController();
    // The manager's list for this screen; nothing while it is another's.
    std::shared_ptr<ZQCIMMsgList> messageList() const;
    size_t messageListCount() const;
    std::shared_ptr<ZQCIMMsgItem> itemAt(long row) const;
    // Takes `msgId` as the highest seen when it is higher (64-bit), and
    // restarts the record-id counter.
    void adoptMessageId(const std::optional<std::string>& msgId);
    const std::shared_ptr<ZQCIMChatModelManager>& chatModelManager() const { return chatModelManager_; }

    std::shared_ptr<ZQCIMChatInfo> chatInfo_;

private:
    void startTableViewDataSource() { reloading_ = true; }
    void endTableViewDataSource() { reloading_ = false; }
    void reloadTableViewDataSource();
    void observeAppearance();
    void stopObservingAppearance();
    void scheduleDoneLoading(std::shared_ptr<base::Dictionary> options);
    void postChatNotification(const char* name, std::shared_ptr<base::Dictionary> extra) const;
    std::optional<std::string> metionText(const ZQCIMMsgItem& item) const;
    // The send-state marks of the message's cell, when its row is visible.
    void refreshRow(const std::shared_ptr<ZQCIMMsgItem>& item, long row);
    // Visible cells keep what they show while a page is applied.
    void forbidVisibleCellsRefresh();

    std::shared_ptr<ZQCIMChatModelManager> chatModelManager_;
    std::optional<std::string> chatObjName_;
    std::optional<std::string> chatObjPortraitUrl_;
    int64_t enterIMChatType_ = 0;
    int64_t sourceType_ = 0;
    int64_t count_ = 0;
    int64_t saveStartIndex_ = 0;
    double scrollToPosition_ = 0;
    std::string messageID_ = "0";
    int64_t growingCount_ = 1;
    int32_t loadFromStorageStep_ = -1;
    bool needLoadFromCache_ = false;
    bool isPartialReloadDataInLoadMore_ = false;
    bool reloading_ = false;
    bool isNeedForcedRefreshing_ = false;
    int64_t unReadCount_ = 0;
    bool showBigPicLock_ = false;
    std::optional<std::string> clickedUrl_;
    std::shared_ptr<ZQCIMMsgItem> resendItem_;
    std::shared_ptr<ZQCIMRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<ui::Label> messageMetionLabel_;
    // Own the appearance registrations and those kept until destruction.
    std::shared_ptr<int> appearanceObservers_ = std::make_shared<int>(0);
    std::shared_ptr<int> lifetimeObservers_ = std::make_shared<int>(0);
};
