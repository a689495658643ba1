#pragma once

#include "app/reply/ZQCEmoticonPanelDelegate.h"

#include "platform/base/Value.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCIMMsgItem;
class ZQCImageUploadModel;

namespace ui {
class Image;
class View;
} // namespace ui

// What the chat base screen asks of the conversation screen above it. The
// emoticon keyboard's picks go straight to it too. Only the send and the row
// style are always asked; every other operation only when the delegate says
// it answers it, and recordings and uploads wait on an upload namespace.
class ZQCIMChatMessagesViewControllerDelegate : public ZQCEmoticonPanelDelegate {
public:
    // Send was pressed with text in the input; `sender` is none for the
    // return key.
    virtual void sendPressed(const std::shared_ptr<ui::View>& sender, const std::string& text) = 0;
    // A voice upload succeeded: the server's voice MD5, the duration, the
    // upload's user info and the recording's name.
    virtual void sendAudioWithAudioMD5(const std::string& /*audioMD5*/, double /*audioTime*/,
                                       const std::shared_ptr<base::Dictionary>& /*userInfo*/,
                                       const std::string& /*uuuId*/) {}
    // A recording finished and may be sent: the local file name, the time,
    // the recording's name and {"amrFile", "RecordTime"}.
    virtual void disPlayAudioWithAudioMD5(const std::string& /*audioMD5*/, double /*audioTime*/,
                                          const std::string& /*uuuId*/,
                                          const std::shared_ptr<base::Dictionary>& /*userInfo*/) {}
    virtual void voiceUploadFailedWithKey(const std::string& /*recordId*/) {}
    // 1 the account's own message, 0 another's.
    virtual int32_t messageStyleForRowAtIndexPath(const ui::IndexPath& indexPath) = 0;
    // A picture was picked: its big and small forms and a user info (empty
    // from the picker).
    virtual void imageSendPressedWithImage(const std::shared_ptr<const ui::Image>& /*image*/,
                                           const std::shared_ptr<const ui::Image>& /*smallImage*/,
                                           const std::shared_ptr<base::Dictionary>& /*userInfo*/) {}
    virtual void imageUploadFailHandleWithKey(const std::string& /*recordId*/) {}
    virtual void imageUploadFinishHandle(const std::shared_ptr<ZQCImageUploadModel>& /*model*/,
                                         const std::string& /*recordId*/) {}
    virtual void imageUploadProgressHandle(const std::string& /*recordId*/, int32_t /*completeChunk*/,
                                           int32_t /*totalChunk*/) {}
    // The folder of recordings and uploads; without it nothing is recorded
    // or uploaded.
    virtual bool answersGetUploadNameSpaceId() const { return false; }
    virtual std::optional<std::string> getUploadNameSpaceId() { return std::nullopt; }

    // Which optional operations are answered.
    virtual bool answersVoiceOperations() const { return false; }
    virtual bool answersImageOperations() const { return false; }
};

// The rows of the chat base screen's table, one section.
class ZQCIMChatMessagesViewControllerDataSource {
public:
    virtual ~ZQCIMChatMessagesViewControllerDataSource() = default;
    virtual std::shared_ptr<ZQCIMMsgItem> bubbleDataForRowAtIndexPath(const ui::IndexPath& indexPath) = 0;
    // The time text shown above the row.
    virtual std::optional<std::string> timestampForRowAtIndexPath(const ui::IndexPath& indexPath) = 0;
};
