#pragma once

#include <memory>
#include <string>

class ZQCFrsSideBarItem;
class ZQCFrsSideBarViewController;

// What the forum side bar reports; every operation optional.
class ZQCFrsSideBarDelegate {
public:
    virtual ~ZQCFrsSideBarDelegate() = default;

    virtual void sidebarWillShowOnScreenAnimated(ZQCFrsSideBarViewController& /*sidebar*/, bool /*animated*/) {}
    virtual void sidebarDidShowOnScreenAnimated(ZQCFrsSideBarViewController& /*sidebar*/, bool /*animated*/) {}
    virtual void sidebarDidTapItem(ZQCFrsSideBarViewController& /*sidebar*/,
                                   const std::shared_ptr<ZQCFrsSideBarItem>& /*item*/) {}
    // "kSideBarMessage" or "kSideBarDesktop".
    virtual void sidebarDidTapItemIdentifier(ZQCFrsSideBarViewController& /*sidebar*/,
                                             const std::string& /*identifier*/) {}
};
