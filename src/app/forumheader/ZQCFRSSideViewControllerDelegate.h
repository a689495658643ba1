#pragma once

#include <memory>

class ZQCFRSSideItem;

// What the forum side panel tells the forum page.
class ZQCFRSSideViewControllerDelegate {
public:
    virtual ~ZQCFRSSideViewControllerDelegate() = default;

    // A row other than night mode was tapped.
    virtual void sideMenuClicked(const std::shared_ptr<ZQCFRSSideItem>& /*item*/) {}
    // The panel finished opening (true) or closing (false).
    virtual void sideBarIsShow(bool /*shown*/) {}
};
