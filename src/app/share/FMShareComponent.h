#pragma once

#include <cstdint>
#include <memory>

namespace base {
class Error;
}

class FMShareComponent;

// What a share component reports.
class FMShareComponentDelegate {
public:
    virtual ~FMShareComponentDelegate() = default;
    virtual void shareSuccess(FMShareComponent& /*component*/) {}
    virtual void shareError(const base::Error& /*error*/, FMShareComponent& /*component*/) {}
};

// One outside service to share to, by share type: 2 chat moments, 3 chat,
// 4, 5 and 6 the micro-blog and zone services. No outside service's kit is
// part of this platform, so a component is never logged in and its shares
// go nowhere; it keeps its type and its delegate.
class FMShareComponent {
public:
    explicit FMShareComponent(int32_t type) : type_(type) {}
    virtual ~FMShareComponent() = default;

    int32_t type() const { return type_; }
    // Held weakly.
    const std::weak_ptr<FMShareComponentDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<FMShareComponentDelegate> delegate) { delegate_ = std::move(delegate); }

    virtual bool isLoggedIn() const { return false; }
    virtual bool authValid() const { return false; }
    // Starts the service's login; the base has no service to log in to.
    virtual void login() {}

private:
    const int32_t type_;
    std::weak_ptr<FMShareComponentDelegate> delegate_;
};
