#pragma once

#include "app/richtext/ZQCXiaoYingVideoView.h"
#include "app/richtext/ZQRichTextView.h"

#include "platform/base/Utf16.h"

#include <memory>
#include <mutex>
#include <optional>

namespace ui {
class TextLayout;
}

class ZQCRichTextLayer;
class ZQRichTextViewDelegateManager;

// Shows one measured value object with Core Text: its text frame drawn by a
// rich-text layer (ZQCRichTextLayer, drawn by ZQRichTextViewDelegateManager),
// a sub-view over every inline object at the position the measure wrote, the
// owner asked to place pictures and big emoticons; and reports taps on
// links, mentions, numbers, pictures, big emoticons, videos and clips.
class ZQCBelow7RichTextView : public ZQRichTextView, public ZQCXiaoYingVideoViewDelegate {
public:
    static std::shared_ptr<ZQCBelow7RichTextView> create(const ui::Rect& frame = {});

    std::shared_ptr<ZQCRichTextLayer> iRichTextLayer() const;
    const std::shared_ptr<ZQRichTextViewDelegateManager>& iDelegateManager() const { return iDelegateManager_; }
    base::Utf16Range linkRange() const;

    // Drops everything of the previous content, then places the objects of
    // the value object; call after setting the value object, the size, the
    // voice type, the identifier and the delegate.
    void drawRichTextContent() override;
    // The text as the view draws and hit-tests it (none without text).
    std::shared_ptr<const ui::TextLayout> getCoreTextFrame();
    void resetCoreTextFrame();
    std::shared_ptr<ZQCRichTextLayer> productRichTextLayerWithFrame(const ui::Rect& frame);
    void reFreshLinkWithRange(base::Utf16Range range);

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
    void drawVideoPlaceholders();
    void drawXiaoYingClips();
    // The line whose touch band holds `y`.
    std::optional<size_t> lineForTouch(const ui::TextLayout& layout, double y) const;
    bool handleBlockObjectTap(const ui::TextLayout& layout, ui::Point point, const ui::Touches& touches,
                              const ui::Event& event);

    std::shared_ptr<const ui::TextLayout> coreTextFrame_;
    // Drawing may run on the platform's drawing threads, so the layer is
    // swapped under the lock.
    mutable std::mutex layerMutex_;
    std::shared_ptr<ZQCRichTextLayer> iRichTextLayer_;
    std::shared_ptr<ZQRichTextViewDelegateManager> iDelegateManager_;
};
