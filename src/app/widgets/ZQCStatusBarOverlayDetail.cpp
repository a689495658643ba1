/*
 * Builds the panel that drops down below the bar, moves it and keeps the history it can show. The
 * panel waits above the window's top edge; setDetailViewHidden() slides it in and out and works
 * out its place from `detailViewMode_`. Texts leaving the bar arrive in addMessageToHistory(),
 * which extends the vector that HistorySource reads its rows from. The view accessors call
 * window() first so that the views exist, while the state queries and setters that must not build
 * anything test the pointers instead.
 */
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/base/StringUtils.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/Layer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace {

constexpr double kDetailAnimationDuration = 0.4;
constexpr double kPadDetailWidth = 400;
constexpr double kPhoneDetailWidth = 280;
// History rows the panel has room for below the bar.
constexpr long kHistoryVisibleRows = 5;

double detailWidth() {
    return ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad ? kPadDetailWidth : kPhoneDetailWidth;
}

} // namespace

// The history table's rows: one per history entry, oldest first.
class ZQCStatusBarOverlay::HistorySource final : public ui::TableViewDataSource {
public:
    explicit HistorySource(ZQCStatusBarOverlay& overlay) : overlay_(overlay) {}

    // Read live from the history, so the table has to be told of changes: addMessageToHistory()
    // inserts a row and clearHistory() reloads.
    long numberOfRows(ui::TableView& /*tableView*/, long /*section*/) override {
        return static_cast<long>(overlay_.messageHistory_.size());
    }

    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override {
        auto cell = tableView.dequeueReusableCell(kHistoryCellId);
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, kHistoryCellId);
            // Chosen only when a cell is created: a reused cell keeps its colours even if the
            // status-bar style has changed since.
            bool dark = ui::Application::shared().statusBarStyle() != ui::StatusBarStyle::Default;
            auto color = dark ? ui::Color::opaqueWhite() : ui::Color::white(0.749);
            cell->textLabel()->setFont(ui::Font::boldSystemFont(10));
            cell->textLabel()->setTextColor(color);
            cell->detailTextLabel()->setFont(ui::Font::boldSystemFont(12));
            cell->detailTextLabel()->setTextColor(color);
            cell->setBackgroundColor(ui::Color::clear());
        }
        const auto& history = overlay_.messageHistory_;
        auto row = static_cast<size_t>(indexPath.row());
        // A row past the end of the history gets an empty text instead of an out-of-range read.
        cell->textLabel()->setText(row < history.size() ? history[row] : std::string());
        cell->detailTextLabel()->setText("✓");
        return cell;
    }

private:
    // Stays valid because the overlay is a single instance that is not deleted.
    ZQCStatusBarOverlay& overlay_;
};

// Needs `window_` to be set already, as the finished panel is added to it.
void ZQCStatusBarOverlay::buildDetailView() {
    double width = detailWidth();
    double x = (ui::Screen::main().bounds().width() - width) / 2;
    // Starts with its bottom edge at 0, fully above the window.
    detailView_ = ui::View::create(ui::Rect(x, -kDetailHeight, width, kDetailHeight));
    detailView_->setBackgroundColor(ui::Color::black());
    detailView_->setAlpha(0.9);
    detailView_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    detailView_->layer().setCornerRadius(10);
    detailView_->layer().setBorderWidth(2.5);
    detailView_->setClipsToBounds(true);

    // The top 20 points stay free because the bar covers them when the panel is down. The
    // remaining 125 hold five history rows of 25.
    ui::Rect content(0, kBarHeight, width, kDetailHeight - kBarHeight);
    detailTextView_ = ui::TextView::create(content);
    detailTextView_->setBackgroundColor(ui::Color::clear());
    detailTextView_->setEditable(false);
    detailTextView_->setUserInteractionEnabled(false);

    historySource_ = std::make_shared<HistorySource>(*this);
    historyTableView_ = ui::TableView::create(content);
    historyTableView_->setDataSource(historySource_);
    historyTableView_->setRowHeight(kHistoryRowHeight);
    historyTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    historyTableView_->setBackgroundColor(ui::Color::clear());
    historyTableView_->setOpaque(false);

    detailView_->addSubview(detailTextView_);
    detailView_->addSubview(historyTableView_);
    // Applies a mode chosen before the views existed, when setDetailViewMode() could only store
    // it.
    setDetailViewMode(detailViewMode_);
    window_->addSubview(detailView_);
}

const std::shared_ptr<ui::View>& ZQCStatusBarOverlay::detailView() {
    window();
    return detailView_;
}

const std::shared_ptr<ui::TableView>& ZQCStatusBarOverlay::historyTableView() {
    window();
    return historyTableView_;
}

const std::shared_ptr<ui::TextView>& ZQCStatusBarOverlay::detailTextView() {
    window();
    return detailTextView_;
}

// A panel never built counts as hidden. The comparison is strict on purpose of the empty history:
// that panel is shown at -125 with its bottom edge exactly at 20, and still counts as shown.
bool ZQCStatusBarOverlay::isDetailViewHidden() const {
    if (!detailView_)
        return true;
    const auto& frame = detailView_->frame();
    return detailView_->isHidden() || detailView_->alpha() == 0 || frame.maxY() < kBarHeight;
}

void ZQCStatusBarOverlay::setDetailViewHidden(bool hidden, bool animated) {
    window();
    auto options = hidden ? ui::AnimationOption::CurveEaseOut : ui::AnimationOption::CurveEaseIn;
    ui::ViewAnimation::animate(animated ? kDetailAnimationDuration : 0, 0, options, [this, hidden] {
        auto frame = detailView_->frame();
        if (hidden) {
            detailView_->setFrame(ui::Rect(frame.x(), -frame.height(), frame.width(), frame.height()));
            return;
        }
        double offset = 0;
        if (detailViewMode_ == kDetailHistory) {
            auto rows = static_cast<long>(messageHistory_.size());
            // The panel is pulled up by the rows it lacks, so only filled ones show. Two rows give
            // -(5 - 2) * 25 = -75 and a panel of 145 ends at 70.
            offset = rows >= kHistoryVisibleRows ? 0 : -(kHistoryVisibleRows - rows) * kHistoryRowHeight;
            auto table = historyTableView_->frame();
            // Moves the table down inside the panel by the same amount, so the first row stays
            // right below the bar: with -75 it sits at 95 in the panel, which is 20 in the window.
            historyTableView_->setFrame(ui::Rect(table.x(), kBarHeight - offset, table.width(), table.height()));
        }
        double height = frame.height();
        // The panel fits the text, whose frame setDetailText() has set to the content's height; a
        // text 60 high gives 80.
        if (detailViewMode_ == kDetailText)
            height = detailTextView_->frame().height() + kBarHeight;
        detailView_->setFrame(ui::Rect(frame.x(), offset, frame.width(), height));
    });
}

void ZQCStatusBarOverlay::setDetailViewMode(int32_t mode) {
    detailViewMode_ = mode;
    if (!detailView_)
        return;
    // Custom mode hides both views and leaves the panel to the caller's own.
    historyTableView_->setHidden(mode != kDetailHistory);
    detailTextView_->setHidden(mode != kDetailText);
}

void ZQCStatusBarOverlay::setHistoryEnabled(bool enabled) {
    // Switching the history off selects custom mode, even if the text mode was set before.
    setDetailViewMode(enabled ? kDetailHistory : kDetailCustom);
}

void ZQCStatusBarOverlay::setDetailText(const std::string& text) {
    if (text == detailText_)
        return;
    window();
    detailText_ = text;
    detailTextView_->setText(text);
    auto frame = detailTextView_->frame();
    // Measured after the text is set, since the new content decides the height.
    double height = detailTextView_->contentSize().height;
    detailTextView_->setFrame(ui::Rect(frame.x(), frame.y(), frame.width(), height));
    // Passing the current state toggles nothing; it lays the panel out again for the new height.
    setDetailViewHidden(isDetailViewHidden(), true);
}

void ZQCStatusBarOverlay::addMessageToHistory(const std::string& message) {
    // Blank texts, such as that of a bar just faded in, are not recorded; others are stored
    // untrimmed.
    if (base::trim(message).empty())
        return;
    messageHistory_.push_back(message);
    if (!isHistoryEnabled() || !historyTableView_)
        return;
    // Again keeps the state and only updates the place: going from two rows to three lowers a
    // shown panel from -75 to -50.
    setDetailViewHidden(isDetailViewHidden(), true);
    auto last = ui::IndexPath::forRow(static_cast<long>(messageHistory_.size()) - 1, 0);
    // The entry was appended above, so the source already counts the row that is announced here.
    historyTableView_->insertRows({last}, ui::TableViewRowAnimation::Fade);
    historyTableView_->scrollToRow(last, ui::TableViewScrollPosition::Top, true);
}

void ZQCStatusBarOverlay::clearHistory() {
    messageHistory_.clear();
    if (historyTableView_)
        historyTableView_->reloadData();
}
