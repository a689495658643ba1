/*
 * Sizes the HUD's panel, places it on the screen and paints the mask behind it. updatePosition()
 * derives the panel and its parts from the text. positionHUD() gathers keyboard, status bar and
 * orientation, lets placement() do the arithmetic and hands the result to moveToPoint(), at once
 * or inside an animation. placement() reads no state, so its results can be worked out with plain
 * numbers.
 */
#include "app/widgets/ZQCProgressHUD.h"

#include "app/themes/ZQCSpinningCircle.h"
#include "app/widgets/ZQCProgressHUDRing.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/Notification.h"
#include "platform/base/Value.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void ZQCProgressHUD::updatePosition() {
    const std::string& text = stringLabel()->text();
    // The space above the text is kept for a picture, or for what stands in its place when the
    // image view is hidden. Only a visible image view without a picture gives the compact form:
    // text 18 high makes a panel of 98 with that space and of 38 without.
    bool iconLayout = imageView()->image() != nullptr || imageView()->isHidden();
    double width = 80;
    double height = 80;
    ui::Rect labelFrame;
    if (!text.empty()) {
        auto size = ui::TextEngine::current()->sizeOfText(text, stringLabel()->font(), {200, 300});
        double textHeight = size.height;
        height = textHeight + (iconLayout ? 80 : 20);
        // Rounded up to an even number, so that the half used for the centres below stays whole:
        // 101 becomes 102, and 126 with the 24 added later.
        if (size.width > 80)
            width = std::ceil(size.width / 2) * 2;
        double top = iconLayout ? 66 : 9;
        // A text of several lines keeps a margin on each side.
        if (height > 100) {
            labelFrame = ui::Rect(12, top, width, textHeight);
            width += 24;
        } else {
            // Here the label spans the widened panel, so the 24 is added first; the branch above
            // sets the label 12 in and widens the panel afterwards.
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
    // -1 stands for no progress; the test also keeps ringLayer() from making rings that nothing
    // asked for.
    if (progress_ != -1) {
        const ui::Point ring = text.empty() ? ui::Point{width / 2, height / 2} : ui::Point{width / 2, 36};
        ringLayer()->setCenter(ring);
        backgroundRingLayer()->setCenter(ring);
    }
}

double ZQCProgressHUD::visibleKeyboardHeight() const {
    const auto& keyboard = ui::Keyboard::shared();
    return keyboard.isVisible() ? keyboard.frame().height() : 0;
}

ZQCProgressHUD::Placement ZQCProgressHUD::placement(ui::Size screen, double statusBarHeight, double keyboardHeight,
                                                    int orientation) {
    const bool landscape = orientation == 3 || orientation == 4;
    // The sides are swapped so that the sums below run in the turned screen; the switch then turns
    // the point back to unturned coordinates.
    if (landscape) {
        screen = {static_cast<float>(screen.height), static_cast<float>(screen.width)};
    }
    double activeHeight = screen.height;
    if (keyboardHeight > 0)
        activeHeight += 2 * statusBarHeight;
    activeHeight -= keyboardHeight;
    // A 320 x 568 screen without a keyboard in orientation 1 gives floor(255.6) = 255 and the
    // centre (160, 255); orientation 2 gives (160, 313). A keyboard of 216 and a status bar of 20
    // leave 568 + 40 - 216 = 392, so posY is 176. In orientation 4 the height is 320 and the
    // centre (144, 284).
    const double posY = std::floor(activeHeight * 0.45);
    const double posX = screen.width / 2;
    switch (orientation) {
    case 2:
        return {{posX, screen.height - posY}, std::numbers::pi};
    case 4:
        return {{posY, posX}, -std::numbers::pi / 2};
    case 3:
        return {{screen.height - posY, posX}, std::numbers::pi / 2};
    default:
        return {{posX, posY}, 0};
    }
}

void ZQCProgressHUD::positionHUD(const base::Notification* notification) {
    auto& application = ui::Application::shared();
    const auto orientation = static_cast<int>(application.statusBarOrientation());
    const bool portrait = orientation == 1 || orientation == 2;
    double keyboard = 0;
    double duration = 0;
    if (notification) {
        const auto& name = notification->name();
        if (name == ui::Keyboard::kWillShowNotification || name == ui::Keyboard::kDidShowNotification) {
            const auto frame = ui::Keyboard::frameIn(*notification, ui::Keyboard::kFrameBeginUserInfoKey);
            keyboard = portrait ? frame.height() : frame.width();
        }
        duration = notification->userInfoValue(ui::Keyboard::kAnimationDurationUserInfoKey).doubleValue();
    } else {
        keyboard = visibleKeyboardHeight();
    }
    auto statusBar = application.statusBarFrame();
    const double statusBarHeight = portrait ? statusBar.height() : statusBar.width();
    const auto place = placement(ui::Screen::main().bounds().size, statusBarHeight, keyboard, orientation);
    if (!notification) {
        moveToPoint(place.center, place.angle);
        return;
    }
    auto weak = base::weakFrom(static_cast<ui::View&>(*this));
    ui::ViewAnimation::animate(duration, 0, ui::AnimationOption::AllowUserInteraction, [weak, place] {
        if (auto self = std::static_pointer_cast<ZQCProgressHUD>(weak.lock()))
            self->moveToPoint(place.center, place.angle);
    });
}

void ZQCProgressHUD::moveToPoint(ui::Point point, double angle) {
    // From system 8 the screen turns the window; before it the panel turns.
    hudView()->setTransform(Hardware::isIOS8() ? ui::AffineTransform::identity()
                                               : ui::AffineTransform::rotation(angle));
    hudView()->setCenter(point);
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
        // From the largest disc to the smallest, as copy mode replaces the pixels below instead of
        // darkening them further; the other way round the last disc would cover the rest. Step 16
        // fills half the radius with alpha 0.375.
        for (int step = kSteps; step >= 1; --step) {
            double r = radius * step / kSteps;
            double alpha = 0.75 * step / kSteps;
            canvas.fillEllipse(ui::Rect(area.midX() - r, area.midY() - r, 2 * r, 2 * r), ui::Color::white(0, alpha));
        }
        canvas.restore();
    }
}
