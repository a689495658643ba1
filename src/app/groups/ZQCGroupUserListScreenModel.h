#pragma once

#include "app/imtransport/ZQCIMGroupUserListModel.h"

#include <memory>

// A member list of its own for one member-list screen: two screens of two
// groups on one navigation stack never share a list, marks or order. Its
// commands answer to itself, not to the shared responder 1008.
class ZQCGroupUserListScreenModel : public ZQCIMGroupUserListModel {
public:
    static std::shared_ptr<ZQCGroupUserListScreenModel> create();

protected:
    ZQCGroupUserListScreenModel() = default;
    bool send(int32_t command, int64_t modelID, const std::shared_ptr<base::Dictionary>& input) override;
};
