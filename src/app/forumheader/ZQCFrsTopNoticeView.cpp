/*
 * Covers its bounds with a half-transparent black child view and passes a tap on itself to the
 * weakly held delegate, if that is still alive.
 */
#include "app/forumheader/ZQCFrsTopNoticeView.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/TapGestureRecognizer.h"

std::shared_ptr<ZQCFrsTopNoticeView> ZQCFrsTopNoticeView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsTopNoticeView>(new ZQCFrsTopNoticeView(frame));
    view->setBackgroundColor(ui::Color::clear());
    view->layoutUI();
    return view;
}

void ZQCFrsTopNoticeView::layoutUI() {
    addGestureRecognizer(
        ui::TapGestureRecognizer::create(base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { tapHandle(); }));
    noticeBgView_ = ui::View::create(bounds());
    noticeBgView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 1));
    // The alpha is set on the child, not on this view, so other subviews added here would not be
    // dimmed with it.
    noticeBgView_->setAlpha(0.5);
    addSubview(noticeBgView_);
}

void ZQCFrsTopNoticeView::tapHandle() {
    if (auto delegate = delegate_.lock())
        delegate->topNoticeViewTouchDelegate();
}
