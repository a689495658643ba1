#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The share page's folding prefix tag beside the title: folded it shows
// only its arrow, unfolded the chosen prefix before it.
class ZQCSendThreadPrefixView : public ui::View {
public:
    static constexpr double kAnimationDuration = 0.25;

    static std::shared_ptr<ZQCSendThreadPrefixView> create(const ui::Rect& frame);

    void setMaxWidth(double maxWidth, double minWidth);
    void setHighlight(bool highlight);
    void setPrefixText(const std::string& text);
    // Each answers the tag's new width.
    double foldAnimation(bool animated);
    double unfoldAnimation(bool animated);

    bool isFold() const { return isFold_; }
    bool isHighlight() const { return isHighlight_; }
    const ui::Rect& originRect() const { return originRect_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

protected:
    explicit ZQCSendThreadPrefixView(const ui::Rect& frame) : ui::View(frame), originRect_(frame) {}

private:
    void setupUI();
    void setWidth(double width);

    bool isFold_ = true;
    bool isHighlight_ = false;
    ui::Rect originRect_;
    double maxWidth_ = 0;
    double minWidth_ = 0;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> arrow_;
};
