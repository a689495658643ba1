#pragma once

#include "platform/ui/view/View.h"

#include <memory>

class ZQCPBTailInfoItem;

namespace ui {
class Button;
}

// Hears taps on a post's hug tail; held weakly.
class ZQCPBRorAvaTailViewDelegate {
public:
    virtual ~ZQCPBRorAvaTailViewDelegate() = default;
    virtual void roravaTailViewTapDelegate(const std::shared_ptr<ZQCPBTailInfoItem>& /*item*/) {}
};

// The hug-picture tail of a post: a small link with the hug icon and the
// tail's text, whose tappable area reaches 5 points above and below the
// view. Re-bound on reuse; keeps its last item.
class ZQCPBRorAvaTailView final : public ui::View {
public:
    static std::shared_ptr<ZQCPBRorAvaTailView> create(const ui::Rect& frame);

    void setDeleagate(std::weak_ptr<ZQCPBRorAvaTailViewDelegate> delegate) { deleagate_ = std::move(delegate); }
    // A missing item is ignored.
    void setPBRorAvaTailItem(const std::shared_ptr<ZQCPBTailInfoItem>& item);
    void tapHandle();

    const std::shared_ptr<ZQCPBTailInfoItem>& roravaTailItem() const { return roravaTailItem_; }
    const std::shared_ptr<ui::Button>& roravaButton() const { return roravaButton_; }

private:
    using ui::View::View;
    void layoutUI();

    std::weak_ptr<ZQCPBRorAvaTailViewDelegate> deleagate_;
    std::shared_ptr<ZQCPBTailInfoItem> roravaTailItem_;
    std::shared_ptr<ui::Button> roravaButton_;
};
