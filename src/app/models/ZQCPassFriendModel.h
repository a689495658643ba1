#pragma once

#include "app/items/ZQCNewFriendPassIDL.h"
#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

// Accepts a friend request; the caller reads the new friend in its
// completion block.
class ZQCPassFriendModel : public ZQCBaseModel {
public:
    static std::shared_ptr<ZQCPassFriendModel> create();

    const std::shared_ptr<ZQCNewFriendPassIDL>& passedFriendIDL() const { return passedFriendIDL_; }

    // Skipped when either argument is empty.
    void passFriendWithFriendId(const std::optional<std::string>& friendID, const std::optional<std::string>& stType);

protected:
    ZQCPassFriendModel() { setShowToastOnError(false); }

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCNewFriendPassIDL> passedFriendIDL_;
};
