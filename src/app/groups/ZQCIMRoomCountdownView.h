#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
class Timer;
}
namespace ui {
class Image;
class ImageView;
class Label;
} // namespace ui

// The thin bar under a room's portraits: counts the room's time down once a
// second, shrinking with the time left and turning orange in the last minute.
class ZQCIMRoomCountdownView : public ui::View {
public:
    static std::shared_ptr<ZQCIMRoomCountdownView> create(const ui::Rect& frame);

    int32_t totalTime() const { return totalTime_; }
    // Sets the time left too.
    void setTotalTime(int32_t seconds);
    int32_t remainingTime() const { return remainingTime_; }
    void setNormalImage(std::shared_ptr<const ui::Image> image) { normalImage_ = std::move(image); }
    void setEmergentImage(std::shared_ptr<const ui::Image> image) { emergentImage_ = std::move(image); }
    const std::shared_ptr<const ui::Image>& normalImage() const { return normalImage_; }
    const std::shared_ptr<const ui::Image>& emergentImage() const { return emergentImage_; }
    const std::shared_ptr<const ui::Image>& progressImage() const { return progressImage_; }
    const std::shared_ptr<ui::ImageView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& countdownLabel() const { return countdownLabel_; }
    bool isCounting() const;

    // Runs while lists scroll; nothing when already counting.
    void startCounting();
    // Stops; with toZero the bar and the text read no time left.
    void finishToZero(bool toZero);
    void updateUI();
    // "59秒", "2分05秒", "10分00秒".
    static std::string convertTime(int32_t seconds);

protected:
    using ui::View::View;
    void willMoveToSuperview(const std::shared_ptr<ui::View>& newSuperview) override;

private:
    void buildSubviews();
    void stopTimer();

    int32_t totalTime_ = -1;
    int32_t remainingTime_ = 0;
    std::shared_ptr<const ui::Image> normalImage_;
    std::shared_ptr<const ui::Image> emergentImage_;
    std::shared_ptr<const ui::Image> progressImage_;
    std::shared_ptr<ui::ImageView> progressView_;
    std::shared_ptr<ui::Label> countdownLabel_;
    std::shared_ptr<base::Timer> timer_;
};
