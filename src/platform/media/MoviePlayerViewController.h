#pragma once

#include "platform/ui/application/ViewController.h"

#include <memory>
#include <string>

namespace base {
class ObserverToken;
}

namespace media {

class MoviePlayerController;

// A full-screen screen around a movie player: its view is the player's, so
// the video starts when it appears. Until told otherwise it watches its
// player's end and dismisses itself when the user taps Done or the video
// ends.
class MoviePlayerViewController : public ui::ViewController {
public:
    static std::shared_ptr<MoviePlayerViewController> create(std::string contentURL);
    ~MoviePlayerViewController() override;

    const std::shared_ptr<MoviePlayerController>& moviePlayer() const { return moviePlayer_; }
    // The owner handles the end itself.
    void stopObservingPlaybackEnd();

    void loadView() override;
    bool prefersStatusBarHidden() const override { return true; }

protected:
    explicit MoviePlayerViewController(std::string contentURL);
    // Made screens watch their player's end from the start.
    void observePlaybackEnd();

private:
    std::shared_ptr<MoviePlayerController> moviePlayer_;
    std::shared_ptr<base::ObserverToken> finishObserver_;
};

} // namespace media
