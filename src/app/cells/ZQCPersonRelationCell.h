#pragma once

#include "app/cells/ZQCBaseCell.h"

#include <memory>
#include <string>

class ZQCUserItem;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// A person row: portrait, name and introduction, and a chat button.
class ZQCPersonRelationCell : public ZQCBaseCell {
public:
    static constexpr double kChatRowHeight = 63;

    // A 63-point row for chat lists: a 45-point portrait at (10, 10), the
    // name in bold 16, the introduction below it.
    static std::shared_ptr<ZQCPersonRelationCell> ZQCPersonRelationCellForChat(const std::string& reuseIdentifier);

    // The introduction line hides when empty.
    void bindData(const std::shared_ptr<ZQCUserItem>& user, bool hideChatButton);

    const std::shared_ptr<ZQCUserItem>& user() const { return user_; }
    const std::shared_ptr<ui::ImageView>& portraitView() const { return portraitView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& introLabel() const { return introLabel_; }
    const std::shared_ptr<ui::Button>& chatButton() const { return chatButton_; }

    uint64_t tableViewCellSeparatorLocation() override;

protected:
    using ZQCBaseCell::ZQCBaseCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCUserItem> user_;
    std::shared_ptr<ui::ImageView> portraitView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> introLabel_;
    std::shared_ptr<ui::Button> chatButton_;
};
