#pragma once

#include "app/forumheader/ZQCFRSSideCell.h"

#include <memory>

class ZQC7StyleSwitch;

namespace base {
class Notification;
}

namespace ui {
class Button;
class ProgressView;
} // namespace ui

// The side panel's night-mode row: a switch between the day and night skins,
// or, while the night pictures are missing, a "下载" button and then the
// download's progress. It follows skin changes made anywhere.
class ZQCFrsNightCell : public ZQCFRSSideCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsNightCell)
public:
    uint64_t tableViewCellSeparatorLocation() override { return 4; }
    void layoutSubviews() override;

    void downloadButtonPressed();
    void switchBtnPressed();
    // On exactly in a skin other than the day skin.
    void resetSwitchButton();
    void handleResourceDownload(const base::Notification& notification);

    const std::shared_ptr<ui::ProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Button>& downloadButton() const { return downloadButton_; }
    const std::shared_ptr<ZQC7StyleSwitch>& switchBtn() const { return switchBtn_; }

protected:
    using ZQCFRSSideCell::ZQCFRSSideCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::ProgressView> progressView_;
    std::shared_ptr<ui::Button> downloadButton_;
    std::shared_ptr<ZQC7StyleSwitch> switchBtn_;
};
