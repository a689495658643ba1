#pragma once

// Told by the account management screen after the logged-in account
// changed.
class ZQCAccountManageDelegate {
public:
    virtual ~ZQCAccountManageDelegate() = default;
    virtual void loginAccountDidChanged() {}
};
