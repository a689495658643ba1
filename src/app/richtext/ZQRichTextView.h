#pragma once

#include "app/items/ZQRichTextVO.h"
#include "app/richtext/MZQRichTextViewDelegate.h"
#include "app/richtext/ZQCRichTextVoiceButtons.h"

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

// The view of one laid-out piece of post content, with what every owner
// sets: the value object, the delegate, the voice button kind and the
// owner's identifier. It places the emoticons and the voice buttons; drawing
// the rest and the touches are its Core Text subclass's
// (ZQCBelow7RichTextView).
class ZQRichTextView : public ui::View, public ZQCVoiceViewDelegate, public ZQCIMVoiceViewDelegate {
public:
    static constexpr int kObjectTag = 1000000;

    void setRichTextVO(std::shared_ptr<ZQRichTextVO> vo) { richTextVO_ = std::move(vo); }
    const std::shared_ptr<ZQRichTextVO>& richTextVO() const { return richTextVO_; }
    std::shared_ptr<MZQRichTextViewDelegate> iDelegate() const { return iDelegate_.lock(); }
    void setIDelegate(std::weak_ptr<MZQRichTextViewDelegate> delegate) { iDelegate_ = std::move(delegate); }
    // 0 and 1: a chat bubble (its wave right, left) that takes the whole
    // view; 2 and 3: a large or small post button at the measured place.
    void setVoiceViewType(int32_t type) { voiceViewType_ = type; }
    int32_t voiceViewType() const { return voiceViewType_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& identifier() const { return identifier_; }
    void setIsAllowVoiceLongPress(bool allow) { isAllowVoiceLongPress_ = allow; }
    bool isAllowVoiceLongPress() const { return isAllowVoiceLongPress_; }
    bool isHandleClick() const { return isHandleClick_; }
    const std::shared_ptr<base::Dictionary>& clickObjectDic() const { return clickObjectDic_; }

    // Drops everything of the previous content and shows the value object;
    // the base view draws nothing.
    virtual void drawRichTextContent() {}
    // One emoticon view at the record's measured place.
    void drawEmojiWithDic(const ZQCRichTextRecord& record);
    // One voice button of the view's kind for the record.
    void drawVoiceViewWithDict(const ZQCRichTextRecord& record);
    // A voice button started playing: counted, and a chat bubble's reported.
    void play() override;

protected:
    explicit ZQRichTextView(const ui::Rect& frame);

    // Sends `message` when the delegate is there and answers it.
    template <class Send> void tellDelegate(MZQRichTextViewDelegate::Message message, Send&& send) {
        if (auto delegate = iDelegate(); delegate && delegate->answers(message))
            send(*delegate);
    }

    std::shared_ptr<ZQRichTextVO> richTextVO_;
    std::shared_ptr<base::Dictionary> clickObjectDic_ = base::Dictionary::create();
    bool isHandleClick_ = false;

private:
    std::weak_ptr<MZQRichTextViewDelegate> iDelegate_;
    int32_t voiceViewType_ = 0;
    std::string identifier_;
    bool isAllowVoiceLongPress_ = true;
};
