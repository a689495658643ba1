#pragma once

// Whether the intro pages are on screen. The application delegate answers
// it; what reaches the user while they show waits for them to close.
class ZQCIntroViewStatus {
public:
    virtual ~ZQCIntroViewStatus() = default;
    virtual bool isShowingIntroView() const = 0;
};
