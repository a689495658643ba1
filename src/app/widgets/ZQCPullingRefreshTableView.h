#pragma once

#include "app/widgets/ZQRefreshTableHeaderView.h"

#include "platform/ui/lists/TableView.h"

#include <memory>
#include <optional>
#include <string>

class LoadingRefreshView;
class ZQCPullingRefreshTableView;

namespace base {
class Timer;
}
namespace ui {
class Label;
} // namespace ui

// The screen of a paged list. Every start of a refresh or load must be
// answered with tableViewDidFinishedLoading(), also after a failure.
class ZQCPullingRefreshTableViewDelegate {
public:
    virtual ~ZQCPullingRefreshTableViewDelegate() = default;
    // Reload the first page.
    virtual void pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView& table) = 0;
    // Load the next page; a delegate that does not answer gets no loads.
    virtual bool answersDidStartLoading() const { return false; }
    virtual void pullingTableViewDidStartLoading(ZQCPullingRefreshTableView& /*table*/) {}
    // Asked when a load ends; nothing means the delegate does not answer.
    virtual std::optional<std::string> pullTableLoadOtherString() { return std::nullopt; }
};

// The table of the paged list screens: pulling its content down refreshes
// from the first page (the pull-down control of ZQRefreshTableHeaderView),
// pulling its end up by more than 60 points and letting go loads the next
// page under a 60-point load-more footer kept just below the last row.
//
// The screen forwards its didScroll and didEndDragging to
// tableViewDidScroll() and tableViewDidEndDragging(). No loading state can
// outlive the ones who would end it: a refresh or load that no delegate
// hears ends at once, and once the delegate is gone a running one ends at
// the table's next scroll or layout.
class ZQCPullingRefreshTableView : public ui::TableView, public ZQRefreshTableHeaderDelegate {
public:
    static constexpr double kFooterHeight = 60;
    static constexpr double kFooterInsetDuration = 0.18;
    static constexpr double kNextPageDuration = 0.7;
    static constexpr double kMessageHeight = 20;
    static constexpr double kMessageSlideDuration = 0.4;
    static constexpr double kMessageStay = 1.2;

    static std::shared_ptr<ZQCPullingRefreshTableView> create(
        const ui::Rect& frame, ui::TableViewStyle style = ui::TableViewStyle::Plain,
        std::weak_ptr<ZQCPullingRefreshTableViewDelegate> pullingDelegate = {});
    ~ZQCPullingRefreshTableView() override;

    std::shared_ptr<ZQCPullingRefreshTableViewDelegate> pullingDelegate() const { return pullingDelegate_.lock(); }
    void setPullingDelegate(std::weak_ptr<ZQCPullingRefreshTableViewDelegate> delegate);
    bool autoScrollToNextPage() const { return autoScrollToNextPage_; }
    void setAutoScrollToNextPage(bool autoScroll) { autoScrollToNextPage_ = autoScroll; }
    bool reachedTheEnd() const { return reachedTheEnd_; }
    // The footer shows state 3 (true) or 0 (false).
    void setReachedTheEnd(bool reached);
    bool isHeaderOnly() const { return headerOnly_; }
    // Hides the footer; pulling up then loads nothing.
    void setHeaderOnly(bool headerOnly);
    bool isNeedHeader() const { return needHeader_; }
    void setNeedHeader(bool needHeader);
    bool headerIsLoadingData() const { return headerIsLoadingData_; }
    const std::shared_ptr<ZQRefreshTableHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<LoadingRefreshView>& footerView() const { return footerView_; }
    // The flashed message, present only while it shows.
    const std::shared_ptr<ui::Label>& messageLabel() const { return msgLabel_; }

    // Forwarded by the screen.
    void tableViewDidScroll(ui::ScrollView& scrollView);
    void tableViewDidEndDragging(ui::ScrollView& scrollView);
    // Ends the refresh and the load; after a load a non-empty message
    // slides in at the top of the visible area.
    void tableViewDidFinishedLoading() { tableViewDidFinishedLoadingWithMessage({}); }
    void tableViewDidFinishedLoadingWithMessage(const std::string& message);
    // Starts a pull-down refresh from code.
    void launchRefreshing();
    void flashMessage(const std::string& message);
    void scrollToNextPage();

    // The footer's overshoot past the end of the content, single precision
    // as the table has always computed it.
    static float footerOvershoot(double offsetY, double frameHeight, double contentHeight);

    void zqRefreshTableHeaderDidTriggerRefresh(ZQRefreshTableHeaderView& header) override;
    void layoutSubviews() override;

protected:
    ZQCPullingRefreshTableView(const ui::Rect& frame, ui::TableViewStyle style);
    void contentOffsetDidChange() override;

    // Builds the header and footer; subclasses' create() calls it once.
    void setUp();
    // A footer of the subclass's own in place of the 60-point one, kept
    // below the end of the content as that one is.
    void replaceFooterView(std::shared_ptr<LoadingRefreshView> footer);

private:
    void contentSizeDidChange(const ui::Size& size);
    // A refresh or load whose delegate is gone can never be ended by it.
    void endLoadsWithoutOwner();

    std::weak_ptr<ZQCPullingRefreshTableViewDelegate> pullingDelegate_;
    bool autoScrollToNextPage_ = false;
    bool reachedTheEnd_ = false;
    bool headerOnly_ = false;
    bool needHeader_ = true;
    bool headerIsLoadingData_ = false;
    bool isFooterInAction_ = false;
    bool endingLoads_ = false;
    std::shared_ptr<ZQRefreshTableHeaderView> headerView_;
    std::shared_ptr<LoadingRefreshView> footerView_;
    std::shared_ptr<ui::Label> msgLabel_;
    std::shared_ptr<base::Timer> messageTimer_;
    ui::ScrollViewObservation contentSizeObservation_;
};
