#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"
#include "platform/ui/controls/ActionSheet.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ZQCEmoticonInfo;
class ZQCIMChatInfo;
class ZQCIMChatPictureUploads;
class ZQCIMChatVoiceRecording;
class ZQCIMMsgItem;
class ZQCImageUploadModel;
namespace base {
class Notification;
}
namespace ui {
class Image;
class View;
} // namespace ui

// What the sending needs of the chat screen: its record ids, its table and
// input bar, the send command of its chat kind and its uploads.
class ZQCIMChatSendHost {
public:
    virtual ~ZQCIMChatSendHost() = default;
    // The next local record id, advancing the counter.
    virtual std::string loadRecordId() = 0;
    // The record id the next message will get, without advancing.
    virtual std::string nextRecordId() const = 0;
    virtual bool isSending() const = 0;
    virtual void setIsSending(bool sending) = 0;
    // After 0.1 s: the input emptied (or greyed, for an emoticon), the table
    // reloaded and scrolled to the end, the send guard cleared.
    virtual void finishLocalSend() = 0;
    virtual void finishLocalSendBigEmoji() = 0;
    virtual void finishLocalSendAnimated(bool animated) = 0;
    virtual void showIndicatorOnLastRow() = 0;
    // The subclass's send command: a message item, or for voice the voice
    // description dictionary.
    virtual void sendMessage(const base::Value& message, int32_t mediaType,
                             const std::shared_ptr<base::Dictionary>& extraInfo) = 0;
    // The visible cell of a message shows its progress or state again.
    virtual void updateVisibleCell(const std::shared_ptr<ZQCIMMsgItem>& item) = 0;
    // Its cell shows the sending state: no resend button, the spinner.
    virtual void showSendingOnCell(const std::shared_ptr<ZQCIMMsgItem>& item) = 0;
    virtual void reloadTable() = 0;
    virtual void setNeedForcedRefresh() = 0;
    virtual std::shared_ptr<ui::View> actionSheetView() = 0;
    virtual std::shared_ptr<ZQCIMChatPictureUploads> pictureUploads() = 0;
    virtual std::shared_ptr<ZQCIMChatVoiceRecording> voiceRecording() = 0;
};

// Turns what the user sends into messages of one chat: typed text,
// emoticons, pictures and voice clips become items through the chat model
// manager, are shown and stored, uploaded where they carry media, and go to
// the subclass's send command; failed ones are resent or deleted from the
// resend sheet. Main thread.
class ZQCIMChatMessageSender final : public ui::ActionSheetDelegate, public base::SharedRoot {
public:
    static constexpr int32_t kMaxTextLength = 3000;
    static constexpr const char* kTextTooLongFormat = "字符超出%d限制";
    static constexpr const char* kPictureGoneText = "图片已不存在，无法重新发送";
    static constexpr double kFinishDelay = 0.1;
    // The create keys that route the manager's answer.
    static constexpr const char* kSendPressed = "kSendPressed";
    static constexpr const char* kSendEmotion = "kSendEmotion";
    static constexpr const char* kSendPressedWithImage = "kSendPressedWithImage";
    static constexpr const char* kSendPressedWithAudioRecord = "kSendPressedWithAudioRecord";
    static constexpr const char* kShareToMe = "kShareToMe";
    static constexpr const char* kSendDigest = "kSendDigest";

    static std::shared_ptr<ZQCIMChatMessageSender> create(std::shared_ptr<ZQCIMChatInfo> chatInfo,
                                                          std::weak_ptr<ZQCIMChatSendHost> host);
    ~ZQCIMChatMessageSender() override;

    void sendPressed(const std::string& text);
    void sendEmoticon(const ZQCEmoticonInfo& emoticon);
    void imageSendPressedWithImage(const std::shared_ptr<const ui::Image>& bigImage,
                                   const std::shared_ptr<const ui::Image>& smallImage,
                                   const std::shared_ptr<base::Dictionary>& userInfo);
    void disPlayAudioWithAudioMD5(const std::string& audioMD5, double audioTime, const std::string& uuuId,
                                  const std::shared_ptr<base::Dictionary>& userInfo);
    void createIMMsgItemWithContent(const std::shared_ptr<base::Array>& content, const std::string& msgType,
                                    int32_t mediaType, const std::shared_ptr<base::Dictionary>& userInfo);

    // Upload reports.
    void imageUploadProgressHandle(const std::string& recordId, int32_t done, int32_t total);
    void imageUploadFinishHandle(const std::shared_ptr<ZQCImageUploadModel>& result, const std::string& recordId);
    void imageUploadFailHandleWithKey(const std::string& recordId);
    void voiceUploadFailedWithKey(const std::string& recordId);
    void sendAudioWithAudioMD5(const std::string& audioMD5, double audioTime,
                               const std::shared_ptr<base::Dictionary>& userInfo, const std::string& uuuId);
    // An upload cut off by leaving or the background.
    void changeStateOfItem(const std::string& recordId);

    // The resend sheet of a failed message: "重新发送" (0), "删除" (1).
    void resendItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void resendFailedItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    void deleteFailedItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    void deleteMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    // A fun emoticon has played: it does not play again after a reload.
    void updateDBFunEmoji(const std::shared_ptr<ZQCIMMsgItem>& item);

    // The picture key of a record id: the chat is part of it, so two chats
    // never share a cached picture.
    std::string pictureKey(const std::string& recordId) const;
    // The fun value drawn for a fun emoticon type: "0"–"2", "1"–"6", else "-1".
    static std::string funValue(int32_t funType);
    // The input's text after the emoticon panel's delete key.
    static std::string textAfterDeleteEmoticon(const std::string& text);

    const std::shared_ptr<ZQCIMMsgItem>& resendItemKept() const { return resendItem_; }
    const std::shared_ptr<ui::ActionSheet>& resendSheet() const { return resendSheet_; }
    size_t count() const { return count_; }

private:
    ZQCIMChatMessageSender(std::shared_ptr<ZQCIMChatInfo> chatInfo, std::weak_ptr<ZQCIMChatSendHost> host);
    void observe();
    bool isOwnChat(const base::Notification& notification) const;
    void handleAfterCreateMsgItem(const base::Notification& notification);
    void handleAfterDeleteMsgItem(const base::Notification& notification);
    void handleAfterCreateTextMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                      const std::shared_ptr<base::Dictionary>& userInfo);
    void handleAfterCreateEmoticonMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    void handleAfterCreateImgMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                     const std::shared_ptr<base::Dictionary>& userInfo);
    void handleAfterCreateAudioRecordMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                             const std::shared_ptr<base::Dictionary>& userInfo);
    void finishLater(void (ZQCIMChatSendHost::*finish)());
    void sendAndSave(const std::shared_ptr<ZQCIMMsgItem>& item, int32_t mediaType);
    void markFailed(const std::string& recordId, bool refreshCell);
    static void layOut(ZQCIMMsgItem& item);
    std::shared_ptr<ZQCIMMsgItem> newestOwnItem(const std::string& recordId) const;
    size_t listCount() const;

    std::shared_ptr<ZQCIMChatInfo> chatInfo_;
    std::weak_ptr<ZQCIMChatSendHost> host_;
    std::shared_ptr<ZQCIMMsgItem> resendItem_;
    std::shared_ptr<ui::ActionSheet> resendSheet_;
    size_t count_ = 0;
};
