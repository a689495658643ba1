#pragma once

#include "app/items/ErrorInfo.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

// The result of a login or registration request. An error code above 0
// sends the user back to the login screen.
class LoginData : public base::Object {
public:
    // Filled from a login or registration reply; a failed login without a
    // server message gets a text of its own.
    static std::shared_ptr<LoginData> initWithReply(const base::Dictionary& reply);

    std::shared_ptr<base::Dictionary> anti;
    std::shared_ptr<base::Dictionary> user;
    std::shared_ptr<base::Array> suggestList;
    std::shared_ptr<ErrorInfo> error;
    int32_t retime = 0;

    BASE_OBJECT(LoginData, base::Object, anti, user, suggestList, error, retime)
};
