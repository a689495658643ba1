#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class View;
} // namespace ui

// Hears the load-earlier row's two buttons. Held weakly; both optional.
class ZQCToLoadMoreCellDelegate {
public:
    virtual ~ZQCToLoadMoreCellDelegate() = default;
    virtual void loadToTop() {}
    virtual void loadPre() {}
};

// The row above a thread page's floors when the page shown does not start
// at the thread's beginning: "返回顶部" (load the thread again from its
// first page) beside "载入之前的贴子" (load the page before). It only
// reports the taps; the thread page decides what loading means. Its colours
// are read once, when it is built.
class ZQCToLoadMoreCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCToLoadMoreCell)
public:
    static constexpr const char* kReuseIdentifier = "DownloadMoreCell";
    static constexpr double kRowHeight = 50;

    static std::shared_ptr<ZQCToLoadMoreCell> createWithZQCStyle(unsigned style,
                                                                 const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<ZQCToLoadMoreCell> createWithStyle(ui::TableViewCellStyle style,
                                                              const std::string& reuseIdentifier = kReuseIdentifier);
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }

    std::shared_ptr<ZQCToLoadMoreCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCToLoadMoreCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Button>& loadToTopBtn() const { return loadToTopBtn_; }
    const std::shared_ptr<ui::Button>& loadPreBtn() const { return loadPreBtn_; }
    const std::shared_ptr<ui::View>& dividerView() const { return dividerView_; }
    const std::shared_ptr<ui::View>& bottomLineView() const { return bottomLineView_; }

    void loadToTop();
    void loadPre();

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void extraSetup() override { setupSubviews(); }
    void setupUI() override { setupSubviews(); }

private:
    void setupSubviews();
    std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const char* title,
                                           void (ZQCToLoadMoreCell::*action)());

    std::weak_ptr<ZQCToLoadMoreCellDelegate> delegate_;
    std::shared_ptr<ui::Button> loadToTopBtn_;
    std::shared_ptr<ui::Button> loadPreBtn_;
    std::shared_ptr<ui::View> dividerView_;
    std::shared_ptr<ui::View> bottomLineView_;
};
