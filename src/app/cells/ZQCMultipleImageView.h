#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

// A horizontal row of advert pictures, each element a dictionary whose "pic"
// is the picture's address: style 0 pictures 93 × 139 pt every 96 pt,
// style 1 82 × 122 pt every 85 pt. A bind adds pictures to what is there;
// owners bind once per view. Main thread.
class ZQCMultipleImageView : public ui::View {
public:
    static std::shared_ptr<ZQCMultipleImageView> create(const ui::Rect& frame = {});

    void bindImageArray(const std::shared_ptr<base::Array>& images, int64_t imageType);

protected:
    using ui::View::View;
};
