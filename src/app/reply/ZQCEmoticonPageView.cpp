/*
 * Creates an empty view and looks its background colour up once, in the constructor; it adds no
 * content itself.
 */
#include "app/reply/ZQCEmoticonPageView.h"

#include "app/themes/ZQCResColor.h"

std::shared_ptr<ZQCEmoticonPageView> ZQCEmoticonPageView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCEmoticonPageView>(new ZQCEmoticonPageView(frame));
}

ZQCEmoticonPageView::ZQCEmoticonPageView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
}
