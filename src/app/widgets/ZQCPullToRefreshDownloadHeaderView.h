#pragma once

#include "app/widgets/ZQCPullToRefreshViews.h"

#include <filesystem>
#include <memory>

namespace ui {
class ImageView;
}

// The pull-down header of the refresh pack the service sent: the pack's
// first picture while pulling, all its pictures in a 0.6 s loop while
// loading. Without the pack's pictures it stays empty. Main thread.
class ZQCPullToRefreshDownloadHeaderView final : public ZQCPullToRefreshBaseView {
public:
    static constexpr double kLoopDuration = 0.6;

    static std::shared_ptr<ZQCPullToRefreshDownloadHeaderView> create(const ui::Rect& frame);
    ~ZQCPullToRefreshDownloadHeaderView() override;

    void setPullToRefreshState(int32_t state) override;
    const std::shared_ptr<ui::ImageView>& arrowImage() const { return arrowImage_; }
    // The folder of the pictures: the pack's "unzip/refresh_ios".
    static std::filesystem::path framesFolder();

private:
    explicit ZQCPullToRefreshDownloadHeaderView(const ui::Rect& frame);
    void loadAniView();

    std::shared_ptr<ui::ImageView> arrowImage_;
};
