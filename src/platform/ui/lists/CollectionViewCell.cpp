/*
 * Keeps up to three full-size layers in a cell: a plain background, a selected background and a
 * content view made on demand. Setters that see a real change go through updateBackgrounds(), the
 * one place that puts backgrounds among the subviews and asks for layout. layoutSubviews() then
 * stretches the layers that exist over the cell.
 */
#include "platform/ui/lists/CollectionViewCell.h"

namespace ui {

std::shared_ptr<CollectionViewCell> CollectionViewCell::create(std::string reuseIdentifier, const Rect& frame) {
    return std::shared_ptr<CollectionViewCell>(new CollectionViewCell(std::move(reuseIdentifier), frame));
}

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier, const Rect& frame)
    : View(frame), reuseIdentifier_(std::move(reuseIdentifier)) {
}

const std::shared_ptr<View>& CollectionViewCell::contentView() {
    if (!contentView_) {
        contentView_ = View::create(Rect(0, 0, bounds().width(), bounds().height()));
        contentView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        addSubview(contentView_);
        updateBackgrounds();
    }
    return contentView_;
}

void CollectionViewCell::setBackgroundView(const std::shared_ptr<View>& view) {
    if (backgroundView_ == view)
        return;
    // The old view has to leave before the assignment, while the member still names it.
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    updateBackgrounds();
}

void CollectionViewCell::setSelectedBackgroundView(const std::shared_ptr<View>& view) {
    if (selectedBackgroundView_ == view)
        return;
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = view;
    updateBackgrounds();
}

void CollectionViewCell::setSelected(bool selected) {
    if (assignIfChanged(selected_, selected))
        updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    if (assignIfChanged(highlighted_, highlighted))
        updateBackgrounds();
}

void CollectionViewCell::updateBackgrounds() {
    // Backgrounds lie behind the content, the selected one above the plain one.
    if (selectedBackgroundView_) {
        if (selected_ || highlighted_)
            insertSubview(selectedBackgroundView_, 0);
        else
            selectedBackgroundView_->removeFromSuperview();
    }
    // Going in at 0 after the selected background pushes that one up, so it stays above; with the
    // steps swapped the plain one would cover it.
    if (backgroundView_)
        insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::layoutSubviews() {
    Rect whole(0, 0, bounds().width(), bounds().height());
    // The braced list copies the shared pointers, so unset layers arrive as null and are skipped.
    for (const auto& view : {backgroundView_, selectedBackgroundView_, contentView_}) {
        if (view)
            view->setFrame(whole);
    }
}

} // namespace ui
