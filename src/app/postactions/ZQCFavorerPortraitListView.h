#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>

// The likers' portraits under a liked post, with a hairline at its bottom;
// on a thread page it is marked as such. Main thread.
class ZQCFavorerPortraitListView : public ui::View {
public:
    static std::shared_ptr<ZQCFavorerPortraitListView> create(const ui::Rect& frame = {});

    // The likers (ZQCFavorerItem).
    const std::shared_ptr<base::Array>& favorerList() const { return favorerList_; }
    void setFavorerList(std::shared_ptr<base::Array> list) { favorerList_ = std::move(list); }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    bool isFromPbCell() const { return isFromPbCell_; }
    void setIsFromPbCell(bool fromPbCell) { isFromPbCell_ = fromPbCell; }

protected:
    using ui::View::View;

private:
    std::shared_ptr<base::Array> favorerList_;
    std::shared_ptr<ui::View> bottomLine_;
    bool isFromPbCell_ = false;
};
