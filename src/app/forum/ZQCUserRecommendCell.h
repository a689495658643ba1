#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <array>
#include <functional>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class ZQCFrsRecommendUserInfoItem;
class ZQCImageView;

// A recommended user as a card headed "好友推荐" (a
// ZQCFrsRecommendUserInfoItem): avatar, member badge, name, gender and
// introduction, an add-friend button, the forums both follow, and, while
// lists show abstracts, up to three pictures of the user's posts. Taps go to
// the two blocks its owner sets.
class ZQCUserRecommendCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCUserRecommendCell)

public:
    static constexpr size_t kPictureCount = 3;
    using ButtonBlock = std::function<void(const std::shared_ptr<ZQCFrsRecommendUserInfoItem>&)>;
    using PhotoBlock = std::function<void(const std::shared_ptr<ZQCFrsRecommendUserInfoItem>&, size_t index)>;

    // 240 with abstracts on, 140 without; 0 for anything else.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    // Lists show thread abstracts and pictures (the notice settings' 2).
    static bool abstractsOn();

    void setRecommendCellButtonBlock(ButtonBlock block) { recommendCellButtonBlock_ = std::move(block); }
    void setRecommendPhotoBrowserBlock(PhotoBlock block) { recommendPhotoBrowserBlock_ = std::move(block); }

    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ZQCImageView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZQCImageView>& vipIcon() const { return vipIcon_; }
    const std::shared_ptr<ui::ImageView>& genderIcon() const { return genderIcon_; }
    const std::shared_ptr<ui::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<ui::Label>& userIntroLabel() const { return userIntroLabel_; }
    const std::shared_ptr<ui::Label>& commonContentLabel() const { return commonContentLabel_; }
    const std::shared_ptr<ui::Label>& commonNumberLabel() const { return commonNumberLabel_; }
    const std::shared_ptr<ui::Label>& taNameLabel() const { return taNameLabel_; }
    const std::shared_ptr<ui::View>& sepline2() const { return sepline2_; }
    const std::array<std::shared_ptr<ZQCImageView>, kPictureCount>& postImagePool() const { return postImagePool_; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void addContactButtonPressed();
    void clickPostImage(size_t index);

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, double fontSize, const char* colorKey);
    void bindUser();
    void bindCommonForums();
    void bindPictures();

    ButtonBlock recommendCellButtonBlock_;
    PhotoBlock recommendPhotoBrowserBlock_;
    std::shared_ptr<ZQCFrsRecommendUserInfoItem> item_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<ZQCImageView> headerView_;
    std::shared_ptr<ZQCImageView> vipIcon_;
    std::shared_ptr<ui::ImageView> genderIcon_;
    std::shared_ptr<ui::Label> userNameLabel_;
    std::shared_ptr<ui::Label> userIntroLabel_;
    std::shared_ptr<ui::Button> addButton_;
    std::shared_ptr<ui::Label> commonContentLabel_;
    std::shared_ptr<ui::Label> commonNumberLabel_;
    std::shared_ptr<ui::Label> taNameLabel_;
    std::shared_ptr<ui::View> sepline2_;
    std::array<std::shared_ptr<ZQCImageView>, kPictureCount> postImagePool_;
};
