#include "app/cells/ZQCPlainPicture.h"

#include "app/widgets/ZQCImageView.h"

namespace ZQCPlainPicture {

std::shared_ptr<ZQCImageView> create(const ui::Rect& frame) {
    // Types from 13 up have no placeholder picture.
    constexpr uint64_t kNoPlaceholderType = 13;
    auto view = ZQCImageView::create(frame, kNoPlaceholderType);
    view->setIsNeedMask(false);
    return view;
}

} // namespace ZQCPlainPicture
