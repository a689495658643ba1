#include "app/widgets/LaunchView.h"

#include "platform/base/Timer.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Screen.h"

LaunchView::LaunchView(const ui::Rect& frame) : ui::View(frame) {
}

LaunchView::~LaunchView() {
    if (timer_)
        timer_->invalidate();
}

std::shared_ptr<LaunchView> LaunchView::create(const ui::Rect& frame, std::shared_ptr<const ui::Image> image,
                                               double /*duration*/) {
    auto view = std::shared_ptr<LaunchView>(new LaunchView(frame));
    if (image) {
        view->imageView_ = ui::ImageView::create(ui::Rect(ui::Point{}, frame.size));
        view->imageView_->setImage(std::move(image));
        view->addSubview(view->imageView_);
    }
    return view;
}

double LaunchView::getADFootHeight() {
    return ui::Screen::main().bounds().size.height / 320 * 60;
}

bool LaunchView::startAnimation(double duration) {
    if (delegate_.expired() || !imageView_)
        return false;
    const double shown = duration > 0 ? duration + 3 : 4;
    auto weak = base::weakFrom(*this);
    timer_ = base::Timer::scheduled(shown, false, [weak](base::Timer&) {
        if (auto view = weak.lock())
            view->finish();
    });
    return true;
}

void LaunchView::finish() {
    auto self = base::sharedFrom(*this);
    timer_.reset();
    removeFromSuperview();
    if (auto delegate = delegate_.lock())
        delegate->applicationLaunchViewAnimationDidFinished();
}
