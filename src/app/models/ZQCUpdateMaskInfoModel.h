#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>

// Puts a user on or off the chat blacklist, over the long connection only.
class ZQCUpdateMaskInfoModel : public ZQCBaseModel {
public:
    static std::shared_ptr<ZQCUpdateMaskInfoModel> create();

    // {"type": "10", "isMask": "1" or "0", "list": user id}; nothing for
    // no dictionary.
    void updateMaskInfoWithParams(const std::shared_ptr<base::Dictionary>& params);

protected:
    ZQCUpdateMaskInfoModel() { setShowToastOnError(false); }
};
