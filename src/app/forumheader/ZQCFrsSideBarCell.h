#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include "platform/base/Value.h"

#include <memory>

class ZQCFrsLevelView;
class ZQCImageView;

namespace ui {
class Label;
class View;
} // namespace ui

// A 45-point row of the forum side bar, drawn by its identifier: an icon or
// a photo before the title, the groups row with its count after the title,
// the level row with the reader's level and experience ("/%@" the points the
// next level needs).
class ZQCFrsSideBarCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsSideBarCell)
public:
    static constexpr double kRowHeight = 45;

    // 45 for a side-bar row, else 0.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    void setObject(const std::shared_ptr<base::Object>& object) override;

    const std::shared_ptr<ZQCImageView>& photoView() const { return photoView_; }
    // The forum header's level view, placed the side bar's way.
    const std::shared_ptr<ZQCFrsLevelView>& levelView() const { return levelView_; }
    const std::shared_ptr<ui::Label>& currentLabel() const { return currentLabel_; }
    const std::shared_ptr<ui::Label>& totalLabel() const { return totalLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void extraSetup() override;
    void setupUI() override { extraSetup(); }

private:
    void showPicture(const char* imageKey);
    void showPhoto(const std::optional<std::string>& url, const ui::Rect& frame);
    void showLevel(const std::shared_ptr<base::Dictionary>& exp);

    std::shared_ptr<ZQCImageView> photoView_;
    std::shared_ptr<ZQCFrsLevelView> levelView_;
    std::shared_ptr<ui::Label> currentLabel_;
    std::shared_ptr<ui::Label> totalLabel_;
};
