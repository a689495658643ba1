#pragma once

#include "app/widgets/ZQCPullToRefreshViews.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace base {
class Timer;
}

// The built-in pull-down header. A drop of the skin colour grows from the
// bottom edge and stretches as the content is pulled; pulled past the
// header's height it lets go: the drop contracts into a bubble (ten steps of
// 0.03 s), the bubble rises and swells (0.2 s) while a mascot rises out of
// an opening ellipse (seven steps of 0.02 s), then a blob wobbles once
// (0.5 s) and the mascot keeps moving until the refresh ends. A refresh
// started by program shows the blob and the mascot at once. Main thread.
class ZQCPullToRefreshHeaderView final : public ZQCPullToRefreshBaseView {
public:
    static constexpr double kContractionStep = 0.03;
    static constexpr double kBearStep = 0.02;
    static constexpr double kBubbleDuration = 0.2;
    static constexpr double kJoggleDuration = 0.5;
    static constexpr double kBearWidth = 50;
    static constexpr int kBearFrames = 8;

    static std::shared_ptr<ZQCPullToRefreshHeaderView> create(const ui::Rect& frame);
    ~ZQCPullToRefreshHeaderView() override;

    // The scroll view's offset: the drop follows it until the release.
    void setContentOffset(ui::Point offset);
    void setPullToRefreshState(int32_t state) override;
    bool isLoading() const { return isLoading_; }

    // The drop's ellipse for a pulled distance in a header w × h; empty up
    // to 5 points.
    static ui::Rect dropRect(double pulled, double width, double height);
    // The contracting drop at step t (9 down to 0).
    static ui::Rect contractionRect(int64_t t, double width, double height);
    // The mascot's opening at step k (1 to 7) in its w × h container.
    static ui::Rect bearMaskRect(int64_t k, double width, double height);

    // The parts, for whoever looks: their alpha is their opacity.
    const std::shared_ptr<ui::View>& pullLayer() const { return pullLayer_; }
    const std::shared_ptr<ui::View>& joggleLayer() const { return joggleLayer_; }
    const std::shared_ptr<ui::View>& flowUpLayer() const { return flowUpLayer_; }
    const std::shared_ptr<ui::View>& bearAnimationView() const { return bearAnimationView_; }
    // The drop's ellipses now.
    const std::vector<ui::Rect>& pullPath() const;
    // The mascot's opening and its picture's top.
    const std::vector<ui::Rect>& bearMask() const;
    double bearImageTop() const;
    bool isBearAnimating() const;
    int64_t dampingTime() const { return dampingTime_; }
    int64_t bearAniTime() const { return bearAniTime_; }

private:
    explicit ZQCPullToRefreshHeaderView(const ui::Rect& frame);
    void loadAniView();
    void createBearAnimationView();
    void startRefresh();
    void resetAllStatus();
    void bubbleFlowUp();
    void resetEllipse();
    void startScale();
    void bearAppearAnimation();
    void startLoading();
    void joggle();
    void stopTimers();
    std::weak_ptr<ZQCPullToRefreshHeaderView> weakHeader();

    std::shared_ptr<ui::View> pullLayer_;
    std::shared_ptr<ui::View> joggleLayer_;
    std::shared_ptr<ui::View> flowUpLayer_;
    std::shared_ptr<ui::View> bearAnimationView_;
    bool isLoading_ = false;
    std::shared_ptr<base::Timer> resetTimer_;
    int64_t dampingTime_ = 0;
    std::shared_ptr<base::Timer> bearAppearTimer_;
    int64_t bearAniTime_ = 0;
};
