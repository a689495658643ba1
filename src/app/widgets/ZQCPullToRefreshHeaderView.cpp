/*
 * Draws an elastic pull-down header, from a drop that follows the pull to a mascot in a wobbling
 * blob. While pulling, setContentOffset() shapes the drop. Past the header's height, or in the
 * armed state, bubbleFlowUp() starts a chain: resetEllipse() contracts the drop, startScale() lets
 * a bubble rise while the mascot appears, and startLoading() shows the blob. isLoading_ is set as
 * that chain begins and shuts out further pulls until the idle state clears it. The loading state
 * goes straight to startLoading() when the chain has not begun.
 */
#include "app/widgets/ZQCPullToRefreshHeaderView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/StringFormat.h"
#include "platform/base/Timer.h"
#include "platform/ui/animation/AnimationGroup.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/animation/TimingFunction.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Image.h"

#include <algorithm>

namespace {

// A filled union of ellipses: the drop, the blob and the bubble.
class EllipseShape final : public ui::View {
public:
    EllipseShape(const ui::Rect& frame, ui::Color colour) : ui::View(frame), colour_(colour) {
        setUserInteractionEnabled(false);
        setBackgroundColor(ui::Color::clear());
    }
    const std::vector<ui::Rect>& ellipses() const { return ellipses_; }
    void setEllipses(std::vector<ui::Rect> ellipses) {
        if (ellipses == ellipses_)
            return;
        ellipses_ = std::move(ellipses);
        setNeedsDisplay();
    }
    void draw(ui::DrawingContext& context, const ui::Rect&) const override {
        for (const auto& ellipse : ellipses_) {
            if (ellipse.width() > 0 && ellipse.height() > 0)
                context.canvas().fillEllipse(ellipse, colour_);
        }
    }

private:
    ui::Color colour_;
    std::vector<ui::Rect> ellipses_;
};

// The mascot, its frames drawn through the opening's ellipses.
class BearView final : public ui::View {
public:
    explicit BearView(const ui::Rect& frame) : ui::View(frame) {
        setUserInteractionEnabled(false);
        setBackgroundColor(ui::Color::clear());
        setClipsToBounds(true);
        for (int i = 1; i <= ZQCPullToRefreshHeaderView::kBearFrames; ++i)
            frames_.push_back(ZQCSkinImage::imageForKey(base::format("0%d", i)));
        mask_ = {bounds()};
    }
    ~BearView() override {
        if (timer_)
            timer_->invalidate();
    }

    const std::vector<ui::Rect>& mask() const { return mask_; }
    void setMask(std::vector<ui::Rect> mask) {
        mask_ = std::move(mask);
        setNeedsDisplay();
    }
    double imageTop() const { return imageTop_; }
    void setImageTop(double top) {
        imageTop_ = top;
        setNeedsDisplay();
    }
    bool isAnimating() const { return timer_ != nullptr; }
    // The frames, one second for all eight, again and again.
    void startAnimating() {
        // A running timer is kept, so a repeated call neither doubles the pace nor restarts the
        // frames.
        if (timer_)
            return;
        timer_ = base::Timer::scheduled(
            1.0 / ZQCPullToRefreshHeaderView::kBearFrames, true,
            [weak = base::weakFrom(static_cast<ui::View&>(*this))](base::Timer&) {
                if (auto self = std::static_pointer_cast<BearView>(weak.lock())) {
                    self->frame_ = (self->frame_ + 1) % ZQCPullToRefreshHeaderView::kBearFrames;
                    self->setNeedsDisplay();
                }
            },
            base::RunLoopMode::Common);
    }

    void draw(ui::DrawingContext& context, const ui::Rect&) const override {
        // The still picture is the first frame.
        const auto& picture = frames_[isAnimating() ? frame_ : 0];
        if (!picture)
            return;
        auto& canvas = context.canvas();
        // The mask is a union: the picture is drawn once through each ellipse, and restore() lifts
        // the clip in between, as successive clips would otherwise narrow to their overlap.
        for (const auto& ellipse : mask_) {
            canvas.save();
            canvas.clipToRoundedRect(ellipse, ellipse.width() / 2, ellipse.height() / 2);
            canvas.drawImage(*picture, {0, imageTop_, ZQCPullToRefreshHeaderView::kBearWidth,
                                        ZQCPullToRefreshHeaderView::kBearWidth});
            canvas.restore();
        }
    }

private:
    std::vector<std::shared_ptr<const ui::Image>> frames_;
    std::vector<ui::Rect> mask_;
    double imageTop_ = 0;
    int frame_ = 0;
    std::shared_ptr<base::Timer> timer_;
};

// The header keeps its parts as plain views, since their real types are local here. The cast is
// unchecked: pass only pullLayer_, joggleLayer_ or flowUpLayer_, after loadAniView() has made
// them.
EllipseShape& shape(const std::shared_ptr<ui::View>& view) {
    return static_cast<EllipseShape&>(*view);
}

BearView& bear(const std::shared_ptr<ui::View>& view) {
    return static_cast<BearView&>(*view);
}

// The first tick runs before the caller has stored the timer, so the counters a tick reads must be
// set before this call, and that first tick cannot stop the timer through the member. Starting the
// counters at 10 and 7 puts the stopping tick later.
std::shared_ptr<base::Timer> repeating(double interval, std::function<void()> tick) {
    auto timer = base::Timer::scheduled(
        interval, true, [tick = std::move(tick)](base::Timer&) { tick(); }, base::RunLoopMode::Common);
    // Fired once at once.
    timer->fire();
    return timer;
}

} // namespace

std::shared_ptr<ZQCPullToRefreshHeaderView> ZQCPullToRefreshHeaderView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCPullToRefreshHeaderView> header(new ZQCPullToRefreshHeaderView(frame));
    // Both set-up calls come before the idle state: its reset touches all the parts, while the
    // guard in setPullToRefreshState() looks at pullLayer_ alone.
    header->loadAniView();
    header->createBearAnimationView();
    header->setPullToRefreshState(kIdle);
    return header;
}

ZQCPullToRefreshHeaderView::ZQCPullToRefreshHeaderView(const ui::Rect& frame) : ZQCPullToRefreshBaseView(frame) {
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clear());
}

ZQCPullToRefreshHeaderView::~ZQCPullToRefreshHeaderView() {
    stopTimers();
}

// Timers and the animation's stop handler reach the header through this, so none of them keeps it
// alive.
std::weak_ptr<ZQCPullToRefreshHeaderView> ZQCPullToRefreshHeaderView::weakHeader() {
    return std::static_pointer_cast<ZQCPullToRefreshHeaderView>(sharedView());
}

void ZQCPullToRefreshHeaderView::loadAniView() {
    const auto colour = ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Other);
    const double cx = bounds().width() / 2;
    const double h = bounds().height();
    pullLayer_ = std::make_shared<EllipseShape>(bounds(), colour);
    pullLayer_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    addSubview(pullLayer_);
    // Centred at y 30 and 50 wide, which is the height and size at which the rising bubble ends.
    joggleLayer_ = std::make_shared<EllipseShape>(ui::Rect(cx - 25, 5, 50, 50), colour);
    shape(joggleLayer_).setEllipses({joggleLayer_->bounds()});
    joggleLayer_->setAlpha(0);
    addSubview(joggleLayer_);
    flowUpLayer_ = std::make_shared<EllipseShape>(ui::Rect(cx - 9.5, h - 20, 20, 20), colour);
    shape(flowUpLayer_).setEllipses({flowUpLayer_->bounds()});
    flowUpLayer_->setAlpha(0);
    addSubview(flowUpLayer_);
}

void ZQCPullToRefreshHeaderView::createBearAnimationView() {
    bearAnimationView_ = std::make_shared<BearView>(ui::Rect(0, 0, kBearWidth, bounds().height()));
    bearAnimationView_->setCenter({bounds().width() / 2, bounds().height() / 2});
    bearAnimationView_->setAlpha(0);
    addSubview(bearAnimationView_);
}

const std::vector<ui::Rect>& ZQCPullToRefreshHeaderView::pullPath() const {
    return shape(pullLayer_).ellipses();
}

const std::vector<ui::Rect>& ZQCPullToRefreshHeaderView::bearMask() const {
    return bear(bearAnimationView_).mask();
}

double ZQCPullToRefreshHeaderView::bearImageTop() const {
    return bear(bearAnimationView_).imageTop();
}

bool ZQCPullToRefreshHeaderView::isBearAnimating() const {
    return bear(bearAnimationView_).isAnimating();
}

// For a height of 60, a pull of 15 gives a circle of 10 from y 50 to 60, and 25 one of 20. After
// that the width stays 20 and the shape stretches: a pull of 45 spans y 20 to 60, one of 55 spans
// 10 to 80, with the part below the edge clipped by the header. Beyond the height the shape stays
// as it is at the height, from 5 to 90.
ui::Rect ZQCPullToRefreshHeaderView::dropRect(double pulled, double width, double height) {
    const double cx = width / 2;
    if (pulled <= 5)
        return {};
    if (pulled <= 25) {
        // A circle whose lowest point touches the bottom edge, growing upwards.
        const double d = pulled - 5;
        return {cx - d / 2, height - pulled + 5, d, d};
    }
    if (pulled <= height)
        return {cx - 10, height - pulled + 5, 20, (pulled - 5) + 2 * std::max(0.0, pulled - 45)};
    return {cx - 10, 5, 20, (height - 5) + 2 * (height - 45)};
}

// Called with t from 9 down to 0. For a height of 60, t = 9 gives top 8.5 and height 74, and t = 0
// gives top 40 and height 20: the circle on the bottom edge from which the bubble rises.
ui::Rect ZQCPullToRefreshHeaderView::contractionRect(int64_t t, double width, double height) {
    const double step = static_cast<double>(10 - t);
    return {width / 2 - 10, step * (height - 25) / 10 + 5, 20, 80 - 6 * step};
}

// The opening stands on the bottom edge and grows evenly with k from 1 to 7; at 7 it is 50 wide
// and as high as the view.
ui::Rect ZQCPullToRefreshHeaderView::bearMaskRect(int64_t k, double width, double height) {
    const float grow = static_cast<float>(k);
    return {width / 2 - grow * (25.0f / 7), height - grow * height / 7, grow * (50.0f / 7), grow * height / 7};
}

void ZQCPullToRefreshHeaderView::setContentOffset(ui::Point offset) {
    if (isLoading_)
        return;
    const double pulled = offset.y < 0 ? -offset.y : 0;
    const auto drop = dropRect(pulled, bounds().width(), bounds().height());
    shape(pullLayer_).setEllipses(drop.width() > 0 ? std::vector<ui::Rect>{drop} : std::vector<ui::Rect>{});
    if (pulled > bounds().height())
        bubbleFlowUp();
}

void ZQCPullToRefreshHeaderView::setPullToRefreshState(int32_t state) {
    ZQCPullToRefreshBaseView::setPullToRefreshState(state);
    // The base's set-up call comes before the parts exist.
    if (!pullLayer_)
        return;
    switch (state) {
    case kIdle:
        resetAllStatus();
        break;
    case kPulling:
        startRefresh();
        break;
    case kArmed:
        bubbleFlowUp();
        break;
    case kLoading:
        // A refresh started by program shows no drop.
        if (!isLoading_) {
            isLoading_ = true;
            startLoading();
        }
        break;
    default:
        break;
    }
}

void ZQCPullToRefreshHeaderView::startRefresh() {
    // Once the release began, only the idle state resets the header.
    if (isLoading_)
        return;
    resetAllStatus();
    // The reset hides the layers, so the drop has to be made visible after it.
    pullLayer_->setAlpha(1);
}

void ZQCPullToRefreshHeaderView::resetAllStatus() {
    for (const auto& layer : {pullLayer_, joggleLayer_, flowUpLayer_})
        layer->setAlpha(0);
    flowUpLayer_->layer().removeAllAnimations();
    joggleLayer_->layer().removeAllAnimations();
    bearAnimationView_->setAlpha(0);
    stopTimers();
    isLoading_ = false;
}

// A pointer left in resetTimer_ would make the next bubbleFlowUp() return without starting, so
// each member is cleared as well as invalidated.
void ZQCPullToRefreshHeaderView::stopTimers() {
    for (auto* timer : {&resetTimer_, &bearAppearTimer_}) {
        if (*timer)
            (*timer)->invalidate();
        timer->reset();
    }
}

void ZQCPullToRefreshHeaderView::bubbleFlowUp() {
    if (isLoading_)
        return;
    isLoading_ = true;
    if (resetTimer_)
        return;
    dampingTime_ = 10;
    setTransform(ui::AffineTransform::identity());
    resetTimer_ = repeating(kContractionStep, [weak = weakHeader()] {
        if (auto self = weak.lock())
            self->resetEllipse();
    });
}

void ZQCPullToRefreshHeaderView::resetEllipse() {
    const double width = bounds().width();
    const double height = bounds().height();
    // Ten ticks draw the steps 9 to 0; the eleventh sets the final circle, ends the timer and
    // starts the bubble.
    if (dampingTime_ >= 1) {
        --dampingTime_;
        shape(pullLayer_).setEllipses({contractionRect(dampingTime_, width, height)});
        return;
    }
    shape(pullLayer_).setEllipses({{width / 2 - 10, height - 20, 20, 20}});
    if (resetTimer_)
        resetTimer_->invalidate();
    resetTimer_.reset();
    startScale();
}

void ZQCPullToRefreshHeaderView::startScale() {
    pullLayer_->setAlpha(0);
    joggleLayer_->setAlpha(0);
    flowUpLayer_->setAlpha(1);
    bearAnimationView_->setAlpha(1);
    bearAniTime_ = 7;
    bear(bearAnimationView_).setImageTop(50);
    bearAppearTimer_ = repeating(kBearStep, [weak = weakHeader()] {
        if (auto self = weak.lock())
            self->bearAppearAnimation();
    });

    const auto from = flowUpLayer_->center();
    // For a height of 60 the centre goes from y 50 to 30 while the diameter grows from 20 to 50.
    auto rise = ui::BasicAnimation::create("position");
    rise->setFromValue(from);
    rise->setToValue(ui::Point{from.x, 30});
    auto swell = ui::BasicAnimation::create("transform.scale");
    swell->setFromValue(1.0);
    swell->setToValue(2.5);
    auto group = ui::AnimationGroup::create();
    group->setAnimations({rise, swell});
    group->setDuration(kBubbleDuration);
    // Together with the next line this holds the bubble at its end state; otherwise it would fall
    // back to its small form at the bottom until startLoading() hides it.
    group->setFillMode(ui::FillMode::Forwards);
    group->setRemovedOnCompletion(false);
    group->setDidStopHandler([weak = weakHeader()](bool) {
        if (auto self = weak.lock())
            self->startLoading();
    });
    flowUpLayer_->layer().addAnimation(group, "group-ani");
}

void ZQCPullToRefreshHeaderView::bearAppearAnimation() {
    auto& mascot = bear(bearAnimationView_);
    const double width = bearAnimationView_->bounds().width();
    const double height = bearAnimationView_->bounds().height();
    // Seven ticks in all: the counter goes from 6 to 0 and the opening's k from 1 to 7. The last
    // one adds an ellipse 60 wide to the mask.
    if (bearAniTime_ >= 1) {
        --bearAniTime_;
        std::vector<ui::Rect> mask{bearMaskRect(7 - bearAniTime_, width, height)};
        if (bearAniTime_ == 0)
            mask.push_back({0, 0, 60, height});
        mascot.setMask(std::move(mask));
    } else {
        mascot.setMask({{0, 0, 50, height}});
    }
    if (bearAniTime_ >= 1) {
        // Six of these steps bring the top from 50 to about 8.9; the seventh tick sets 2 outright,
        // which is 50 - 48 without the rounding.
        mascot.setImageTop(mascot.imageTop() - 48.0f / 7);
        return;
    }
    mascot.setImageTop(2);
    if (bearAppearTimer_)
        bearAppearTimer_->invalidate();
    bearAppearTimer_.reset();
}

// Reached from the bubble's end or straight from the loading state, so it sets the alpha of all
// four parts itself rather than relying on an earlier stage.
void ZQCPullToRefreshHeaderView::startLoading() {
    pullLayer_->setAlpha(0);
    joggleLayer_->setAlpha(1);
    flowUpLayer_->setAlpha(0);
    bearAnimationView_->setAlpha(1);
    bear(bearAnimationView_).startAnimating();
    joggle();
}

void ZQCPullToRefreshHeaderView::joggle() {
    // Squashed, stretched and settled: each a scale of the blob.
    auto wobble = ui::KeyframeAnimation::create("transform");
    // The present transform is read as the first value before identity is set below, so the wobble
    // starts without a jump. The 50 wide blob goes through 65 x 35, 42.5 x 57.5 and 53.75 x 46.25.
    wobble->setValues({joggleLayer_->transform(), ui::AffineTransform::scale(1.3, 0.7),
                       ui::AffineTransform::scale(0.85, 1.15), ui::AffineTransform::scale(1.075, 0.925),
                       ui::AffineTransform::identity()});
    wobble->setKeyTimes({0, 0.3, 0.6, 0.9, 1});
    wobble->setTimingFunction(ui::TimingFunction::easeInEaseOut());
    wobble->setDuration(kJoggleDuration);
    // The layer's own value, which shows once the animation is over.
    joggleLayer_->setTransform(ui::AffineTransform::identity());
    joggleLayer_->layer().addAnimation(wobble);
    bearAnimationView_->layer().addAnimation(wobble);
}
