#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <memory>

// A thin capsule whose length shows a progress from 0 to 1, drawn in an
// 8-point band inside a view that is always 14 points high. Even 0 shows a
// dot as wide as the band is high. Main thread.
class ZQCProgressView final : public ui::View {
public:
    static constexpr double kHeight = 14;
    static constexpr double kInset = 3;

    static std::shared_ptr<ZQCProgressView> create(const ui::Rect& frame = {});

    const ui::Color& innerColor() const { return innerColor_; }
    void setInnerColor(const ui::Color& color);
    float progress() const { return progress_; }
    // Clamped to 0..1.
    void setProgress(float progress);

    // The bar's rectangle in a view of `size` at `progress`.
    static ui::Rect barRect(ui::Size size, float progress);

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    void frameDidChange(const ui::Rect& oldFrame) override;

private:
    explicit ZQCProgressView(const ui::Rect& frame);

    ui::Color innerColor_;
    float progress_ = 0;
};
