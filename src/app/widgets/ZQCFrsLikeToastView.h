/*
 * Declares a fixed-size toast that is created complete except for its title, which bindData
 * supplies.
 */
#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The title earned by liking a forum: a red heart over "获得头衔：<title>".
// 146 × 101 points.
class ZQCFrsLikeToastView : public ui::View {
public:
    static std::shared_ptr<ZQCFrsLikeToastView> create();

    // May be called again; each call replaces the title shown before.
    void bindData(const std::string& title);
    const std::shared_ptr<ui::ImageView>& likeImageView() const { return likeImageView_; }
    const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    // The subview frames set in create are constants worked out for this size, so they have to
    // change together.
    ZQCFrsLikeToastView() : ui::View({0, 0, 146, 101}) {}

private:
    std::shared_ptr<ui::ImageView> likeImageView_;
    std::shared_ptr<ui::Label> hintLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
};
