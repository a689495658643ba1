#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class ZQCForumItem;
class ZQCImageView;

namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

// A forum as one 67-point row of the forum lists: avatar, name, follower
// and post counts, slogan and the "进吧" button. A screen binds a given cell
// always the same way: plainly, as a ranking with a rank badge (left
// column), or as a riser with the places it went up (right column). What
// the row shows comes from the bound item alone.
class ZQCForumCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCForumCell)
public:
    static constexpr double kRowHeight = 67;
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }

    static std::shared_ptr<ZQCForumCell> create(const std::string& reuseIdentifier);

    // A count of decimal digits shortened for the row: under six digits as
    // it stands, then in ten-thousands ("12w"), and from `kwDigits` digits in
    // ten-millions ("1kw").
    static std::string abbreviatedCount(const std::optional<std::string>& count, size_t kwDigits = 8);

    // Each ignores a null item.
    void bindNormalData(const std::shared_ptr<ZQCForumItem>& item);
    // The item's ranking (1 first) picks the badge: a coloured picture for
    // 1 to 3, the number for the rest.
    void bindLeftData(const std::shared_ptr<ZQCForumItem>& item);
    void bindRightData(const std::shared_ptr<ZQCForumItem>& item);
    // Opens the forum page for a visitor or a logged-in user; asks anyone
    // else to log in.
    void enterForumBtnClicked();

    const std::shared_ptr<ZQCForumItem>& forumItem() const { return forumItem_; }
    void setOwnerViewController(std::weak_ptr<ui::ViewController> owner) { ownerViewController_ = std::move(owner); }

    const std::shared_ptr<ui::ImageView>& forumRankingImageView() const { return forumRankingImageView_; }
    const std::shared_ptr<ui::Label>& forumRankingLabel() const { return forumRankingLabel_; }
    const std::shared_ptr<ui::ImageView>& forumRisingImageView() const { return forumRisingImageView_; }
    const std::shared_ptr<ui::Label>& forumRisingLabel() const { return forumRisingLabel_; }
    const std::shared_ptr<ZQCImageView>& forumAvatarImageView() const { return forumAvatarImageView_; }
    const std::shared_ptr<ui::Label>& forumNameLabel() const { return forumNameLabel_; }
    const std::shared_ptr<ui::Label>& memberCountTitleLabel() const { return memberCountTitleLabel_; }
    const std::shared_ptr<ui::Label>& memberCountLabel() const { return memberCountLabel_; }
    const std::shared_ptr<ui::Label>& threadCountTitleLabel() const { return threadCountTitleLabel_; }
    const std::shared_ptr<ui::Label>& threadCountLabel() const { return threadCountLabel_; }
    const std::shared_ptr<ui::Label>& sloganLabel() const { return sloganLabel_; }
    const std::shared_ptr<ui::Button>& enterForumButton() const { return enterForumButton_; }

    // The item's own location; 4 (none) for anything else.
    uint64_t tableViewCellSeparatorLocation() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    void bindAvatar();
    // A label in font key "E" beside the counts.
    std::shared_ptr<ui::Label> captionLabel(const ui::Rect& frame, const char* colorKey);

    std::shared_ptr<ui::ImageView> forumRankingImageView_;
    std::shared_ptr<ui::Label> forumRankingLabel_;
    std::shared_ptr<ui::ImageView> forumRisingImageView_;
    std::shared_ptr<ui::Label> forumRisingLabel_;
    std::shared_ptr<ZQCImageView> forumAvatarImageView_;
    std::shared_ptr<ui::Label> forumNameLabel_;
    std::shared_ptr<ui::Label> memberCountTitleLabel_;
    std::shared_ptr<ui::Label> memberCountLabel_;
    std::shared_ptr<ui::Label> threadCountTitleLabel_;
    std::shared_ptr<ui::Label> threadCountLabel_;
    std::shared_ptr<ui::Label> sloganLabel_;
    std::shared_ptr<ZQCForumItem> forumItem_;
    std::weak_ptr<ui::ViewController> ownerViewController_;
    std::shared_ptr<ui::Button> enterForumButton_;
};
