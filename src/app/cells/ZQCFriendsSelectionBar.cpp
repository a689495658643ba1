#include "app/cells/ZQCFriendsSelectionBar.h"

#include "app/items/ZQCUserItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCPeopleListItem.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kFriendsConfirmWidth = 68;
constexpr double kFriendsConfirmHeight = 32;

std::shared_ptr<const ui::Image> friendsConfirmImage(const char* name) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(name), {17, 7, 18, 8});
}

} // namespace

std::shared_ptr<ZQCFriendsSelectionBar> ZQCFriendsSelectionBar::create(const ui::Rect& frame) {
    auto bar = std::shared_ptr<ZQCFriendsSelectionBar>(new ZQCFriendsSelectionBar(frame));
    bar->initWithFrame();
    bar->addPlaceHolderHeaderImageView();
    return bar;
}

const std::shared_ptr<ui::View>& ZQCFriendsSelectionBar::mutiAtBgView() {
    if (!mutiAtBgView_) {
        auto background = ui::ImageView::create(MXPExtension::safeResizableImageWithCapInsets(
            ZQCSkinImage::imageForKey("bg_choicechat_face_bar"), {23, 12, 22, 13}));
        background->setFrame(bounds());
        background->setAlpha(0.85);
        background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        mutiAtBgView_ = background;
    }
    return mutiAtBgView_;
}

const std::shared_ptr<ui::Button>& ZQCFriendsSelectionBar::confirmButton() {
    if (!confirmButton_) {
        const ui::Rect bounds = this->bounds();
        confirmButton_ =
            ui::Button::create(ui::ButtonType::Custom, {bounds.width() - 10 - kFriendsConfirmWidth,
                                                        std::floor((bounds.height() - kFriendsConfirmHeight) / 2),
                                                        kFriendsConfirmWidth, kFriendsConfirmHeight});
        confirmButton_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
        confirmButton_->setBackgroundImage(friendsConfirmImage("btn_wc_attention_sl_n"));
        confirmButton_->setBackgroundImage(friendsConfirmImage("btn_wc_attention_sl_s"), ui::ControlState::Highlighted);
        confirmButton_->setTitleColor(ui::Color::opaqueWhite());
        confirmButton_->setTitle("完成 (0)");
        confirmButton_->titleLabel()->setFont(ui::Font::systemFont(15));
        confirmButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        confirmButton_->setEnabled(false);
        confirmButton_->addTarget(
            base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { selectConfirmButton(); },
            ui::ControlEvent::TouchUpInside);
    }
    return confirmButton_;
}

std::shared_ptr<ZQCPeopleListItem> ZQCFriendsSelectionBar::addFriendItem(const std::shared_ptr<ZQCUserItem>& user) {
    if (!user)
        return nullptr;
    user->roundStyleHeadImage = true;
    auto entry = addItemInContainer(user, ui::IndexPath());
    addAtPersonInList(entry);
    return entry;
}

void ZQCFriendsSelectionBar::deleteFriendItem(const std::shared_ptr<ZQCUserItem>& user) {
    if (auto entry = delItemInContainer(user))
        deleteAtPersonInList(entry);
}
