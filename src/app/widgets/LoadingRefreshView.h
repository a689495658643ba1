#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class ActivityIndicatorView;
} // namespace ui

// The load-more footer of the pulling refresh table: a spinner that turns
// while a page loads. States 0 normal, 1 pulling, 2 loading, 3 end reached.
class LoadingRefreshView : public ui::View {
public:
    enum State : int32_t { kNormal = 0, kPulling = 1, kLoading = 2, kReachedTheEnd = 3 };
    static constexpr double kHeight = 60;

    static std::shared_ptr<LoadingRefreshView> create(const ui::Rect& frame, bool atTop);

    int32_t state() const { return state_; }
    void setState(int32_t state) { setState(state, true); }
    // Loading starts the spinner; normal and pulling stop it only once the
    // load has ended (loading() is false again).
    void setState(int32_t state, bool animated);
    bool isLoading() const { return loading_; }
    void setLoading(bool loading) { loading_ = loading; }
    bool isAtTop() const { return atTop_; }
    void setAtTop(bool atTop) { atTop_ = atTop; }
    // A text the owner's delegate may supply after each load; kept, not shown.
    const std::string& pullLoadOtherString() const { return pullLoadOtherString_; }
    void setPullLoadOtherString(std::string text) { pullLoadOtherString_ = std::move(text); }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }

protected:
    LoadingRefreshView(const ui::Rect& frame, bool atTop);

private:
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    bool loading_ = false;
    bool atTop_ = false;
    int32_t state_ = kNormal;
    std::string pullLoadOtherString_;
};
