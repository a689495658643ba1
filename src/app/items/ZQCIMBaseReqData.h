#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

// Base of the request records of the group commands: text properties that
// become the command's request dictionary.
class ZQCIMBaseReqData : public base::Object {
public:
    // One entry per present property the record's own class declares;
    // nested records (alone or in arrays) become their own dictionaries.
    std::shared_ptr<base::Dictionary> getPropDic() const;

    BASE_OBJECT(ZQCIMBaseReqData, base::Object)
};
