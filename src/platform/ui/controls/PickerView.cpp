/*
 * Keeps a selected row for each component of a picker and moves it by taps and drags. Row counts
 * come from the data source and are cached in rows_, with selected_ running parallel to it.
 * Lookups go through numberOfComponents, which loads the counts when they are absent. A touch is
 * remembered when it begins; when it ends, its start point picks the component, rowsTurned gives
 * the distance, and the delegate hears of the row if it changed. Selecting from code does not tell
 * the delegate.
 */
#include "platform/ui/controls/PickerView.h"

#include "platform/ui/view/HeldTouch.h"
#include "platform/ui/view/Touch.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::shared_ptr<PickerView> PickerView::create(const Rect& frame) {
    return std::shared_ptr<PickerView>(new PickerView(frame));
}

PickerView::PickerView(const Rect& frame) : View(frame) {
}

void PickerView::setDataSource(const std::shared_ptr<PickerViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(const std::shared_ptr<PickerViewDelegate>& delegate) {
    delegate_ = delegate;
    // Row counts come from the data source alone, so a new delegate needs a redraw but no reload.
    setNeedsDisplay();
}

void PickerView::loadIfNeeded() const {
    // An unset rows_ means not loaded. Without a data source it stays unset, and the next lookup
    // tries again.
    if (rows_)
        return;
    auto source = dataSource_.lock();
    if (!source)
        return;
    auto& self = const_cast<PickerView&>(*this);
    std::vector<long> rows(static_cast<size_t>(std::max(source->numberOfComponents(self), 0L)));
    for (size_t component = 0; component < rows.size(); ++component)
        rows[component] = std::max(source->numberOfRows(self, static_cast<long>(component)), 0L);
    // Must be set before the clamping below: clampedRow asks for the row count, which calls back
    // into this method, and with rows_ still unset that would recurse without end.
    rows_ = std::move(rows);
    // Components that remain keep their selection, and added ones start at row 0.
    selected_.resize(rows_->size(), 0);
    // A kept selection may no longer fit: row 8 of a component that now has 5 rows becomes 4, and
    // with no rows it becomes -1.
    for (size_t component = 0; component < rows_->size(); ++component)
        selected_[component] = clampedRow(selected_[component], static_cast<long>(component));
}

long PickerView::numberOfComponents() const {
    loadIfNeeded();
    return rows_ ? static_cast<long>(rows_->size()) : 0;
}

long PickerView::numberOfRowsInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents())
        return 0;
    return (*rows_)[static_cast<size_t>(component)];
}

long PickerView::clampedRow(long row, long component) const {
    long rows = numberOfRowsInComponent(component);
    // -1 stands for no selection. The empty case is split off because std::clamp needs a range
    // that is not reversed.
    return rows == 0 ? -1 : std::clamp(row, 0L, rows - 1);
}

void PickerView::reloadAllComponents() {
    // Drops the counts but not the selections, which loadIfNeeded fits to the new counts.
    rows_.reset();
    loadIfNeeded();
    setNeedsDisplay();
}

void PickerView::reloadComponent(long component) {
    auto source = dataSource_.lock();
    // numberOfComponents also loads the counts, so rows_ is set once this test has passed.
    if (!source || component < 0 || component >= numberOfComponents())
        return;
    (*rows_)[static_cast<size_t>(component)] = std::max(source->numberOfRows(*this, component), 0L);
    // Selecting the same row again clamps it to the new count. The redraw after it is
    // unconditional, as the rows' contents may differ even when the selection stays.
    selectRow(selected_[static_cast<size_t>(component)], component);
    setNeedsDisplay();
}

void PickerView::selectRow(long row, long component, bool /*animated*/) {
    if (component < 0 || component >= numberOfComponents())
        return;
    // The row is clamped before it is compared, so asking for a row past the end while on the last
    // one causes no redraw.
    if (assignIfChanged(selected_[static_cast<size_t>(component)], clampedRow(row, component)))
        setNeedsDisplay();
}

long PickerView::selectedRowInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents())
        return -1;
    return selected_[static_cast<size_t>(component)];
}

std::optional<std::string> PickerView::titleForRow(long row, long component) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->titleForRow(*this, row, component) : std::nullopt;
}

std::shared_ptr<View> PickerView::viewForRow(long row, long component) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->viewForRow(*this, row, component, nullptr) : nullptr;
}

Rect PickerView::frameForComponent(long component) const {
    long count = numberOfComponents();
    if (component < 0 || component >= count)
        return {};
    auto delegate = delegate_.lock();
    auto& self = const_cast<PickerView&>(*this);
    std::vector<std::optional<double>> widths;
    double fixed = 0;
    long shared = 0;
    for (long i = 0; i < count; ++i) {
        widths.push_back(delegate ? delegate->widthForComponent(self, i) : std::nullopt);
        fixed += widths.back().value_or(0);
        shared += widths.back() ? 0 : 1;
    }
    // Components without a width of their own split what is left. In 320 with one fixed at 120,
    // two others get 100 each. When fixed widths use up the bounds the share is 0.
    double share = shared ? std::max(bounds().width() - fixed, 0.0) / static_cast<double>(shared) : 0;
    double x = bounds().x();
    // The left edge is the sum of the widths before this component.
    for (long i = 0; i < component; ++i)
        x += widths[static_cast<size_t>(i)].value_or(share);
    return {x, bounds().y(), widths[static_cast<size_t>(component)].value_or(share), bounds().height()};
}

Size PickerView::rowSizeForComponent(long component) const {
    auto delegate = delegate_.lock();
    auto height = delegate ? delegate->rowHeightForComponent(const_cast<PickerView&>(*this), component) : std::nullopt;
    return {frameForComponent(component).width(), height.value_or(kDefaultRowHeight)};
}

Size PickerView::sizeThatFits(Size size) const {
    return {size.width, kHeight};
}

// Positive means towards later rows. A touch that hardly moved is a tap, measured from the middle
// row: 85 below the middle with rows 40 high gives 2. Otherwise it is a drag, where moving up is
// positive: from y 200 to y 120 gives 2. Halves round away from zero.
long PickerView::rowsTurned(Point start, Point end, double middleY, double rowHeight) {
    if (rowHeight <= 0)
        return 0;
    if (std::hypot(end.x - start.x, end.y - start.y) < kTapSlop)
        return std::lround((end.y - middleY) / rowHeight);
    return std::lround((start.y - end.y) / rowHeight);
}

std::optional<long> PickerView::componentAt(Point point) const {
    for (long component = 0; component < numberOfComponents(); ++component) {
        if (frameForComponent(component).contains(point))
            return component;
    }
    return std::nullopt;
}

void PickerView::touchesBegan(const Touches& touches, const Event& /*event*/) {
    // Follows one touch at a time. The held touch is a weak reference, so one that no longer
    // exists does not block the next.
    if (touches.empty() || touch_.lock())
        return;
    touch_ = touches.front();
    touchStart_ = touches.front()->locationInView(this);
}

void PickerView::touchesEnded(const Touches& touches, const Event& /*event*/) {
    auto touch = heldTouchAmong(touch_, touches);
    if (!touch)
        return;
    touch_.reset();
    // Keeps this view alive to the end of the method, even if the delegate lets go of it in
    // didSelectRow.
    auto protector = sharedView();
    // Chosen by where the touch began, so a drag that strays sideways still turns its first
    // component.
    auto component = componentAt(touchStart_);
    if (!component)
        return;
    long before = selectedRowInComponent(*component);
    long turned =
        rowsTurned(touchStart_, touch->locationInView(this), bounds().midY(), rowSizeForComponent(*component).height);
    selectRow(before + turned, *component);
    // Read back because selectRow clamps: row 3 of 5 turned by 4 lands on 4, and that is what the
    // delegate is told. A further turn the same way changes nothing and is not reported.
    long after = selectedRowInComponent(*component);
    if (after == before)
        return;
    if (auto delegate = delegate_.lock())
        delegate->didSelectRow(*this, after, *component);
}

void PickerView::touchesCancelled(const Touches& touches, const Event& /*event*/) {
    // Forgets the touch and leaves the selection as it was.
    if (heldTouchAmong(touch_, touches))
        touch_.reset();
}

} // namespace ui
