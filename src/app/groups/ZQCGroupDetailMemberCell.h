#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace base {
class Array;
}
namespace ui {
class ImageView;
class Label;
class View;
class ViewController;
} // namespace ui

// The members row of the group page: "群成员", the count over the limit and
// a strip of the first members' portraits. A tap on the row opens the
// member list; the portraits have no action of their own.
class ZQCGroupDetailMemberCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGroupDetailMemberCell)

public:
    static constexpr size_t kTabletPortraits = 6;
    static constexpr long kPortraitTagBase = 100;

    static std::shared_ptr<ZQCGroupDetailMemberCell> create();

    void loadView(const std::shared_ptr<base::Array>& members, const std::optional<std::string>& currentMember,
                  const std::optional<std::string>& maxMember, const std::weak_ptr<ui::ViewController>& page);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& memberLabel() const { return memberLabel_; }
    const std::shared_ptr<ui::View>& memberView() const { return memberView_; }
    const std::shared_ptr<ui::ImageView>& accessView() const { return accessView_; }
    bool isChanged() const { return isChanged_; }
    void setIsChanged(bool changed) { isChanged_ = changed; }

    uint64_t tableViewCellSeparatorLocation() override { return ZQCCellSeparatorBottom; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 21, 0, 0}; }
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> memberLabel_;
    std::shared_ptr<ui::View> memberView_;
    std::shared_ptr<ui::ImageView> accessView_;
    std::shared_ptr<base::Array> members_;
    std::weak_ptr<ui::ViewController> fromViewController_;
    bool isChanged_ = true;
};
