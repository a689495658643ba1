#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCFollowModel;
class ZQCNewUserGuideForumCardItem;

// The like control of an interest card's forum (a grid picture or a list
// row): a tap flips it at once, reports +1 or -1 to the card's count and
// likes or unlikes the forum with "newuser" as the source. A failed request
// flips it back; so does a request the follow model did not send (busy, a
// forum without id or name, no anti-forgery token), at once, since no answer
// would ever come for it.
namespace ZQCInterestCardLike {

struct Control {
    // Whether the control shows the liked state (its view tag is 1).
    std::function<bool()> isLiked;
    // Shows the liked (1) or not-liked (0) state.
    std::function<void(int32_t)> show;
    // Reports +1 or -1 to the card; unset while no card counts.
    std::function<void(int32_t)> report;
};

// A card's text field read as an integer ("1" for 1, 0 for nothing).
int32_t intValue(const std::optional<std::string>& text);

// Handles a tap; returns the fresh follow model that replaces the control's
// last one (nothing when the tap is ignored: no counting block).
std::shared_ptr<ZQCFollowModel> tap(const Control& control, const ZQCNewUserGuideForumCardItem& forum,
                                    std::weak_ptr<void> owner);

} // namespace ZQCInterestCardLike
