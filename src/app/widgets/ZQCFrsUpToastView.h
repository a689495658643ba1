#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class ImageView;
} // namespace ui

// The level badge a sign-in reached, centred in the toast panel.
class ZQCFrsUpToastView : public ui::View {
public:
    // Levels 0 to kHighestLevel have a badge ("icon_tips_grade1" to "…18").
    static constexpr int64_t kHighestLevel = 17;

    static std::shared_ptr<ZQCFrsUpToastView> create(const ui::Rect& frame);

    // A sign-in result ("level"); anything else is ignored. A level without a
    // badge shows nothing.
    void bindData(const base::Value& data);
    const std::shared_ptr<ui::ImageView>& levelImageView() const { return levelImageView_; }

protected:
    explicit ZQCFrsUpToastView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<ui::ImageView> levelImageView_;
    std::shared_ptr<base::Dictionary> dataInfo_;
};
