#pragma once

// Hears that the skin changed, on the main queue, before
// kZQCResSwitchNotification is posted.
class ZQCResManagerDelegate {
public:
    virtual ~ZQCResManagerDelegate() = default;
    virtual void resoureManagerDelegate() {}
};
