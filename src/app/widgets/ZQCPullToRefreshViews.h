#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class Label;
} // namespace ui

// The views a pull-to-refresh controller shows: each takes the controller's
// state (1 idle, 2 pulling, 3 armed, 4 loading) and shows it. The headers are
// ZQCPullToRefreshHeaderView (built in) and
// ZQCPullToRefreshDownloadHeaderView (the downloaded refresh pack).
class ZQCPullToRefreshBaseView : public ui::View {
public:
    enum State : int32_t { kIdle = 1, kPulling = 2, kArmed = 3, kLoading = 4 };

    int32_t currentState() const { return currentState_; }
    // Subclasses call this first, then act.
    virtual void setPullToRefreshState(int32_t state) { currentState_ = state; }
    void resetPullToRefreshState() { setPullToRefreshState(kIdle); }

protected:
    explicit ZQCPullToRefreshBaseView(const ui::Rect& frame) : View(frame) {}

private:
    int32_t currentState_ = 0;
};

// The pull-up footer: "正在加载..." while a load is armed or runs.
class ZQCPullToRefreshFooterView : public ZQCPullToRefreshBaseView {
public:
    static constexpr const char* kLoadingText = "正在加载...";

    static std::shared_ptr<ZQCPullToRefreshFooterView> create(const ui::Rect& frame);
    void setPullToRefreshState(int32_t state) override;
    const std::shared_ptr<ui::Label>& indicatorLabel() const { return indicatorLabel_; }

protected:
    explicit ZQCPullToRefreshFooterView(const ui::Rect& frame);

private:
    std::shared_ptr<ui::Label> indicatorLabel_;
};
