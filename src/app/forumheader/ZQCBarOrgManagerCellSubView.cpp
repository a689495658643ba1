/*
 * Lays out one manager entry at fixed positions and fills it from a member record. The factory
 * function makes the view and calls build, which creates the subviews; binding relies on them and
 * can be repeated with another member. Each bind sizes the name and the level title again from
 * their new text.
 */
#include "app/forumheader/ZQCBarOrgManagerCellSubView.h"

#include "app/forumheader/ZQCFrsLevelIcon.h"

#include "app/items/ZQCBarOrgManagerInfo.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCInsetsLabel.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

std::shared_ptr<ZQCBarOrgManagerCellSubView> ZQCBarOrgManagerCellSubView::creatBarOrgManagerCellSubView() {
    // Two entries fit side by side: on a 320-point screen each is 160 wide.
    const double width = static_cast<double>(ZQCScreenWidth()) / 2;
    auto view = std::shared_ptr<ZQCBarOrgManagerCellSubView>(new ZQCBarOrgManagerCellSubView({0, 0, width, kHeight}));
    view->build();
    return view;
}

void ZQCBarOrgManagerCellSubView::build() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    avatarView_ = ZQCImageView::create({12, 15, 45, 45}, 3);
    // Shares the avatar's frame and is added after it, so the image covers the avatar.
    avaterCoverView_ = ui::ImageView::create(avatarView_->frame());
    avaterCoverView_->setImage(ZQCSkinImage::imageForKey("bg_yuan"));
    nameLable_ = ui::Label::create({67, 15, 100, 16});
    nameLable_->setTextColor(ZQCResColor::contColorForKey("F"));
    nameLable_->setBackgroundColor(ui::Color::clear());
    nameLable_->setFont(ui::Font::systemFont(15));
    // The second line starts at 15 + 16 + 8 = 39. The level title begins at 67 + 25 + 5 = 97 with
    // no size until a bind measures its text.
    const double below = nameLable_->frame().maxY() + 8;
    levelIcon_ = ZQCImageView::create({67, below, 25, 15}, 0);
    levelTitleView_ = ZQCInsetsLabel::create({levelIcon_->frame().maxX() + 5, below, 0, 0}, {2, 5, 2, 5});
    levelTitleView_->layer().setBorderColor(ZQCResColor::bgLineColorForKey("B"));
    levelTitleView_->layer().setBorderWidth(0.5);
    levelTitleView_->layer().setCornerRadius(1);
    levelTitleView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    levelTitleView_->setTextColor(ZQCResColor::contColorForKey("C"));
    levelTitleView_->setFont(ui::Font::systemFont(10));
    levelTitleView_->setLineBreakMode(ui::LineBreakMode::Clip);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             avatarView_, avaterCoverView_, nameLable_, levelIcon_, levelTitleView_})
        addSubview(view);
}

void ZQCBarOrgManagerCellSubView::bindTheViewDataWithItem(const std::shared_ptr<ZQCBarOrgManagerInfo>& member) {
    if (!member)
        return;
    memberInfo_ = member;
    avatarView_->setImageWithURL(member->uSmallPhotoURL());
    nameLable_->setText(member->userName.value_or(""));
    // Only the height of this fit is kept. The width is then fixed at 80, so the name ends at 147
    // whatever its length.
    nameLable_->sizeToFit();
    auto name = nameLable_->frame();
    name.size.width = kNameWidth;
    nameLable_->setFrame(name);
    // The badge only for levels of the scale, its key made from the number.
    const auto level = ZQCFrsLevelIcon::levelOf(member->userLevel);
    // Both ends of the scale count. A missing level fails the first test, so it is not
    // dereferenced, and the badge is hidden. The level title keeps its place either way.
    const bool ranked = level && *level >= ZQCFrsLevelIcon::kLowestLevel && *level <= ZQCFrsLevelIcon::kHighestLevel;
    levelIcon_->setHidden(!ranked);
    if (ranked)
        levelIcon_->bindResourceImage(ZQCFrsLevelIcon::gradeIcon(member->userLevel));
    levelTitleView_->setText(member->levelName.value_or(""));
    // Fitting first discards the size of the last bind, so the extra 10 and 3 points do not add up
    // over repeated binds.
    levelTitleView_->sizeToFit();
    auto title = levelTitleView_->frame();
    // A fitted width of 38 becomes 48, while 55 would give 65 and is held at 60. The title then
    // ends at 97 + 60 = 157 at most, inside a 160-point entry, and longer text is clipped.
    title.size.width = std::min(title.width() + 10, kLongestTitle);
    title.size.height += 3;
    levelTitleView_->setFrame(title);
}
