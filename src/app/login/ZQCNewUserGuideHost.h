#pragma once

// What the full-window guides need of the application around them. The
// application delegate answers it; screens find it as the platform
// application's delegate.
class ZQCNewUserGuideHost {
public:
    virtual ~ZQCNewUserGuideHost() = default;
    // While set, tips and membership notices wait.
    virtual void setIsShowingIntroView(bool showing) = 0;
    // The main tab bar shows its first tab (liked forums).
    virtual void selectFirstTab() = 0;
    // Whether the main tab bar shows the liked-forums page.
    virtual bool isLikedForumsTabSelected() const = 0;
    // The side menu's first-start flag.
    virtual void setIsShowingMenu(bool showing) = 0;
};
