#pragma once

#include "platform/ui/view/View.h"

#include <memory>

// One page of the emoticon grid, on the line colour "I".
class ZQCEmoticonPageView : public ui::View {
public:
    static std::shared_ptr<ZQCEmoticonPageView> create(const ui::Rect& frame);

protected:
    explicit ZQCEmoticonPageView(const ui::Rect& frame);
};
