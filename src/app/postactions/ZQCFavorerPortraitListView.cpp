/*
 * Creates the portrait list with a thin line along its bottom edge.
 */
#include "app/postactions/ZQCFavorerPortraitListView.h"

#include "platform/ui/view/Screen.h"

std::shared_ptr<ZQCFavorerPortraitListView> ZQCFavorerPortraitListView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFavorerPortraitListView> view(new ZQCFavorerPortraitListView(frame));
    // One device pixel in points: at scale 2 it is 0.5, so in a view 40 high the line starts at
    // 39.5.
    const double hairline = 1 / ui::Screen::main().scale();
    view->bottomLine_ = ui::View::create({0, frame.size.height - hairline, frame.size.width, hairline});
    view->bottomLine_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    view->addSubview(view->bottomLine_);
    return view;
}
