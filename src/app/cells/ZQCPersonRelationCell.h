#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class ZQCImageView;
class ZQCUserItem;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// Hears the message button of a follow-list row. Held weakly.
class ZQCPersonRelationCellDelegate {
public:
    virtual ~ZQCPersonRelationCellDelegate() = default;
    virtual void selectedPerson(const std::shared_ptr<ZQCUserItem>& user) = 0;
};

// A person as one 63-point row: avatar, name and introduction. Three lists
// make it, each through its own factory: the follow and fan lists (with a
// message button), the person search results, and the mention picker (with
// a selection mark, the name's search match coloured). The row keeps no
// relation state: what it shows comes from the bound user and the screen.
class ZQCPersonRelationCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCPersonRelationCell)
public:
    static constexpr double kRowHeight = 63;
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }

    static std::shared_ptr<ZQCPersonRelationCell> ZQCPersonRelationCellForFellow(const std::string& reuseIdentifier);
    static std::shared_ptr<ZQCPersonRelationCell> ZQCPersonRelationCellForChat(const std::string& reuseIdentifier);
    static std::shared_ptr<ZQCPersonRelationCell> ZQCPersonRelationCellForAt(const std::string& reuseIdentifier);

    // Fills every line of the row from `user` (a missing introduction shows
    // empty) and hides the message button when asked.
    void bindData(const std::shared_ptr<ZQCUserItem>& user, bool hideChatButton);
    // Colours the name's first match of `searchText`; nothing for none.
    void configureContactSearchText(const std::optional<std::string>& searchText);
    // The message button's action: tells the delegate which user.
    void chatClicked();

    // Null in the variants without them.
    const std::shared_ptr<ui::ImageView>& checkMarkImage() const { return checkMarkImage_; }
    const std::shared_ptr<ui::Button>& chatButton() const { return chatButton_; }
    const std::shared_ptr<ZQCImageView>& userPhotoView() const { return userPhotoView_; }
    const std::shared_ptr<ui::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<ui::Label>& userIntroLabel() const { return userIntroLabel_; }
    void setDelegate(std::weak_ptr<ZQCPersonRelationCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ZQCUserItem>& user() const { return user_; }

    // The user's own location; 4 (none) without a user.
    uint64_t tableViewCellSeparatorLocation() override;
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {}; }
    void layoutSubviews() override;

protected:
    enum class Variant { Fellow, Chat, At };

    using ZQCTableViewCell::ZQCTableViewCell;
    // A cell the list framework makes on its own is the search result row.
    void setupUI() override;

private:
    static std::shared_ptr<ZQCPersonRelationCell> make(Variant variant, const std::string& reuseIdentifier);

    Variant variant_ = Variant::Chat;
    std::shared_ptr<ui::ImageView> checkMarkImage_;
    std::shared_ptr<ZQCImageView> userPhotoView_;
    std::shared_ptr<ui::Label> userNameLabel_;
    std::shared_ptr<ui::Label> userIntroLabel_;
    std::shared_ptr<ui::Button> chatButton_;
    std::weak_ptr<ZQCPersonRelationCellDelegate> delegate_;
    std::shared_ptr<ZQCUserItem> user_;
};
