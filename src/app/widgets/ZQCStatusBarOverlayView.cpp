/*
 * Builds the overlay's window and views and lays out what they show. window() makes everything on
 * first use, and the accessors go through it, so a caller gets views that exist. Two status labels
 * take turns: one is in view while the other waits just below the bar with the next message, and
 * hiddenIsSecond_ tells which is which. progress_ drives a translucent cover over the part of the
 * text not yet reached; updateUIForMessageType() sets it to 1 for messages that end an activity.
 */
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/Layer.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace {

constexpr double kFadeDuration = 0.5;

double layoutWidth() { return static_cast<double>(getZQCWindowWidth()); }

std::shared_ptr<ui::Label> makeStatusLabel(const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::boldSystemFont(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(1);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    label->setUserInteractionEnabled(false);
    return label;
}

} // namespace

const std::shared_ptr<ui::Window>& ZQCStatusBarOverlay::window() {
    // buildWindow() assigns window_ before it calls methods that come back here, so those calls
    // return the window instead of building a second one.
    if (!window_)
        buildWindow();
    return window_;
}

void ZQCStatusBarOverlay::buildWindow() {
    double width = layoutWidth();
    double h = kBarHeight;
    window_ = ui::Window::create(ui::Rect(0, 0, width, h));
    window_->setWindowLevel(ui::Window::LevelStatusBar + 1);
    // Present but fully transparent: isReallyHidden() counts alpha 0 as hidden, and the bar
    // appears when fadeWindow() raises the alpha.
    window_->setAlpha(0);
    window_->setHidden(false);
    // The shrunk bar sits at the right edge of the full one.
    smallFrame_ = ui::Rect(width - kShrinkedWidth, 0, kShrinkedWidth, h);
    buildDetailView();

    backgroundView_ = ui::View::create(ui::Rect(0, 0, width, h));
    // Clipping keeps the waiting label out of sight, since it lies directly below the bar's bottom
    // edge.
    backgroundView_->setClipsToBounds(true);
    backgroundView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    oldBackgroundViewFrame_ = backgroundView_->frame();

    statusBarBackgroundImageView_ = ui::ImageView::create(backgroundView_->bounds());
    statusBarBackgroundImageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                                       ui::Autoresizing::FlexibleHeight);

    activityIndicator_ = ui::ActivityIndicatorView::create(ui::Rect(6, 3, h - 6, h - 6));
    activityIndicator_->setActivityIndicatorViewStyle(ui::ActivityIndicatorViewStyle::White);
    activityIndicator_->setHidesWhenStopped(true);

    finishedLabel_ = ui::Label::create(ui::Rect(4, 1, h, h - 1));
    finishedLabel_->setBackgroundColor(ui::Color::clear());
    finishedLabel_->setHidden(true);
    finishedLabel_->setText("✓");
    finishedLabel_->setTextAlignment(ui::TextAlignment::Center);
    finishedLabel_->setFont(ui::Font::named("HelveticaNeue-Bold", 22).value_or(ui::Font::boldSystemFont(22)));

    iconImageView_ = ui::ImageView::create(ui::Rect(4, 3, 17, 17));
    iconImageView_->setHidden(true);

    statusLabel1_ = makeStatusLabel(ui::Rect(20, 2, width - 30, h - 1));
    // Starts at y = h, the first point below the bar, which agrees with hiddenIsSecond_ being
    // true.
    statusLabel2_ = makeStatusLabel(ui::Rect(20, h, width - 30, h - 1));
    hiddenIsSecond_ = true;

    progressView_ = ui::ImageView::create(backgroundView_->bounds());
    progressView_->setOpaque(false);
    progressView_->setHidden(true);
    progressView_->setAlpha(0.4);

    // The order is the stacking order: the background comes first and lies at the back, the
    // progress cover comes last and dims the text beneath it. With interaction off, touches pass
    // these views by and reach the tap targets.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             statusBarBackgroundImageView_, activityIndicator_, finishedLabel_, iconImageView_, statusLabel1_,
             statusLabel2_, progressView_}) {
        view->setUserInteractionEnabled(false);
        backgroundView_->addSubview(view);
    }
    window_->addSubview(backgroundView_);
    buildTapTargets();
    observeApplication();
    setStatusBarBackgroundForStyle(ui::StatusBarStyle::BlackOpaque);
    // This call uses the detail view, its text view and the history table without a check, so it
    // must stay behind buildDetailView().
    setColorSchemeForStatusBarStyle(ui::StatusBarStyle::BlackOpaque, kActivity);
}

bool ZQCStatusBarOverlay::isReallyHidden() const { return !window_ || window_->alpha() == 0 || window_->isHidden(); }

const std::shared_ptr<ui::Label>& ZQCStatusBarOverlay::visibleStatusLabel() {
    window();
    // The reference names a member, not a role: after hiddenIsSecond_ changes, a reference taken
    // earlier still means the same label.
    return hiddenIsSecond_ ? statusLabel1_ : statusLabel2_;
}

const std::shared_ptr<ui::Label>& ZQCStatusBarOverlay::hiddenStatusLabel() {
    window();
    return hiddenIsSecond_ ? statusLabel2_ : statusLabel1_;
}

const std::shared_ptr<ui::Label>& ZQCStatusBarOverlay::finishedLabel() {
    window();
    return finishedLabel_;
}

const std::shared_ptr<ui::ActivityIndicatorView>& ZQCStatusBarOverlay::activityIndicator() {
    window();
    return activityIndicator_;
}

const std::shared_ptr<ui::ImageView>& ZQCStatusBarOverlay::iconImageView() {
    window();
    return iconImageView_;
}

const std::shared_ptr<ui::ImageView>& ZQCStatusBarOverlay::progressView() {
    window();
    return progressView_;
}

const std::shared_ptr<ui::ImageView>& ZQCStatusBarOverlay::statusBarBackgroundImageView() {
    window();
    return statusBarBackgroundImageView_;
}

const std::shared_ptr<ui::View>& ZQCStatusBarOverlay::backgroundView() {
    window();
    return backgroundView_;
}

const std::string& ZQCStatusBarOverlay::message() const {
    // The function returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return isReallyHidden() ? none : lastPostedMessage_;
}

void ZQCStatusBarOverlay::updateUIForMessageType(int32_t type) {
    // Uses the views directly, so the window must have been built before this is called.
    auto& spinner = *activityIndicator_;
    auto stopSpinner = [&] {
        if (spinner.isAnimating())
            spinner.stopAnimating();
        spinner.setHidden(true);
    };
    switch (type) {
    case kActivity:
        finishedLabel_->setHidden(true);
        iconImageView_->setHidden(true);
        spinner.setHidden(hidesActivity_);
        if (!hidesActivity_ && !spinner.isAnimating())
            spinner.startAnimating();
        // An activity is still running, so it returns before progress_ is set to 1 below. Unknown
        // types change nothing at all.
        return;
    case kFinish:
    case kError:
        finishedLabel_->setText(type == kFinish ? "✓" : "✗");
        finishedLabel_->setFont(type == kFinish ? ui::Font::named("HelveticaNeue-Bold", 22)
                                                      .value_or(ui::Font::boldSystemFont(22))
                                                : ui::Font::boldSystemFont(19));
        // hidesActivity_ suppresses the finish and error marks as well as the spinner.
        finishedLabel_->setHidden(hidesActivity_);
        stopSpinner();
        iconImageView_->setHidden(true);
        break;
    case kNews:
        iconImageView_->setImage(ZQCSkinImage::imageForKey("ico_news"));
        iconImageView_->setHidden(false);
        finishedLabel_->setHidden(true);
        stopSpinner();
        break;
    case kPlain:
        finishedLabel_->setHidden(true);
        spinner.stopAnimating();
        spinner.setHidden(true);
        // The icon goes away by losing its image, not through the hidden flag; kNews sets both
        // again.
        iconImageView_->setImage(nullptr);
        break;
    default:
        return;
    }
    progress_ = 1;
}

void ZQCStatusBarOverlay::placeHiddenLabelFor(const std::string& message) {
    auto& label = *hiddenStatusLabel();
    label.setText(message);
    updateProgressViewSizeForLabel(label);
    double width = layoutWidth();
    auto fitted = ui::TextEngine::current()->sizeOfText(message, label.font(), {width - 30, 20},
                                                        ui::LineBreakMode::TruncateTail, 1);
    // The text keeps 30 points of the width free. At width 320 the limit is 290 and the centre
    // 170, so the widest label spans 25 to 315.
    double labelWidth = std::min(fitted.width, width - 30);
    double centerX = static_cast<double>(static_cast<int64_t>(width) / 2) + 10;
    label.setFrame(ui::Rect(centerX - labelWidth / 2, kBarHeight, labelWidth, 20));
    auto icon = iconImageView_->frame();
    // Moves the icon so that its right edge ends 5 points before the text. At width 320 a
    // 100-point text starts at 120; an icon with its right edge at 21 moves by 94 and then ends at
    // 115.
    iconImageView_->setFrame(icon.offsetBy(label.frame().x() - 5 - icon.maxX(), 0));
}

void ZQCStatusBarOverlay::updateProgressViewSizeForLabel(const ui::Label& label) {
    if (progress_ >= 1) {
        progressView_->setHidden(true);
        return;
    }
    double w = ui::TextEngine::current()->sizeOfText(label.text(), label.font(), label.frame().size).width;
    // An empty text has no part to cover, so the cover keeps its present frame and visibility.
    if (w == 0)
        return;
    progressView_->setHidden(false);
    float remaining = 1.0f - static_cast<float>(progress_.load());
    // The cover starts where the finished part of the text ends and reaches to the bar's right
    // edge. For a 100-point text centred at 160 and progress 0.75, x is 160 + 50 - 25 = 185; at
    // progress 0 it is 110, the start of the text.
    double x = label.center().x + w / 2 - w * remaining;
    auto frame = progressView_->frame();
    progressView_->setFrame(ui::Rect(x, frame.y(), backgroundView_->bounds().width() - x, frame.height()));
}

void ZQCStatusBarOverlay::fadeWindow(double alpha, std::function<void()> done) {
    const auto& bar = window();
    ui::ViewAnimation::animate(
        isShrinked() ? 0 : kFadeDuration, 0, ui::AnimationOption::AllowUserInteraction,
        [bar, alpha] { bar->setAlpha(alpha); },
        [done = std::move(done)](bool) {
            if (done)
                done();
        });
}
