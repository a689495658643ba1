#pragma once

#include "platform/base/Date.h"
#include "platform/ui/lists/ScrollViewObservation.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RefreshTableFooterView;

namespace ui {
class ActivityIndicatorView;
class Label;
class ScrollView;
} // namespace ui

// Every operation optional.
class RefreshTableFooterDelegate {
public:
    virtual ~RefreshTableFooterDelegate() = default;
    virtual void lmfRefreshTableFooterDidTriggerRefresh(RefreshTableFooterView&) {}
    virtual bool lmfRefreshTableFooterDataSourceIsLoading(RefreshTableFooterView&) { return false; }
    // Nothing means the delegate does not answer: the last-update line is
    // cleared.
    virtual std::optional<base::Date> lmfRefreshTableFooterDataSourceLastUpdated(RefreshTableFooterView&) {
        return std::nullopt;
    }
};

// A load-more footer the owner places below its list and drives with the
// list's scroll and drag-end callbacks: pulled 45 points past the end and
// let go, it tells its delegate to load and holds a 45-point bottom inset
// until the owner reports the end. Its status text and last-update line
// say where it stands. A load whose owner goes away (the delegate is gone
// at the list's next scroll, or the footer itself is destroyed) gives the
// list its inset back.
class RefreshTableFooterView : public ui::View {
public:
    enum State : int32_t { kArmed = 0, kNormal = 1, kLoading = 2 };
    static constexpr double kPullDistance = 45;
    static constexpr const char* kPullText = "上拉加载更多...";
    static constexpr const char* kReleaseText = "松开加载更多...";
    static constexpr const char* kLoadingText = "加载中...";
    static constexpr const char* kFailText = "数据请求失败,请确认你的网络.";
    static constexpr const char* kLastUpdateFormat = "最后更新: %@";
    static constexpr const char* kLastRefreshKey = "LMFRefreshTableView_LastRefresh";

    static std::shared_ptr<RefreshTableFooterView> create(const ui::Rect& frame);
    ~RefreshTableFooterView() override;

    std::shared_ptr<RefreshTableFooterDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RefreshTableFooterDelegate> delegate) { delegate_ = std::move(delegate); }
    int32_t state() const { return state_; }
    void setState(int32_t state);
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }

    void refreshLastUpdatedDate();
    void lmfRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void lmfRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void lmfRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);
    void setNormalWithStausWithMsg(const std::string& message);
    void setFailWithStaus();

protected:
    explicit RefreshTableFooterView(const ui::Rect& frame);

private:
    bool delegateIsLoading();
    void watchLoad(ui::ScrollView& scrollView);
    void endLoad();

    std::weak_ptr<RefreshTableFooterDelegate> delegate_;
    int32_t state_ = -1;
    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    // The list a load holds open, watched while the load runs.
    std::weak_ptr<ui::ScrollView> loadingScrollView_;
    ui::ScrollViewObservation loadObservation_;
};
