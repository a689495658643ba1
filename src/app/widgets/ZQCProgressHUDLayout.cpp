#include "app/widgets/ZQCProgressHUD.h"

#include "app/themes/ZQCSpinningCircle.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

void ZQCProgressHUD::updatePosition() {
    const std::string& text = stringLabel()->text();
    bool iconLayout = imageView()->image() != nullptr || imageView()->isHidden();
    double width = 80;
    double height = 80;
    ui::Rect labelFrame;
    if (!text.empty()) {
        auto size = ui::TextEngine::current()->sizeOfText(text, stringLabel()->font(), {200, 300});
        double textHeight = size.height;
        height = textHeight + (iconLayout ? 80 : 20);
        if (size.width > 80)
            width = std::ceil(size.width / 2) * 2;
        double top = iconLayout ? 66 : 9;
        // A text of several lines keeps a margin on each side.
        if (height > 100) {
            labelFrame = ui::Rect(12, top, width, textHeight);
            width += 24;
        } else {
            width += 24;
            labelFrame = ui::Rect(0, top, width, textHeight);
        }
    }
    const auto& panel = hudView();
    panel->setBounds(ui::Rect(0, 0, width, height));
    imageView()->setCenter(text.empty() ? ui::Point{width / 2, height / 2} : ui::Point{width / 2, 36});
    stringLabel()->setHidden(false);
    stringLabel()->setFrame(labelFrame);
    double spinnerY = text.empty() ? std::ceil(height / 2) + 0.5 : 40.5;
    activityIndicator()->setCenter({std::ceil(width / 2) + 0.5, spinnerY});
}

void ZQCProgressHUD::positionHUD() {
    // Portrait: 45 % down the screen, centred across it.
    auto screen = ui::Screen::main().bounds();
    hudView()->setTransform(ui::AffineTransform::identity());
    hudView()->setCenter({screen.width() / 2, std::floor(screen.height() * 0.45)});
}

void ZQCProgressHUD::draw(ui::DrawingContext& context, const ui::Rect&) const {
    auto& canvas = context.canvas();
    auto area = bounds();
    if (maskType_ == kMaskBlack) {
        canvas.fillRect(area, ui::Color::white(0, 0.5));
    } else if (maskType_ == kMaskGradient) {
        // A radial darkening from clear at the centre to 0.75 black at the
        // smaller side's distance, and that black beyond it, in even steps.
        constexpr int kSteps = 32;
        double radius = std::min(area.width(), area.height());
        canvas.fillRect(area, ui::Color::white(0, 0.75));
        canvas.save();
        canvas.setBlendMode(ui::BlendMode::copy);
        for (int step = kSteps; step >= 1; --step) {
            double r = radius * step / kSteps;
            double alpha = 0.75 * step / kSteps;
            canvas.fillEllipse(ui::Rect(area.midX() - r, area.midY() - r, 2 * r, 2 * r), ui::Color::white(0, alpha));
        }
        canvas.restore();
    }
}
