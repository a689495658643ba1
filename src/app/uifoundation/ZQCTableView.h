#pragma once

#include "app/uifoundation/ZQCTableViewDelegate.h"

#include "platform/ui/lists/TableView.h"

#include <memory>

class ZQCScrollPullToRefresh;
class ZQCTableViewDataSource;

// The list view of every list screen. It is its own platform delegate and
// passes each question on to zqDelegate, adding the list's rules:
// - a row's height always comes from the cell class of its object (the
//   delegate is never asked);
// - a tap reports the row's object when the delegate answers
//   didSelectObject, and the row is then deselected;
// - section headers and footers may be built from section objects;
// - the pull-down refresh and pull-up load-more controls come and go with
//   two switches.
// Both the data source and the delegate are held weakly; the data source is
// also the platform data source.
class ZQCTableView : public ui::TableView, public ZQCTableViewDelegate {
public:
    static std::shared_ptr<ZQCTableView> create(const ui::Rect& frame, ui::TableViewStyle style);
    ~ZQCTableView() override;

    std::shared_ptr<ZQCTableViewDataSource> zqDataSource() const { return zqDataSource_.lock(); }
    void setZqDataSource(const std::shared_ptr<ZQCTableViewDataSource>& dataSource);
    std::shared_ptr<ZQCTableViewDelegate> zqDelegate() const { return zqDelegate_.lock(); }
    void setZqDelegate(std::weak_ptr<ZQCTableViewDelegate> delegate) { zqDelegate_ = std::move(delegate); }

    bool isNeedPullDownToRefreshAction() const { return needsPullDown_; }
    void setIsNeedPullDownToRefreshAction(bool needed);
    bool isNeedPullUpToRefreshAction() const { return needsPullUp_; }
    void setIsNeedPullUpToRefreshAction(bool needed);
    // Made on first use.
    const std::shared_ptr<ZQCScrollPullToRefresh>& pullDownToRefreshView();
    const std::shared_ptr<ZQCScrollPullToRefresh>& pullUpToRefreshView();
    // Either direction loads.
    bool isRefreshing();
    void triggerRefresh();
    void stopPullDownToRefreshAnimation();
    void stopPullUpToRefreshAnimation();

    // The platform delegate's questions.
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForHeader() const override { return true; }
    double heightForHeader(ui::TableView& tableView, long section) override;
    bool answersHeightForFooter() const override { return true; }
    double heightForFooter(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, long section) override;
    bool answersEditingStyleForRow() const override { return true; }
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersTitleForDeleteConfirmationButton() const override { return true; }
    std::string titleForDeleteConfirmationButton(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void accessoryButtonTapped(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> willSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> willDeselectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didDeselectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool shouldIndentWhileEditingRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void willBeginEditingRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didEndEditingRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didHighlightRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The scroll questions, passed on while there is a delegate.
    void didScroll(ui::ScrollView& scrollView) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void willEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetContentOffset) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void willBeginDecelerating(ui::ScrollView& scrollView) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;
    void didEndScrollingAnimation(ui::ScrollView& scrollView) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void willBeginZooming(ui::ScrollView& scrollView, ui::View* view) override;
    void didZoom(ui::ScrollView& scrollView) override;
    void didEndZooming(ui::ScrollView& scrollView, ui::View* view, double scale) override;
    bool shouldScrollToTop(ui::ScrollView& scrollView) override;
    void didScrollToTop(ui::ScrollView& scrollView) override;

protected:
    ZQCTableView(const ui::Rect& frame, ui::TableViewStyle style);

private:
    std::shared_ptr<ZQCTableViewSectionObject> sectionObject(long section) const;
    void makePullControls();
    void setPullAction(const std::shared_ptr<ZQCScrollPullToRefresh>& control, bool needed, bool down);

    std::weak_ptr<ZQCTableViewDataSource> zqDataSource_;
    std::weak_ptr<ZQCTableViewDelegate> zqDelegate_;
    bool needsPullDown_ = false;
    bool needsPullUp_ = false;
    std::shared_ptr<ZQCScrollPullToRefresh> pullDownView_;
    std::shared_ptr<ZQCScrollPullToRefresh> pullUpView_;
};
