#pragma once

#include "platform/media/MoviePlayerViewController.h"

#include <memory>
#include <string>

// The full-window player of short videos: it turns with the device, but
// only into portrait.
class ZQCMoviePlayerViewController final : public media::MoviePlayerViewController {
public:
    static std::shared_ptr<ZQCMoviePlayerViewController> create(std::string contentURL);

    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientations::Portrait;
    }

private:
    using media::MoviePlayerViewController::MoviePlayerViewController;
};
