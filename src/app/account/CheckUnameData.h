#pragma once

#include "app/items/ErrorInfo.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

// The result of checking whether a user name is free.
class CheckUnameData : public base::Object {
public:
    static std::shared_ptr<CheckUnameData> initWithReply(const base::Dictionary& reply);

    std::shared_ptr<base::Array> suggestList;
    std::shared_ptr<ErrorInfo> error;

    BASE_OBJECT(CheckUnameData, base::Object, suggestList, error)
};
