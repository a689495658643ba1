#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <string>

class ZQCBarDataItem;
class ZQCImageView;
class ZQCLevelIconView;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// Hears the official-account button of a liked-forum row. Held weakly.
class ZQCMyFavouriteBarCellDelegate {
public:
    virtual ~ZQCMyFavouriteBarCellDelegate() = default;
    virtual void chatWithOfficialForum(const std::shared_ptr<ZQCBarDataItem>& item) = 0;
};

// One forum of the user's own liked-forum list, 63 points high: avatar,
// name, level badge and experience; an official forum adds a blue mark and
// a button that opens its official-account chat.
class ZQCMyFavouriteBarCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCMyFavouriteBarCell)
public:
    static constexpr double kRowHeight = 63;
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    // How much nearer the right edge the row ends in edit mode.
    static constexpr double kEditingInset = 40;

    static std::shared_ptr<ZQCMyFavouriteBarCell> create(const std::string& reuseIdentifier);

    void bindData(const std::shared_ptr<ZQCBarDataItem>& item);
    // The official-account button's action: tells the delegate which forum.
    void handleOfficialChatButtonPressed();

    const std::shared_ptr<ZQCImageView>& barImageView() const { return barImageView_; }
    const std::shared_ptr<ui::Label>& barNameLabel() const { return barNameLabel_; }
    const std::shared_ptr<ui::Label>& scoreInfoLabel() const { return scoreInfoLabel_; }
    const std::shared_ptr<ui::Label>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<ZQCLevelIconView>& levelIcon() const { return levelIcon_; }
    const std::shared_ptr<ui::ImageView>& officialForumIcon() const { return officialForumIcon_; }
    const std::shared_ptr<ui::Button>& officialChatButton() const { return officialChatButton_; }
    const std::shared_ptr<ZQCBarDataItem>& dataItem() const { return dataItem_; }
    void setDelegate(std::weak_ptr<ZQCMyFavouriteBarCellDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isOfficialForum() const { return isOfficialForum_; }

    // The item's own location; 4 (none) without one.
    uint64_t tableViewCellSeparatorLocation() override;
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 65, 0, 0}; }
    // Places the name, mark, badge and button so that the badge ends inside
    // the row.
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCImageView> barImageView_;
    std::shared_ptr<ui::Label> barNameLabel_;
    std::shared_ptr<ui::Label> scoreInfoLabel_;
    std::shared_ptr<ui::Label> scoreLabel_;
    std::shared_ptr<ZQCLevelIconView> levelIcon_;
    std::shared_ptr<ui::ImageView> officialForumIcon_;
    std::shared_ptr<ui::Button> officialChatButton_;
    std::shared_ptr<ZQCBarDataItem> dataItem_;
    std::weak_ptr<ZQCMyFavouriteBarCellDelegate> delegate_;
    bool isOfficialForum_ = false;
};
