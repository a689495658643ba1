#pragma once

#include "platform/ui/view/View.h"

#include <memory>

class ZQCBrowserPhotoProtocol;

namespace ui {
class Label;
}

// A photo's caption over a dark gradient, placed by the browser along the
// bottom of the photo's page.
class ZQCPhotoCaptionView : public ui::View {
public:
    static constexpr double kHeight = 44;
    static constexpr size_t kMaxLines = 3;

    static std::shared_ptr<ZQCPhotoCaptionView> create(std::shared_ptr<ZQCBrowserPhotoProtocol> photo);

    const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo() const { return photo_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    // (0, 0) for an empty text; otherwise the given width and the text's
    // height (at most kMaxLines lines) plus 20.
    ui::Size sizeThatFits(ui::Size size) const override;

protected:
    explicit ZQCPhotoCaptionView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setBackground();
    void setupCaption();

    std::shared_ptr<ZQCBrowserPhotoProtocol> photo_;
    std::shared_ptr<ui::Label> label_;
};
