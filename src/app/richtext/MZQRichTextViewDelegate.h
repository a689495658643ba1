#pragma once

#include "app/items/ZQRichTextVO.h"

#include "platform/base/Value.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

class ZQRichTextView;

// What a rich-text view tells its owner. Held weakly. Every message is
// optional: the view sends only the messages the delegate names in
// answeredMessages(), and behaves as the owner not answering the others (a
// tap on a picture nobody answers goes on to the next line). Links are
// reported, never opened here: the owner opens them through the
// application's router, whose allow-list decides what may leave the view.
class MZQRichTextViewDelegate {
public:
    enum Message : uint32_t {
        kDrawImageWithArray = 1u << 0,
        kDrawBigEmojiWithArray = 1u << 1,
        kClickIMVoiceView = 1u << 2,
        kClickXiaoYingVideo = 1u << 3,
        kClickXiaoYingTail = 1u << 4,
        kClickUrl = 1u << 5,
        kClickAtObject = 1u << 6,
        kClickTelNumber = 1u << 7,
        kClickPicWithUrl = 1u << 8,
        kClickBigEmojiWithDic = 1u << 9,
        kClickVedioWithUrl = 1u << 10,
    };
    using Record = std::shared_ptr<base::Dictionary>;

    virtual ~MZQRichTextViewDelegate() = default;

    // The messages this delegate answers, or'ed together.
    virtual uint32_t answeredMessages() const { return 0; }
    bool answers(Message message) const { return (answeredMessages() & message) != 0; }

    // Place the pictures and big emoticons at their measured positions.
    virtual void drawImageWithArray(const ZQCRichTextRecords& /*images*/, ZQRichTextView& /*view*/) {}
    virtual void drawBigEmojiWithArray(const ZQCRichTextRecords& /*emoticons*/, ZQRichTextView& /*view*/) {}
    // A chat voice bubble started playing; the view's identifier.
    virtual void clickIMVoiceView(const std::string& /*identifier*/) {}
    // A clip's play button or its "from" link; the value object's clip record.
    virtual void clickXiaoYingVideo(const Record& /*info*/) {}
    virtual void clickXiaoYingTail(const Record& /*info*/) {}
    // The link's address and the click record (with the native-application
    // values of the tapped link, when it has them).
    virtual void clickUrl(const std::string& /*url*/, const Record& /*ext*/) {}
    virtual void clickAtObject(const base::Value& /*uid*/) {}
    virtual void clickTelNumber(const Record& /*ext*/) {}
    virtual void clickPicWithUrl(const std::string& /*url*/, const ui::Rect& /*imageRect*/) {}
    virtual void clickBigEmojiWithDic(const Record& /*data*/) {}
    virtual void clickVedioWithUrl(const std::string& /*url*/, const Record& /*ext*/) {}
};
