#pragma once

#include "platform/base/SharedRoot.h"

#include <functional>
#include <memory>

class ZQCScrollPullToRefresh;
class ZQRefreshTableHeaderView;

namespace ui {
class ScrollView;
} // namespace ui

class ZQRefreshTableHeaderDelegate {
public:
    virtual ~ZQRefreshTableHeaderDelegate() = default;
    // A pull-down refresh started; the owner ends it with
    // zqRefreshScrollViewDataSourceDidFinishedLoading().
    virtual void zqRefreshTableHeaderDidTriggerRefresh(ZQRefreshTableHeaderView& header) = 0;
};

// Installs the pull-down refresh on a list and turns its start into a
// delegate call. A refresh that starts while nobody hears it (the delegate
// is gone) ends at once, so the header never stays open waiting for an
// owner that cannot end it.
class ZQRefreshTableHeaderView final : public base::SharedRoot {
public:
    static std::shared_ptr<ZQRefreshTableHeaderView> create(const std::shared_ptr<ui::ScrollView>& scrollView);
    ~ZQRefreshTableHeaderView();
    ZQRefreshTableHeaderView(const ZQRefreshTableHeaderView&) = delete;
    ZQRefreshTableHeaderView& operator=(const ZQRefreshTableHeaderView&) = delete;

    std::shared_ptr<ZQRefreshTableHeaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQRefreshTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    // The pull-down control of the list.
    const std::shared_ptr<ZQCScrollPullToRefresh>& pullDownToRefreshView() const { return pullDown_; }

    // Installs (true) or removes (false) the pull-down action; the action
    // tells the delegate, or `action` when one is given.
    void installAction(bool installed, std::function<void()> action = {});
    void zqRefreshScrollViewDataSourceDidFinishedLoading();
    void zqRefreshScrollViewTriggerRefresh();

private:
    explicit ZQRefreshTableHeaderView(const std::shared_ptr<ui::ScrollView>& scrollView);
    void didTriggerRefresh();

    std::weak_ptr<ZQRefreshTableHeaderDelegate> delegate_;
    std::weak_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ZQCScrollPullToRefresh> pullDown_;
};
