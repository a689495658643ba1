/*
 * Puts a VideoPlayer on screen: buildView() lays out the picture and the two bars on first use,
 * and the view starts playback when it first enters a window. Frames from the player go to the
 * picture view, while a repeating timer refreshes the time, the progress and the button during
 * playback. Each control action changes the player first, then the timer, then the controls. The
 * end, an error and a tap on Done all leave through postFinish() as one notification with a
 * reason.
 */
#include "platform/media/MoviePlayerController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Timer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Path.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

constexpr double kGlyphSide = 22;
constexpr double kProgressInterval = 0.25;

// The play triangle or the pause bars, white, drawn at the screen's scale.
std::shared_ptr<const ui::Image> controlGlyph(bool pause) {
    // Shapes are given in points on a 22 by 22 square; the scale only sets how many pixels lie
    // behind them.
    auto canvas = ui::BitmapContext::create({kGlyphSide, kGlyphSide}, ui::Screen::main().scale());
    if (!canvas)
        return nullptr;
    const auto white = ui::Color::white(1, 0.95);
    if (pause) {
        canvas->fillRect({4, 3, 5, 16}, white);
        canvas->fillRect({13, 3, 5, 16}, white);
    } else {
        ui::Path triangle;
        triangle.moveTo({5, 2});
        triangle.lineTo({19, 11});
        triangle.lineTo({5, 20});
        triangle.closeSubpath();
        canvas->fillPath(triangle, white);
    }
    return canvas->makeImage();
}

// "m:ss".
std::string clockText(double seconds) {
    // Fractions are cut and negatives become zero: 75.9 gives 75 and so "1:15".
    const auto whole = static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
    return base::format("%lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(whole % 60));
}

std::shared_ptr<const ui::Image> pictureOf(const VideoFrame& frame) {
    auto bitmap = ui::Bitmap::createForOverwrite(frame.width, frame.height);
    // Four bytes a pixel must be there before the copy: a 320 by 240 frame needs 307200. Extra
    // bytes are ignored, a shorter buffer gives no picture.
    if (!bitmap || !frame.pixels || frame.pixels->size() < static_cast<size_t>(frame.width) * frame.height * 4)
        return nullptr;
    std::copy(frame.pixels->begin(),
              frame.pixels->begin() + static_cast<std::ptrdiff_t>(frame.width) * frame.height * 4, bitmap->data());
    return ui::Image::create(std::move(*bitmap));
}

// How far the video is: a thin white bar over a faint track.
class ProgressBar final : public ui::View {
public:
    explicit ProgressBar(const ui::Rect& frame) : ui::View(frame) {
        setBackgroundColor(ui::Color::clear());
        setUserInteractionEnabled(false);
    }
    void setProgress(double progress) {
        progress = std::clamp(progress, 0.0, 1.0);
        // The comparison comes after the clamp, so values beyond either end don't cause a redraw
        // each time.
        if (progress == progress_)
            return;
        progress_ = progress;
        setNeedsDisplay();
    }
    void draw(ui::DrawingContext& context, const ui::Rect&) const override {
        const auto area = bounds();
        const double radius = area.height() / 2;
        context.canvas().fillRoundedRect(area, radius, ui::Color::white(1, 0.3));
        if (progress_ > 0)
            context.canvas().fillRoundedRect({area.x(), area.y(), area.width() * progress_, area.height()}, radius,
                                             ui::Color::white(1, 0.95));
    }

private:
    double progress_ = 0;
};

// The player's view: the video starts the first time it comes on screen.
class MovieView final : public ui::View {
public:
    MovieView(const ui::Rect& frame, std::function<void()> autoplay) : View(frame), autoplay_(std::move(autoplay)) {}
    void didMoveToWindow() override {
        // The move out of a window calls this too, hence the check. The callback is emptied before
        // it runs, so coming back on screen, or a move during the call, doesn't start the video
        // again.
        if (window() && autoplay_)
            std::exchange(autoplay_, nullptr)();
    }

private:
    std::function<void()> autoplay_;
};

} // namespace

std::shared_ptr<MoviePlayerController> MoviePlayerController::create(std::string contentURL) {
    std::shared_ptr<MoviePlayerController> controller(
        new MoviePlayerController(VideoPlayer::create(std::move(contentURL))));
    // The handlers are set here and not in the constructor, because a weak pointer to the
    // controller needs its shared owner first. They hold it weakly since the controller owns the
    // player.
    controller->player_->setFrameHandler([weak = base::weakFrom(*controller)](const VideoFrame& frame) {
        if (auto self = weak.lock())
            self->onFrame(frame);
    });
    controller->player_->setFinishHandler([weak = base::weakFrom(*controller)](VideoPlayer::FinishReason reason) {
        if (auto self = weak.lock())
            self->onFinish(reason);
    });
    return controller;
}

MoviePlayerController::~MoviePlayerController() {
    // The timer repeats without an end of its own, so it is stopped here when the controller goes
    // during playback.
    if (progressTimer_)
        progressTimer_->invalidate();
}

const std::shared_ptr<ui::View>& MoviePlayerController::view() {
    if (!view_)
        buildView();
    return view_;
}

const std::shared_ptr<ui::ImageView>& MoviePlayerController::pictureView() {
    // Called for its effect: it builds the view, and with it the member returned below.
    view();
    return pictureView_;
}

const std::shared_ptr<ui::Button>& MoviePlayerController::doneButton() {
    view();
    return doneButton_;
}

const std::shared_ptr<ui::Button>& MoviePlayerController::playButton() {
    view();
    return playButton_;
}

void MoviePlayerController::buildView() {
    const auto screen = ui::Screen::main().bounds();
    // The view belongs to the controller, so its callback, like those of the buttons below, must
    // not own the controller in return.
    view_ = std::make_shared<MovieView>(screen, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->play();
    });
    view_->setBackgroundColor(ui::Color::black());
    view_->setClipsToBounds(true);

    pictureView_ = ui::ImageView::create(view_->bounds());
    pictureView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    pictureView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view_->addSubview(pictureView_);

    const double width = screen.width();
    auto top = ui::View::create({0, 0, width, kBarHeight});
    top->setBackgroundColor(ui::Color::white(0, 0.55));
    top->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    doneButton_ = ui::Button::create(ui::ButtonType::Custom, {8, 7, 60, 30});
    doneButton_->setTitle(std::string(kDoneTitle));
    doneButton_->setTitleColor(ui::Color::opaqueWhite());
    doneButton_->titleLabel()->setFont(ui::Font::boldSystemFont(15));
    doneButton_->layer().setCornerRadius(4);
    doneButton_->layer().setBorderWidth(1);
    doneButton_->layer().setBorderColor(ui::Color::white(1, 0.6));
    doneButton_->addTarget(
        [weak = base::weakFrom(*this)](ui::Control&, const ui::Event&) {
            // Done only announces the user's exit; stopping the player and closing the screen are
            // left to the observer.
            if (auto self = weak.lock())
                self->postFinish(kUserExited);
        },
        ui::ControlEvent::TouchUpInside);
    top->addSubview(doneButton_);
    // The label ends 12 points before the right edge: on a screen 320 wide it runs from 200 to
    // 308.
    timeLabel_ = ui::Label::create({width - 120, 0, 108, kBarHeight});
    timeLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    timeLabel_->setTextColor(ui::Color::opaqueWhite());
    timeLabel_->setFont(ui::Font::systemFont(13));
    top->addSubview(timeLabel_);
    view_->addSubview(top);

    auto bottom = ui::View::create({0, screen.height() - kBarHeight, width, kBarHeight});
    bottom->setBackgroundColor(ui::Color::white(0, 0.55));
    bottom->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    playButton_ = ui::Button::create(ui::ButtonType::Custom, {12, 0, kBarHeight, kBarHeight});
    playButton_->addTarget(
        [weak = base::weakFrom(*this)](ui::Control&, const ui::Event&) {
            auto self = weak.lock();
            if (!self)
                return;
            // The player's state is asked at the tap, not remembered here, so a video that ended
            // by itself is handled too.
            if (self->isPlaying())
                self->pause();
            else
                self->play();
        },
        ui::ControlEvent::TouchUpInside);
    bottom->addSubview(playButton_);
    // The bar starts 24 points after a button's width and keeps 24 free at the right: with a width
    // of 320 it runs from 68 to 296. At 4 high it is centred in the 44 of the bottom bar.
    progressView_ =
        std::make_shared<ProgressBar>(ui::Rect(kBarHeight + 24, kBarHeight / 2 - 2, width - kBarHeight - 48, 4));
    progressView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    bottom->addSubview(progressView_);
    view_->addSubview(bottom);
    // Must come last: it fills the button, the label and the progress bar made above.
    updateControls();
}

void MoviePlayerController::play() {
    player_->play();
    // Asked after play(), so the timer runs only if the player really started.
    scheduleProgress(player_->isPlaying());
    updateControls();
}

void MoviePlayerController::pause() {
    player_->pause();
    scheduleProgress(false);
    updateControls();
}

void MoviePlayerController::stop() {
    player_->stop();
    scheduleProgress(false);
    updateControls();
}

void MoviePlayerController::setCurrentPlaybackTime(double) {
    // The argument is not read: whatever the value, the player goes back to the start.
    player_->rewind();
    scheduleProgress(false);
    updateControls();
}

void MoviePlayerController::onFrame(const VideoFrame& frame) {
    // Without a view there is nowhere to show a frame, so it is dropped before the cost of copying
    // it.
    if (!pictureView_)
        return;
    pictureView_->setImage(pictureOf(frame));
    // Each picture is a screen change to show now: the window's layout pass
    // says so, where content that keeps changing would wait to settle.
    pictureView_->setNeedsLayout();
}

void MoviePlayerController::onFinish(VideoPlayer::FinishReason reason) {
    // Timer and controls are settled before the post, since observers may act on the controller or
    // let it go.
    scheduleProgress(false);
    updateControls();
    // Whatever is not a normal end is reported as an error.
    postFinish(reason == VideoPlayer::FinishReason::Ended ? kPlaybackEnded : kPlaybackError);
}

void MoviePlayerController::postFinish(FinishReason reason) {
    // Keeps the controller alive through the post, where an observer may drop the last other
    // owner. It is also the notification's object, by which observers pick their player.
    auto protector = base::sharedFrom(*this);
    base::NotificationCenter::defaultCenter().post(
        kPlaybackDidFinishNotification, protector,
        base::Dictionary::create({{kPlaybackDidFinishReasonKey, static_cast<int64_t>(reason)}}));
}

void MoviePlayerController::updateControls() {
    // play(), pause() and stop() may come before the view exists; buildView() catches up by
    // calling this at its end.
    if (!view_)
        return;
    playButton_->setImage(controlGlyph(player_->isPlaying()));
    const double duration = player_->duration();
    const double now = player_->currentTime();
    timeLabel_->setText(clockText(now) + " / " + clockText(duration));
    // The cast relies on buildView() putting a ProgressBar in progressView_. A duration of zero
    // shows no progress instead of dividing by it; 30 of 120 seconds gives 0.25.
    static_cast<ProgressBar&>(*progressView_).setProgress(duration > 0 ? now / duration : 0);
}

void MoviePlayerController::scheduleProgress(bool running) {
    // The old timer goes first in either case, so repeated calls to play() leave a single one
    // running.
    if (progressTimer_)
        progressTimer_->invalidate();
    progressTimer_.reset();
    if (!running)
        return;
    progressTimer_ = base::Timer::scheduled(
        kProgressInterval, true,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->updateControls();
        },
        base::RunLoopMode::Common);
}

} // namespace media
