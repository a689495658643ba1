#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <string>

// Removes a friend (command 304102): over the long connection first, then
// over HTTP with the command's protobuf body. Callers read the outcome in
// their completion block.
class ZQCDeleteFriendModel : public ZQCBaseModel {
public:
    static constexpr int64_t kDeleteFriendCommand = 304102;

    static std::shared_ptr<ZQCDeleteFriendModel> create();

    // Nothing for an empty id.
    void deleteFriendWithId(const std::string& friendID);

protected:
    ZQCDeleteFriendModel() = default;
};
