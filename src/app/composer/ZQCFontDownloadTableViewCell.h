#pragma once

#include "app/cells/ZQCTableViewCell.h"
#include "app/cells/ZQCTableViewCellClass.h"

#include "platform/base/Value.h"

#include <functional>
#include <memory>

class ZQCFontDownloadTableViewItem;

namespace ui {
class Button;
class ImageView;
class ProgressView;
} // namespace ui

// A font of the tail font page: its sample picture and a download button,
// which a progress bar replaces while the font downloads. The cell follows
// only the download of the font it shows.
class ZQCFontDownloadTableViewCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCFontDownloadTableViewCell)
public:
    static constexpr double kRowHeight = 45;
    enum DisplayState : int { kDownloading = 0, kIdle = 1 };
    using DownloadTap = std::function<void(const std::shared_ptr<ZQCFontDownloadTableViewItem>& item)>;

    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    ~ZQCFontDownloadTableViewCell() override;

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void setDownloadOutletTap(DownloadTap tap) { downloadOutletTap_ = std::move(tap); }
    void download();
    void progressUpdate(const std::shared_ptr<base::Dictionary>& userInfo);
    void setFontDownloadStatus(DisplayState state);

    const std::shared_ptr<ui::ImageView>& fontName() const { return fontName_; }
    const std::shared_ptr<ui::Button>& downloadBtn() const { return downloadBtn_; }
    const std::shared_ptr<ui::ProgressView>& progressView() const { return progressView_; }

protected:
    explicit ZQCFontDownloadTableViewCell(const ZQCCellInit& init);
    void extraSetup() override;
    void setupUI() override;

private:
    void buildViews();

    DownloadTap downloadOutletTap_;
    std::shared_ptr<ui::ImageView> fontName_;
    std::shared_ptr<ui::Button> downloadBtn_;
    std::shared_ptr<ui::ProgressView> progressView_;
    std::shared_ptr<void> observerOwner_;
};
