/*
 * Creates the player under shared ownership and starts observing the end of playback before
 * handing it out.
 */
#include "app/media/ZQCMoviePlayerViewController.h"

std::shared_ptr<ZQCMoviePlayerViewController> ZQCMoviePlayerViewController::create(std::string contentURL) {
    std::shared_ptr<ZQCMoviePlayerViewController> controller(new ZQCMoviePlayerViewController(std::move(contentURL)));
    controller->observePlaybackEnd();
    return controller;
}
