#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <vector>

class ZQCFortuneBagView;
class ZQCGconAccountView;

namespace ui {
class ImageView;
class Label;
class ViewController;
} // namespace ui

// The forum services row of the forum page ("本吧服务"): a lucky-bag entry
// and a service-account entry, 62 points each under a 26-point title, with
// a 10-point gap below. The cell opens nothing itself: taps run the blocks
// the page sets.
class ZQCFrsBarServiceCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsBarServiceCell)
public:
    static constexpr double kTitleHeight = 26;
    static constexpr double kEntryHeight = 62;

    // 98 with a lucky bag (else 36), plus 62 with a service account; 0 with
    // neither.
    static double heightOfViewWithFortune(bool fortune, bool gconAccount);
    // A forum page's service row (ZQCFrsServiceItem): its entries' height;
    // 0 for anything else.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    // Binds a service row: its lucky bag when it has one with a text, its
    // service account when the forum has one with a menu name.
    void setObject(const std::shared_ptr<base::Object>& object) override;

    void setController(std::weak_ptr<ui::ViewController> controller) { controller_ = std::move(controller); }
    void setFortuneBagBlock(std::function<void()> block) { fortuneBagBlock_ = std::move(block); }
    void setGconAccountBlock(std::function<void()> block) { gconAccountBlock_ = std::move(block); }

    // "fortune" (the bag's description) and "gconaccountMenuText" (the
    // account's menu name) each show their entry; the good-thread list shows
    // nothing.
    void bindData(const base::Value& data, bool isGood);
    void touchFortuneBag();
    void touchGconAccount();

    const std::shared_ptr<ZQCFortuneBagView>& fortuneBagView() const { return fortuneBagView_; }
    const std::shared_ptr<ZQCGconAccountView>& gconAccountView() const { return gconAccountView_; }
    const std::vector<std::shared_ptr<ui::View>>& lineArray() const { return lineArray_; }
    const std::shared_ptr<ui::Label>& titleLable() const { return titleLable_; }

    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    void addLine(double y);
    void removeLines();

    std::weak_ptr<ui::ViewController> controller_;
    std::shared_ptr<ZQCFortuneBagView> fortuneBagView_;
    std::function<void()> fortuneBagBlock_;
    std::shared_ptr<ZQCGconAccountView> gconAccountView_;
    std::function<void()> gconAccountBlock_;
    std::vector<std::shared_ptr<ui::View>> lineArray_;
    std::shared_ptr<ui::Label> titleLable_;
    std::shared_ptr<ui::ImageView> lineView_;
    std::shared_ptr<ui::View> spacingView_;
    std::shared_ptr<ui::View> selectedView_;
};
