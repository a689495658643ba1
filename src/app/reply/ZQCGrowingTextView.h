#pragma once

#include "app/widgets/ZQCPlaceHolderTextView.h"

#include <memory>

// The post input bar's text input: a placeholder text view that draws its
// own text, laid out inside the container inset.
class ZQCGrowingTextView : public ZQCPlaceHolderTextView {
public:
    static std::shared_ptr<ZQCGrowingTextView> create(const ui::Rect& frame);

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    explicit ZQCGrowingTextView(const ui::Rect& frame) : ZQCPlaceHolderTextView(frame) {}
};
