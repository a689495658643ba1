#pragma once

// Hears the buttons of a no-network tip.
class ZQCCannotAccessInternetTipDelegate {
public:
    virtual ~ZQCCannotAccessInternetTipDelegate() = default;

    // The bar's details button.
    virtual void detailBtnClickInAccessInternetTip() = 0;
    // The page's reload button, or the network came back after a page
    // showing: reload the screen's content.
    virtual void refreshBtnClickInAccessInternetTip() {}
};
