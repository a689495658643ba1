#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui
class ZQCFrsNewsInfo;

// The news row: a news icon and the news summary on one line.
class ZQCFrsNewInfoView final : public ui::View {
public:
    static constexpr const char* kPresetSummary = "新闻资讯在这里有好多精彩内容的哦！";

    static std::shared_ptr<ZQCFrsNewInfoView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& summaryLabel() const { return summaryLabel_; }
    // Shows the summary; a news block without one shows nothing.
    void bindData(const ZQCFrsNewsInfo& news);

private:
    explicit ZQCFrsNewInfoView(const ui::Rect& frame) : ui::View(frame) {}
    void build();

    std::shared_ptr<ui::ImageView> newsIcon_;
    std::shared_ptr<ui::Label> summaryLabel_;
};
