#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

namespace ui {
class Button;
}

// Hears the load-more row's button. Held weakly.
class ZQCPBLoadMoreCellDelegate {
public:
    virtual ~ZQCPBLoadMoreCellDelegate() = default;
    virtual void pbLoadMoreCellTouched() = 0;
};

// The last row of a thread page's floors for a reader who is not a visitor:
// "正在加载..." while the next page loads, "暂无更多" once there is nothing
// more. It only reports taps; the page decides what a tap in each state does.
class ZQCPBLoadMoreCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCPBLoadMoreCell)
public:
    static constexpr const char* kReuseIdentifier = "LoadingPageCell";
    static constexpr const char* kLoadingTitle = "正在加载...";
    static constexpr const char* kNoMoreTitle = "暂无更多";
    static constexpr double kRowHeight = 44;

    static std::shared_ptr<ZQCPBLoadMoreCell> createWithStyle(ui::TableViewCellStyle style,
                                                              const std::string& reuseIdentifier = kReuseIdentifier);
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }

    std::shared_ptr<ZQCPBLoadMoreCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCPBLoadMoreCellDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isLoading() const { return isLoading_; }
    const std::shared_ptr<ui::Button>& loadNextPageBtn() const { return loadNextPageBtn_; }

    void setLoadingStatus();
    void setNoMoreStatus();
    void loadNextPageBtnPressed();

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void extraSetup() override { layoutUI(); }
    void setupUI() override { layoutUI(); }

private:
    void layoutUI();

    std::weak_ptr<ZQCPBLoadMoreCellDelegate> delegate_;
    bool isLoading_ = false;
    std::shared_ptr<ui::Button> loadNextPageBtn_;
};
