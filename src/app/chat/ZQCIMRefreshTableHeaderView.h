#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

class ZQCIMRefreshTableHeaderView;

namespace ui {
class ActivityIndicatorView;
class ScrollView;
} // namespace ui

// The owner of the chat's pull-to-load header: it loads older messages and
// says whether a load runs. A delegate that keeps the default answer counts
// as never loading.
class ZQCIMRefreshTableHeaderViewDelegate {
public:
    virtual ~ZQCIMRefreshTableHeaderViewDelegate() = default;
    virtual void zqRefreshTableHeaderDidTriggerRefresh(ZQCIMRefreshTableHeaderView& /*header*/) {}
    virtual bool zqRefreshTableHeaderDataSourceIsLoading(ZQCIMRefreshTableHeaderView& /*header*/) { return false; }
};

// The small header above the chat table that loads older messages: pulling
// the table 60 points past its top and letting go asks the delegate to
// load, and a spinner turns until the owner reports the end. It shows only
// the spinner. The owner forwards the table's scroll events. Main thread.
class ZQCIMRefreshTableHeaderView final : public ui::View {
public:
    enum State : int32_t { kPulling = 0, kNormal = 1, kLoading = 2 };
    // How far the table is pulled before a release loads, and the top inset
    // that keeps the header in sight while loading.
    static constexpr double kTriggerDistance = 60;

    static std::shared_ptr<ZQCIMRefreshTableHeaderView> create(const ui::Rect& frame);
    ~ZQCIMRefreshTableHeaderView() override;

    std::shared_ptr<ZQCIMRefreshTableHeaderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCIMRefreshTableHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }

    int32_t state() const { return state_; }
    // 1 stops the spinner, 2 starts it; every value is kept.
    void setState(int32_t state);

    void zqRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void zqRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void zqRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView, bool animated);
    // Content and indicator insets of `offset` at the top, 0 elsewhere.
    static void setScrollViewContentInset(ui::ScrollView& scrollView, double offset);

private:
    explicit ZQCIMRefreshTableHeaderView(const ui::Rect& frame);
    bool delegateIsLoading();

    std::weak_ptr<ZQCIMRefreshTableHeaderViewDelegate> delegate_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    int32_t state_ = kNormal;
};
