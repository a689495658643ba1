#pragma once

// The application delegate: the application-wide states screens ask about.
// Main thread only.
class ZQClientAppDelegate {
public:
    static ZQClientAppDelegate& getAppDelegate();

    // True while the intro pages are on screen; the intro view clears it when
    // it closes.
    bool isShowingIntroView() const { return showingIntroView_; }
    void setIsShowingIntroView(bool showing) { showingIntroView_ = showing; }

private:
    ZQClientAppDelegate() = default;

    bool showingIntroView_ = false;
};
