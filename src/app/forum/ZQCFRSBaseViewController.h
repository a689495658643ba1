#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include <memory>

// The base of the older forum page: the page draws a bar of its own, so the
// navigation controller's bar is hidden while the page shows and given back
// when it leaves, unless what covers it is a screen that keeps the bar
// hidden itself (a modal navigation).
class ZQCFRSBaseViewController : public ZQCSlideBackViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    ZQCFRSBaseViewController() = default;
};
