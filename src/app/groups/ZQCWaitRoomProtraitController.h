#pragma once

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Array;
}
namespace ui {
class View;
}
class ZQCImageView;
struct ZQCWaitRoomProtraitItem;

// The seats of the waiting room, one per place of the room on a circle from
// the top, clockwise. The first user to take a seat, and after them the
// earliest remaining entrant, owns the room's topic.
class ZQCWaitRoomProtraitController {
public:
    static constexpr long kRingTag = 10001;
    static constexpr double kSeatSide = 60;
    static constexpr double kOwnSeatSide = 70;

    ZQCWaitRoomProtraitController();
    ~ZQCWaitRoomProtraitController();

    const std::vector<std::shared_ptr<ZQCWaitRoomProtraitItem>>& waitPortraitArr() const { return waitPortraitArr_; }
    const std::vector<std::shared_ptr<ZQCImageView>>& portraitArr() const { return portraitArr_; }
    int64_t currentHaveEnterNum() const { return currentHaveEnterNum_; }

    void layoutAllWaitPortraitWithCircleCenter(ui::Point center, long radius, long numOfPeople,
                                               const std::shared_ptr<ui::View>& superView);
    void enterOnePeopleWithPortrait(const std::optional<std::string>& portrait, bool isSelf,
                                    const std::optional<std::string>& userID);
    void exitWaitChatRoomWithUserID(const std::optional<std::string>& userID);
    // Members are `ZQCIMMsgUserItem`s, seated in list order.
    void disPlayHaveEnterPeopleWithArr(const std::shared_ptr<base::Array>& users);
    bool selfIsChatRoomGroupOwner() const;
    static std::shared_ptr<ZQCImageView> createDefualtProtraitView();
    static std::optional<std::string> getPortrailUrlWithPortrailString(const std::optional<std::string>& key);

private:
    static void freeSeat(ZQCWaitRoomProtraitItem& seat);

    std::vector<std::shared_ptr<ZQCWaitRoomProtraitItem>> waitPortraitArr_;
    std::vector<std::shared_ptr<ZQCImageView>> portraitArr_;
    int64_t currentHaveEnterNum_ = 0;
};
