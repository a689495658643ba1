#pragma once

#include "platform/ui/view/View.h"

#include <memory>

struct ZQCForumShareContent;
class ZQCImageView;
namespace ui {
class Label;
}

// The card a share message shows in a chat: the shared thread's title, its
// picture and opening text, the forum, and the share's button text.
class ZQCForumShareView : public ui::View {
public:
    static std::shared_ptr<ZQCForumShareView> create(const ui::Rect& frame);

    void setContent(const std::shared_ptr<ZQCForumShareContent>& content);
    const std::shared_ptr<ZQCForumShareContent>& shareContent() const { return shareContent_; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& buttonLabel() const { return buttonLabel_; }
    const std::shared_ptr<ZQCImageView>& imageView() const { return imageView_; }

    void layoutSubviews() override;

protected:
    using ui::View::View;

private:
    void setUp();

    std::shared_ptr<ZQCForumShareContent> shareContent_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Label> forumLabel_;
    std::shared_ptr<ui::Label> buttonLabel_;
    std::shared_ptr<ZQCImageView> imageView_;
};
