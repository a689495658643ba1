#pragma once

#include "app/richtext/ZQCXiaoYingVideoView.h"
#include "app/richtext/ZQRichTextViewDelegate.h"

#include "platform/ui/text/TextLayout.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <mutex>

// Shows one measured value object: draws its text as the engine laid it out,
// places a sub-view over every inline object at the position the measure
// wrote, asks its owner to place pictures and big emoticons, and reports taps
// on links, mentions, numbers, pictures, big emoticons, videos and clips.
class ZQCBelow7RichTextView : public ui::View, public ZQCXiaoYingVideoViewDelegate {
public:
    static constexpr int kObjectTag = 1000000;

    static std::shared_ptr<ZQCBelow7RichTextView> create(const ui::Rect& frame = {});

    void setRichTextVO(std::shared_ptr<ZQRichTextVO> vo) { richTextVO_ = std::move(vo); }
    const std::shared_ptr<ZQRichTextVO>& richTextVO() const { return richTextVO_; }
    void setIDelegate(ZQRichTextViewDelegate delegate) { iDelegate_ = std::move(delegate); }
    const ZQRichTextViewDelegate& iDelegate() const { return iDelegate_; }
    void setVoiceViewType(int32_t type) { voiceViewType_ = type; }
    int32_t voiceViewType() const { return voiceViewType_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& identifier() const { return identifier_; }
    void setIsAllowVoiceLongPress(bool allow) { isAllowVoiceLongPress_ = allow; }
    bool isAllowVoiceLongPress() const { return isAllowVoiceLongPress_; }
    bool isHandleClick() const { return isHandleClick_; }
    const std::shared_ptr<base::Dictionary>& clickObjectDic() const { return clickObjectDic_; }
    base::Utf16Range linkRange() const;

    // Drops everything of the previous content, then places the objects of
    // the value object; call after setting the value object, the size, the
    // voice type, the identifier and the delegate.
    void drawRichTextContent();
    // The text as the view draws and hit-tests it (none without text).
    std::shared_ptr<const ui::TextLayout> getCoreTextFrame();
    void reFreshLinkWithRange(base::Utf16Range range);
    // A voice button started playing.
    void play();

    // A clip view's taps, handed on with the value object's clip record.
    void zqcXiaoYingVideoViewDidClickPlay(ZQCXiaoYingVideoView& view, const base::Value& object) override;
    void zqcXiaoYingVideoViewDidClickTail(ZQCXiaoYingVideoView& view, const base::Value& object) override;

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::Touches& touches, const ui::Event& event) override;

protected:
    explicit ZQCBelow7RichTextView(const ui::Rect& frame);

private:
    void drawEmojiWithDic(const ZQCRichTextRecord& record);
    void drawVoiceViewWithDict(const ZQCRichTextRecord& record);
    void drawVideoPlaceholders();
    void drawXiaoYingClips();
    // The line whose touch band holds `y`.
    std::optional<size_t> lineForTouch(const ui::TextLayout& layout, double y) const;
    bool handleBlockObjectTap(const ui::TextLayout& layout, ui::Point point, const ui::Touches& touches,
                              const ui::Event& event);

    std::shared_ptr<ZQRichTextVO> richTextVO_;
    ZQRichTextViewDelegate iDelegate_;
    std::shared_ptr<base::Dictionary> clickObjectDic_ = base::Dictionary::create();
    int32_t voiceViewType_ = 0;
    std::string identifier_;
    bool isHandleClick_ = false;
    bool isAllowVoiceLongPress_ = true;
    // The frame is shared with drawing, which may outlive a redraw; the
    // lock guards the pointer and the highlighted range.
    mutable std::mutex frameMutex_;
    std::shared_ptr<const ui::TextLayout> coreTextFrame_;
    base::Utf16Range linkRange_;
};
