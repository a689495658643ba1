#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/Geometry.h"

#include <functional>
#include <memory>

class ZQCImageView;
class ZQCUserItem;

// A person picked in the multi-@ selection bar: the user, the row they were
// picked from, and their portrait view, which removes them when tapped.
class ZQCPeopleListItem final : public base::SharedRoot {
public:
    using DeleteBlock = std::function<void(const std::shared_ptr<ZQCUserItem>&)>;

    // Keeps both and makes the portrait view at once.
    static std::shared_ptr<ZQCPeopleListItem> initWithUserItem(std::shared_ptr<ZQCUserItem> user,
                                                               ui::IndexPath indexPath);

    const std::shared_ptr<ZQCUserItem>& userItem() const { return userItem_; }
    const ui::IndexPath& fromCellIndexPath() const { return fromCellIndexPath_; }
    bool roundStyleHeadView() const { return roundStyleHeadView_; }
    // A 36 × 36 portrait (image view type 3) loading the user's large
    // portrait; a tap on it hands the user to deletePersonItemBlock.
    const std::shared_ptr<ZQCImageView>& headerImageView();
    void setDeletePersonItemBlock(DeleteBlock block) { deletePersonItemBlock_ = std::move(block); }

private:
    ZQCPeopleListItem(std::shared_ptr<ZQCUserItem> user, ui::IndexPath indexPath);

    std::shared_ptr<ZQCUserItem> userItem_;
    ui::IndexPath fromCellIndexPath_;
    bool roundStyleHeadView_ = false;
    std::shared_ptr<ZQCImageView> headerImageView_;
    DeleteBlock deletePersonItemBlock_;
};
