#pragma once

#include <memory>
#include <optional>
#include <string>

class ZQCFloorListItem;

// Told when the user leaves a floor page after replying or deleting there,
// with the page's floor answer and the floor's post id. Held weakly.
class ZQCFloorViewReplyHandlerDelegate {
public:
    virtual ~ZQCFloorViewReplyHandlerDelegate() = default;

    virtual bool answersReturnFromFloor() const { return false; }
    virtual void returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& /*floor*/,
                                                      const std::optional<std::string>& /*postId*/) {}
};
