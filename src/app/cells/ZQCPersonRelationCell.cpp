#include "app/cells/ZQCPersonRelationCell.h"

#include "app/items/ZQCUserItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCPersonRelationCell>
ZQCPersonRelationCell::ZQCPersonRelationCellForChat(const std::string& reuseIdentifier) {
    auto init = ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier);
    auto cell = std::shared_ptr<ZQCPersonRelationCell>(new ZQCPersonRelationCell(init));
    cell->setupUI();
    return cell;
}

void ZQCPersonRelationCell::setupUI() {
    auto width = static_cast<double>(ZQCScreenWidth());
    setFrame({0, 0, width, kChatRowHeight});
    contentView()->setFrame({0, 0, width, kChatRowHeight});
    portraitView_ = ui::ImageView::create({10, 10, 45, 45});
    portraitView_->setImage(ZQCSkinImage::imageForKey("avatar_poto_defaul140"));
    nameLabel_ = ui::Label::create({65, 13, width - 140, 18});
    nameLabel_->setFont(ui::Font::boldSystemFont(16));
    nameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    introLabel_ = ui::Label::create({65, 36, width - 140, 16});
    introLabel_->setFont(ui::Font::systemFont(13));
    introLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    introLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    chatButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 70, 16, 60, 30});
    chatButton_->setTitle("私聊");
    chatButton_->setTitleColor(ZQCResColor::linkTipColorForKey("A"));
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{portraitView_, nameLabel_, introLabel_, chatButton_})
        contentView()->addSubview(view);
}

void ZQCPersonRelationCell::bindData(const std::shared_ptr<ZQCUserItem>& user, bool hideChatButton) {
    user_ = user;
    chatButton_->setHidden(hideChatButton);
    if (!user)
        return;
    nameLabel_->setText(user->uNameShow.value_or(""));
    auto intro = user->uIntro.value_or("");
    introLabel_->setText(intro);
    introLabel_->setHidden(intro.empty());
}

uint64_t ZQCPersonRelationCell::tableViewCellSeparatorLocation() {
    return user_ ? user_->itemSeparatorLocation : ZQCBaseCell::tableViewCellSeparatorLocation();
}
