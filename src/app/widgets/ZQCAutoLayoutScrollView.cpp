/*
 * Keeps the subviews in one inner view, which is itself the scroll view's child and is resized
 * with the content size. Adding and reordering go to the inner view, except when the inner view is
 * the argument.
 */
#include "app/widgets/ZQCAutoLayoutScrollView.h"

std::shared_ptr<ZQCAutoLayoutScrollView> ZQCAutoLayoutScrollView::create(const ui::Rect& frame) {
    auto view = finishCreating(std::shared_ptr<ZQCAutoLayoutScrollView>(new ZQCAutoLayoutScrollView(frame)));
    // Starts at the frame's size, so views can be added before setContentSize is called.
    view->customContentView_ = ui::View::create({0, 0, frame.width(), frame.height()});
    view->ScrollView::addSubview(view->customContentView_);
    return view;
}

void ZQCAutoLayoutScrollView::addSubview(const std::shared_ptr<ui::View>& view) {
    // Without this test the content view would be added to itself.
    if (view == customContentView_)
        ScrollView::addSubview(view);
    else
        customContentView_->addSubview(view);
}

void ZQCAutoLayoutScrollView::bringSubviewToFront(const std::shared_ptr<ui::View>& view) {
    if (view == customContentView_)
        ScrollView::bringSubviewToFront(view);
    else
        customContentView_->bringSubviewToFront(view);
}

void ZQCAutoLayoutScrollView::sendSubviewToBack(const std::shared_ptr<ui::View>& view) {
    if (view == customContentView_)
        ScrollView::sendSubviewToBack(view);
    else
        customContentView_->sendSubviewToBack(view);
}

void ZQCAutoLayoutScrollView::setContentSize(ui::Size size) {
    customContentView_->setFrame({0, 0, size.width, size.height});
    ScrollView::setContentSize(size);
}
