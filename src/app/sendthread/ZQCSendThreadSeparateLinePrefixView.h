#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The composer's prefix row on its own line above the title: the chosen
// prefix on the left, the wheel's arrow on the right and a one-pixel line
// along the bottom.
class ZQCSendThreadSeparateLinePrefixView final : public ui::View {
public:
    static std::shared_ptr<ZQCSendThreadSeparateLinePrefixView> create(const ui::Rect& frame);

    void setPrefixText(const std::string& text);
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    explicit ZQCSendThreadSeparateLinePrefixView(const ui::Rect& frame) : ui::View(frame) {}
    void setupUI();

    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> arrow_;
    std::shared_ptr<ui::View> lineView_;
};
