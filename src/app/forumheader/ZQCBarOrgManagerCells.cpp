/*
 * Builds and fills the list's three kinds of row. For each kind a static height function tests the
 * row object's type, setupUI creates the fixed views, and setObject, where a cell has one, copies
 * the object's data into them. setupUI has to come first, because setObject dereferences the views
 * it creates. A tap on a member runs from the half's recognizer through tapSubView to the
 * delegate, carrying the member bound to that half.
 */
#include "app/forumheader/ZQCBarOrgManagerCells.h"

#include "app/forumheader/ZQCBarOrgManagerCellSubView.h"
#include "app/forumheader/ZQCBarOrgManagerDelegate.h"
#include "app/forumheader/ZQCBarOrgManagerItems.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

// A null object or one of another kind gets height 0, so the row takes no space.
double ZQCBarOrgManagerHeaderCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return object && object->isKindOf<ZQCBarOrgManagerHeaderItem>() ? kRowHeight : 0;
}

void ZQCBarOrgManagerHeaderCell::setupUI() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    sectionLabel_ = ui::Label::create({12, 10, 200, 12});
    sectionLabel_->setBackgroundColor(ui::Color::clear());
    sectionLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    sectionLabel_->setFont(ui::Font::systemFont(12));
    contentView()->addSubview(sectionLabel_);
    setTableViewCellBottomSeparatorColor(ZQCResColor::bgLineColorForKey("B"));
}

void ZQCBarOrgManagerHeaderCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto header = std::dynamic_pointer_cast<ZQCBarOrgManagerHeaderItem>(object);
    if (!header)
        return;
    // A title of "Editors" with the number "3" reads "Editors (3)"; a missing title or number
    // becomes empty text and the parentheses stay. sizeToFit has to follow setText, since it
    // measures the new text.
    sectionLabel_->setText(base::format("%@ (%@)", header->sectionTitle.value_or(""),
                                        header->sectionMemberNum.value_or("")));
    sectionLabel_->sizeToFit();
}

double ZQCBarOrgManagerCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return object && object->isKindOf<ZQCBarOrgManagerCellItem>() ? kRowHeight : 0;
}

void ZQCBarOrgManagerCell::setupUI() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    leftSubView_ = ZQCBarOrgManagerCellSubView::creatBarOrgManagerCellSubView();
    rightSubView_ = ZQCBarOrgManagerCellSubView::creatBarOrgManagerCellSubView();
    // The right half keeps its own size and height position; only its x moves, to the left half's
    // right edge, so the two sit side by side without overlap.
    auto right = rightSubView_->frame();
    right.origin.x = leftSubView_->frame().maxX();
    rightSubView_->setFrame(right);
    // Both captures are weak because the cell owns the halves and each half carries its
    // recognizer: a strong capture would close a cycle and keep the cell alive.
    std::weak_ptr<ZQCBarOrgManagerCell> weak = base::weakFrom(*this);
    for (const auto& half : {leftSubView_, rightSubView_}) {
        std::weak_ptr<ZQCBarOrgManagerCellSubView> weakHalf = half;
        half->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak, weakHalf](ui::TapGestureRecognizer&) {
            auto self = weak.lock();
            auto tapped = weakHalf.lock();
            if (self && tapped)
                self->tapSubView(*tapped);
        }));
        addSubview(half);
    }
}

void ZQCBarOrgManagerCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto row = std::dynamic_pointer_cast<ZQCBarOrgManagerCellItem>(object);
    if (!row)
        return;
    leftSubView_->bindTheViewDataWithItem(row->leftSubViewItem);
    // A reused cell may have lost its right half to an earlier single-member row, so a pair adds
    // it again and a missing member takes it out. Detaching is harmless to the half itself, as the
    // cell still holds it.
    if (row->rightSubViewItem) {
        rightSubView_->bindTheViewDataWithItem(row->rightSubViewItem);
        addSubview(rightSubView_);
    } else {
        rightSubView_->removeFromSuperview();
    }
}

// Does nothing once the delegate is gone or while the half has no member bound.
void ZQCBarOrgManagerCell::tapSubView(const ZQCBarOrgManagerCellSubView& half) {
    auto delegate = delegate_.lock();
    if (delegate && half.memberInfo())
        delegate->gotoTheMemberInfoViewWithItem(half.memberInfo());
}

double ZQCBarOrgManagerFooterCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return object && object->isKindOf<ZQCBarOrgManagerFooterItem>() ? kRowHeight : 0;
}

void ZQCBarOrgManagerFooterCell::setupUI() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}
