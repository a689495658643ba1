#pragma once

#include <memory>
#include <string>

// How the layers below the screens give the user feedback: the progress HUD
// and the message strip over the status bar. The widgets install theirs at
// start-up; until then nothing is shown. Main thread only.
class ZQCToastPresenter {
public:
    virtual ~ZQCToastPresenter() = default;

    virtual void showSpinner() = 0;
    virtual void dismiss() = 0;
    // A toast with the error or attention picture; nothing for an empty text.
    virtual void showError(const std::string& text) = 0;
    virtual void showAttention(const std::string& text) = 0;
    // The status-bar strip: a finish or an error message for `duration`
    // seconds, in place of whatever it showed.
    virtual void postFinishMessage(const std::string& text, double duration) = 0;
    virtual void postErrorMessage(const std::string& text, double duration) = 0;

    static void install(std::shared_ptr<ZQCToastPresenter> presenter);
    // The installed presenter, or one that shows nothing.
    static ZQCToastPresenter& current();
};
