/*
 * Stacks a title and up to two forum rows and sets its own height to fit them. The subviews are
 * made once by create() and then reused: each new list refills and repositions them and attaches
 * or detaches the second row. Taps go to the owner through a weak delegate, and a tap on the title
 * changes nothing here by itself.
 */
#include "app/forumheader/ZQCFrsRecommendHeaderView.h"
#include "app/forumheader/ZQCFrsRecommendHeaderSubView.h"
#include "app/forumheader/ZQCRecommendHeaderViewDelegate.h"

#include "app/items/ZQCRecommendItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

std::shared_ptr<ZQCFrsRecommendHeaderView>
ZQCFrsRecommendHeaderView::create(const ui::Rect& frame, std::weak_ptr<ZQCRecommendHeaderViewDelegate> delegate) {
    auto view = std::shared_ptr<ZQCFrsRecommendHeaderView>(new ZQCFrsRecommendHeaderView(frame));
    // Must come before setupUI(), which copies the delegate into both rows.
    view->recommendDelegate_ = std::move(delegate);
    view->setupUI();
    return view;
}

void ZQCFrsRecommendHeaderView::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    if (!titleView_) {
        titleView_ = ZQCFrsRecommendHeaderTitle::create();
        titleView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
            base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { hiddenTheRecommendHeaderView(); }));
        addSubview(titleView_);
    }
    for (auto* floor : {&firstFloor_, &secondFloor_}) {
        if (*floor)
            continue;
        *floor = ZQCFrsRecommendHeaderSubView::create();
        (*floor)->setRecommendDelegate(recommendDelegate_);
        addSubview(*floor);
    }
    if (!bottomLine_) {
        // Two device pixels: 1 point at scale 2. The position given below is provisional, as
        // layoutOutSubViews() moves the line.
        const double line = 2 / ui::Screen::main().scale();
        bottomLine_ = ui::View::create({0, frame().maxY(), width, line});
        addSubview(bottomLine_);
    }
}

// Keeps the caller's array itself, not a copy. Changes made to it later show up after another
// layoutOutSubViews().
void ZQCFrsRecommendHeaderView::setRecommentDataAndLayoutWithData(std::shared_ptr<base::Array> data) {
    recommentData_ = std::move(data);
    layoutOutSubViews();
}

void ZQCFrsRecommendHeaderView::layoutOutSubViews() {
    const double width = static_cast<double>(ZQCScreenWidth());
    const size_t count = recommentData_ ? recommentData_->count() : 0;
    double height = 0;
    // A second row left from a longer list would hang below the block, which is now 100 high; the
    // branch for two forums adds it back.
    if (count == 1)
        secondFloor_->removeFromSuperview();
    if (count > 0) {
        titleView_->setFrame({0, 0, width, kTitleHeight});
        titleView_->reloadTheView();
        addSubview(titleView_);
        height = kTitleHeight;
        firstFloor_->setFrame({0, titleView_->frame().maxY(), width, kRowHeight});
        firstFloor_->setTheViewData((*recommentData_)[0].objectAs<ZQCRecommendItem>());
        addSubview(firstFloor_);
        height += kRowHeight;
        if (count > 1) {
            secondFloor_->setFrame({0, firstFloor_->frame().maxY(), width, kRowHeight});
            secondFloor_->setTheViewData((*recommentData_)[1].objectAs<ZQCRecommendItem>());
            addSubview(secondFloor_);
            height += kRowHeight;
        }
    }
    bottomLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    auto line = bottomLine_->frame();
    line.origin.y = height - line.height();
    bottomLine_->setFrame(line);
    auto own = frame();
    own.size.height = height;
    setFrame(own);
}

void ZQCFrsRecommendHeaderView::hiddenTheRecommendHeaderView() {
    if (auto delegate = recommendDelegate_.lock())
        delegate->recommendHeaderViewHidden();
}
