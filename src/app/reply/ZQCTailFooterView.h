/*
 * A transparent view that holds a count and the label made from it.
 */
#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class Label;
} // namespace ui

// "你还可以添加%d条小尾巴" under the last row of the tail list page.
class ZQCTailFooterView : public ui::View {
public:
    static std::shared_ptr<ZQCTailFooterView> create(const ui::Rect& frame, int32_t tailsNum);

    int32_t tailsNum() const { return tailsNum_; }
    const std::shared_ptr<ui::Label>& tailsNumLabel() const { return tailsNumLabel_; }

protected:
    ZQCTailFooterView(const ui::Rect& frame, int32_t tailsNum) : ui::View(frame), tailsNum_(tailsNum) {}

private:
    void setupSubviews();

    std::shared_ptr<ui::Label> tailsNumLabel_;
    // Set at construction and put into the label once, so a different count needs a new footer, as
    // the list page makes.
    int32_t tailsNum_ = 0;
};
