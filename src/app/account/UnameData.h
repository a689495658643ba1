#pragma once

#include "app/items/ErrorInfo.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

// The result of filling in a user name for an account without one.
class UnameData : public base::Object {
public:
    static std::shared_ptr<UnameData> initWithReply(const base::Dictionary& reply);

    std::shared_ptr<base::Array> suggestList;
    std::shared_ptr<base::Dictionary> antiDict;
    std::shared_ptr<base::Dictionary> userDict;
    std::shared_ptr<ErrorInfo> error;

    BASE_OBJECT(UnameData, base::Object, suggestList, antiDict, userDict, error)
};
