#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <memory>

// A round progress mark: a disc of the background tint with the share done
// as a pie of the progress tint, clockwise from the top.
class ZQCRoundProgressIndicator : public ui::View {
public:
    static std::shared_ptr<ZQCRoundProgressIndicator> create(const ui::Rect& frame);

    double progress() const { return progress_; }
    // Kept within 0 and 1.
    void setProgress(double progress);
    void setBackgroundTintColor(const ui::Color& color);
    void setProgressTintColor(const ui::Color& color);

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    explicit ZQCRoundProgressIndicator(const ui::Rect& frame) : ui::View(frame) {}

private:
    double progress_ = 0;
    ui::Color backgroundTint_ = ui::Color::clear();
    ui::Color progressTint_ = ui::Color::clear();
};
