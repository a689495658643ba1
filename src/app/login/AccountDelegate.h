#pragma once

#include "platform/base/Notification.h"

// Hears the older account adapter. Both operations are optional: the
// adapter calls one only when the delegate says it answers it.
class AccountDelegate {
public:
    virtual ~AccountDelegate() = default;
    virtual bool answersAccountEvent() const { return false; }
    virtual bool answersVerifyCodeImgEvent() const { return false; }
    virtual void onAccountEvent(const base::Notification& /*notification*/) {}
    virtual void onVerifyCodeImgEvent(const base::Notification& /*notification*/) {}
};
