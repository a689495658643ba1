#pragma once

#include "platform/ui/lists/ScrollViewObservation.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {
class ScrollView;
} // namespace ui

class ZQCPullToRefreshFooterView;
class ZQCPullToRefreshBaseView;

// A list's pull-down refresh or pull-up load-more control. It watches the
// scroll view's offset and runs a four-state machine (1 idle, 2 pulling,
// 3 armed, 4 loading): released while armed, or triggered from code, it
// enters 4 and runs its action once; only stopAnimating() (the owner, after
// the load succeeded or failed) brings it back to 1, and while either
// direction loads, scrolling changes no state. The pull-down control lies
// 60 points above the content and holds the inset open while loading; the
// pull-up control is the table's footer.
class ZQCScrollPullToRefresh : public ui::View {
public:
    enum class Position { Top, Bottom };
    enum State : uint32_t { kIdle = 1, kPulling = 2, kArmed = 3, kLoading = 4 };
    static constexpr double kHeight = 60;

    // One control per direction; the two know each other, so that a load of
    // one keeps the other still.
    static std::shared_ptr<ZQCScrollPullToRefresh> create(Position position,
                                                          const std::shared_ptr<ui::ScrollView>& scrollView);
    static void pair(const std::shared_ptr<ZQCScrollPullToRefresh>& pullDown,
                     const std::shared_ptr<ZQCScrollPullToRefresh>& pullUp);
    ~ZQCScrollPullToRefresh() override;

    Position position() const { return position_; }
    // Installs the direction; null removes it (a load running then keeps its
    // inset and loading flag: the owner still stops it).
    void setActionHandler(std::function<void()> handler);
    bool hasAction() const { return static_cast<bool>(actionHandler_); }
    uint32_t state() const { return state_; }
    void setState(uint32_t state);
    bool isLoadingFlag() const { return isLoadingFlag_; }
    bool isAnimating() const { return isLoadingFlag_; }
    // This direction or the other one loads.
    bool isRefreshing() const;
    bool showsPullToRefresh() const { return shows_; }
    void setShowsPullToRefresh(bool shows);

    // Enters 4 (the action runs at once) and shows the header.
    void triggerRefresh();
    void stopAnimating();
    void scrollViewDidScroll(ui::Point offset);
    // The finger lifted: the offset is judged again without dragging.
    void scrollViewDidEndDragging(const ui::ScrollView& scrollView);

    // The built-in header, or the downloaded pack's while the pack is there
    // and the built-in one has never shown.
    const std::shared_ptr<ZQCPullToRefreshBaseView>& refreshHeaderView();
    const std::shared_ptr<ZQCPullToRefreshFooterView>& refreshFooterView();

    // The next state of the pull-down machine for an offset y, with top the
    // top inset to restore (it arms past -60 - top); the state itself when
    // nothing changes.
    static uint32_t nextPullDownState(uint32_t state, double y, double top, bool dragging);
    // The pull-up machine: A = content height - bounds height - top inset,
    // B = bounds height - content height.
    static uint32_t nextPullUpState(uint32_t state, double y, double a, double b, bool dragging);

    void didMoveToSuperview() override;

protected:
    ZQCScrollPullToRefresh(Position position, const std::shared_ptr<ui::ScrollView>& scrollView);

private:
    ui::EdgeInsets insetToRestore() const;
    void restoreInset();
    void followHeaderWhileRefreshing(double y);
    void startObservingScrollView();
    void stopObservingScrollView();
    std::shared_ptr<ui::View> refreshHeaderBgView();

    Position position_;
    std::weak_ptr<ui::ScrollView> scrollView_;
    std::weak_ptr<ZQCScrollPullToRefresh> partner_;
    std::function<void()> actionHandler_;
    uint32_t state_ = 0;
    bool isLoadingFlag_ = false;
    bool shows_ = false;
    ui::EdgeInsets originalInset_;
    std::shared_ptr<ZQCPullToRefreshBaseView> headerView_;
    std::shared_ptr<ZQCPullToRefreshFooterView> footerView_;
    std::shared_ptr<ui::View> headerBgView_;
    ui::ScrollViewObservation offsetObservation_;
};
