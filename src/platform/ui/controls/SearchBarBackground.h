#pragma once

#include "platform/ui/image/ImageView.h"

#include <memory>

namespace ui {

// The picture behind a search bar's field. Its own type so that callers can
// find it among the bar's views (and take it away for a look of their own).
class SearchBarBackground : public ImageView {
public:
    static std::shared_ptr<SearchBarBackground> create(const Rect& frame = {});

protected:
    using ImageView::ImageView;
};

} // namespace ui
