#pragma once

#include "platform/ui/view/View.h"

#include <memory>

class ZQCReplyItem;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// The card of a reply digest at the top of a private chat opened from a
// reply notice: who replied to whom, in a thread or a comment, the reply
// (at most three lines), what it quotes and the forum.
class ZQCDigestMessageView : public ui::View {
public:
    static std::shared_ptr<ZQCDigestMessageView> create(const ui::Rect& frame);

    // Anything but a reply leaves the card as it is.
    void bindData(const std::shared_ptr<ZQCReplyItem>& reply);

    // The reply text's height (at most three lines) and the card's.
    static double contentHeight(const ZQCReplyItem* reply);
    static double messageHeight(const ZQCReplyItem* reply);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& quoteLabel() const { return quoteLabel_; }
    const std::shared_ptr<ui::Label>& forumLabel() const { return forumLabel_; }
    const std::shared_ptr<ui::ImageView>& bgView() const { return bgView_; }

protected:
    using ui::View::View;

private:
    void setupSubviews();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> quoteLabel_;
    std::shared_ptr<ui::Label> forumLabel_;
    std::shared_ptr<ui::ImageView> bgView_;
};
