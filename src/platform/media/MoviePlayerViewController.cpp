/*
 * Shows a MoviePlayerController's view as its own and listens for that player's finish
 * notification, on which it stops the video and dismisses itself.
 */
#include "platform/media/MoviePlayerViewController.h"

#include "platform/media/MoviePlayerController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/view/View.h"

namespace media {

std::shared_ptr<MoviePlayerViewController> MoviePlayerViewController::create(std::string contentURL) {
    std::shared_ptr<MoviePlayerViewController> controller(new MoviePlayerViewController(std::move(contentURL)));
    // Done after construction, because the observer's weak pointer needs a shared owner to exist.
    controller->observePlaybackEnd();
    return controller;
}

MoviePlayerViewController::MoviePlayerViewController(std::string contentURL)
    : moviePlayer_(MoviePlayerController::create(std::move(contentURL))) {
}

MoviePlayerViewController::~MoviePlayerViewController() = default;

void MoviePlayerViewController::observePlaybackEnd() {
    // Naming moviePlayer_ as the object keeps the notifications of other players out.
    finishObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        MoviePlayerController::kPlaybackDidFinishNotification, moviePlayer_,
        [weak = base::weakFrom(*this)](const base::Notification&) {
            auto self = weak.lock();
            if (!self)
                return;
            // The stop applies to every finish reason, also Done in mid-play; the dismissal only
            // if something presented this screen.
            self->moviePlayer_->stop();
            if (self->presentingViewController())
                self->dismissViewController(true);
        });
}

void MoviePlayerViewController::stopObservingPlaybackEnd() {
    finishObserver_.reset();
}

void MoviePlayerViewController::loadView() {
    setView(moviePlayer_->view());
}

} // namespace media
