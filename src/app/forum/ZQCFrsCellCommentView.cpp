/*
 * Stacks a thread's first replies as text lines with a count of further replies below them, and
 * works out beforehand how high that stack is. bindData and calHeight walk the same floors with
 * the same gaps and the same test for the count line, so a change to one must be matched in the
 * other or the reserved height no longer fits the content. Both take a line's height from
 * ZQCFrsCellFloorView::calHeight. Lines and count label are made on demand, then reused or hidden
 * by later binds.
 */
#include "app/forum/ZQCFrsCellCommentView.h"

#include "app/forum/ZQCFrsCellFloorView.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/themes/ZQCResColor.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

// A thread with at least this many replies shows the further-replies line.
constexpr int64_t kCommentMoreFrom = 4;
// Space calHeight reserves for the 14-point count label. Two floors of 30 give 2 * (30 + 12) = 84,
// then 84 + 24 + 12 = 120; bindData puts the label at 96 to 110, which leaves 10 points below it.
constexpr double kCommentMoreHeight = 24;

int64_t commentReplyCount(const ZQCFrsDataItem& thread) {
    return thread.tReplyNum ? thread.tReplyNum->int64Value() : 0;
}

size_t commentFloorCount(const ZQCFrsDataItem& thread) {
    return thread.postList ? thread.postList->count() : 0;
}

// The floor at `index`, when the thread carries one there.
std::shared_ptr<ZQCFrsDataItem> commentFloorAt(const ZQCFrsDataItem& thread, size_t index) {
    if (index >= commentFloorCount(thread))
        return nullptr;
    return (*thread.postList)[index].objectAs<ZQCFrsDataItem>();
}

bool commentShowsMore(const ZQCFrsDataItem& thread) {
    return commentReplyCount(thread) >= kCommentMoreFrom && commentFloorCount(thread) > 0;
}

} // namespace

std::shared_ptr<ZQCFrsCellCommentView> ZQCFrsCellCommentView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCFrsCellCommentView>(new ZQCFrsCellCommentView(frame));
}

void ZQCFrsCellCommentView::bindData(const std::shared_ptr<ZQCFrsDataItem>& thread) {
    double y = kLineGap;
    for (size_t i = 0; i < kMaxFloors; ++i) {
        auto floor = thread ? commentFloorAt(*thread, i) : nullptr;
        if (!floor) {
            if (i < floorViews_.size())
                floorViews_[i]->setHidden(true);
            continue;
        }
        // Lines stay at their index; one made for a gap stays hidden.
        while (floorViews_.size() <= i) {
            auto line = ZQCFrsCellFloorView::create();
            line->setFromViewController(fromViewController_);
            line->setHidden(true);
            addSubview(line);
            floorViews_.push_back(line);
        }
        const auto& line = floorViews_[i];
        // The height of 10 is provisional: the floor is bound first, and the second setFrame gives
        // the line its measured height.
        line->setFrame({0, y, bounds().width(), 10});
        line->setHidden(false);
        line->bindData(floor);
        const double height = ZQCFrsCellFloorView::calHeight(*floor);
        line->setFrame({0, y, bounds().width(), height});
        y += height + kLineGap;
    }
    // Hidden before the test, so a reused view does not go on showing the count of the thread
    // bound before.
    if (moreComment_)
        moreComment_->setHidden(true);
    if (thread && commentShowsMore(*thread))
        showMoreComment(*thread, y);
}

void ZQCFrsCellCommentView::showMoreComment(const ZQCFrsDataItem& thread, double y) {
    if (!moreComment_) {
        moreComment_ = ui::Label::create();
        moreComment_->setTextAlignment(ui::TextAlignment::Left);
        moreComment_->setFont(ui::Font::systemFont(12));
        moreComment_->setBackgroundColor(ui::Color::clear());
        moreComment_->setTextColor(ZQCResColor::contColorForKey("D"));
        addSubview(moreComment_);
    }
    moreComment_->setFrame({20, y, 180, 14});
    moreComment_->setHidden(false);
    moreComment_->setText(moreCommentText(thread));
}

std::string ZQCFrsCellCommentView::moreCommentText(const ZQCFrsDataItem& thread) {
    const int64_t replies = commentReplyCount(thread);
    if (replies > kMaxShownReplies)
        return base::format("更多%@条回复...", kManyReplies);
    // A thread may carry more floors than its count says; none are left.
    const int64_t further = std::max<int64_t>(0, replies - static_cast<int64_t>(commentFloorCount(thread)));
    return base::format("更多%@条回复...", std::to_string(further));
}

double ZQCFrsCellCommentView::calHeight(const ZQCFrsDataItem& thread) {
    double height = 0;
    // A place without a floor adds neither height nor gap, just as bindData leaves y unchanged for
    // it.
    for (size_t i = 0; i < kMaxFloors; ++i)
        if (auto floor = commentFloorAt(thread, i))
            height += ZQCFrsCellFloorView::calHeight(*floor) + kLineGap;
    if (commentShowsMore(thread))
        height += kCommentMoreHeight;
    if (height > 0)
        height += kLineGap;
    return height;
}
