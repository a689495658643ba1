#pragma once

#include "platform/base/Value.h"

#include <memory>

// What the callers of the IM store implement to hear the end of a request:
// the result and the user info the caller passed in, on the main queue.
class ZQCIMServiceDelegate {
public:
    virtual ~ZQCIMServiceDelegate() = default;

    // `result` is nothing when the request had nothing to give (a failed or
    // refused write).
    virtual void handleIMDBResult(const base::Value& /*result*/,
                                  const std::shared_ptr<base::Dictionary>& /*userInfo*/) {}
};
