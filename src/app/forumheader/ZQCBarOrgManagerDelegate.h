#pragma once

#include <memory>

class ZQCBarOrgManagerInfo;

// Hears a tap on a member of the bar-manager list. Held weakly.
class ZQCBarOrgManagerDelegate {
public:
    virtual ~ZQCBarOrgManagerDelegate() = default;
    virtual void gotoTheMemberInfoViewWithItem(const std::shared_ptr<ZQCBarOrgManagerInfo>& member) = 0;
};
