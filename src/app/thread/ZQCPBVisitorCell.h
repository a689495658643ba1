#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

namespace ui {
class Button;
}

// Hears the visitor row's login button. Held weakly.
class ZQCPBVisitorCellDelegate {
public:
    virtual ~ZQCPBVisitorCellDelegate() = default;
    virtual void pbVisitorCellTouched() = 0;
};

// The last row of a thread page whose floors were cut for a visitor: one
// button, "登录查看更多", inviting to log in.
class ZQCPBVisitorCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCPBVisitorCell)
public:
    static constexpr const char* kReuseIdentifier = "VisitorCell";
    static constexpr const char* kLoginTitle = "登录查看更多";
    static constexpr double kButtonInset = 40;
    static constexpr double kButtonTop = 15;
    static constexpr double kButtonHeight = 40;

    static std::shared_ptr<ZQCPBVisitorCell> createWithStyle(ui::TableViewCellStyle style,
                                                             const std::string& reuseIdentifier = kReuseIdentifier);

    std::shared_ptr<ZQCPBVisitorCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCPBVisitorCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }

    void loginBtnPressed();

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void extraSetup() override { layoutUI(); }
    void setupUI() override { layoutUI(); }

private:
    void layoutUI();

    std::weak_ptr<ZQCPBVisitorCellDelegate> delegate_;
    std::shared_ptr<ui::Button> loginButton_;
};
