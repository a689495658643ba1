/*
 * Draws a strip with a reader's level in a forum and, for one who does not follow it, a follow
 * button. setUp builds the views once; the owner then fills the public fields and calls
 * drawTheView, which picks one of two layouts and lines up label, icon and title from left to
 * right. The fields do not redraw by themselves, so a change of them needs another drawTheView. A
 * tap on the button only runs the owner's callback; the layout switches when a follow or unfollow
 * notification writes isLike and redraws.
 */
#include "app/forumheader/ZQCBarOrgTitleTopView.h"
#include "app/forumheader/ZQCFrsForumEvent.h"
#include "app/forumheader/ZQCFrsLevelIcon.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/models/ZQCFollowModel.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCInsetsLabel.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCBarOrgTitleTopView> ZQCBarOrgTitleTopView::create(const ui::Rect& frame) {
    // setUp runs after construction because it takes a weak pointer to the view, which needs a
    // shared owner.
    auto view = std::shared_ptr<ZQCBarOrgTitleTopView>(new ZQCBarOrgTitleTopView(frame));
    view->setUp();
    return view;
}

void ZQCBarOrgTitleTopView::setUp() {
    const double height = frame().size.height;
    setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    // The x of 0 for the icon and the title is a placeholder; drawTheView moves both to the right
    // of the label it shows.
    levelImageView_ = ui::ImageView::create({0, (height - 17) / 2, 25, 15});
    levelTitleLabel_ = ZQCInsetsLabel::create({0, (height - 15) / 2, 50, 15}, {0, 5, 0, 5});
    levelTitleLabel_->setFont(ui::Font::systemFont(10));
    levelTitleLabel_->layer().setBorderWidth(0.5);
    levelTitleLabel_->layer().setCornerRadius(1);
    levelTitleLabel_->setHidden(true);
    attentionBtn_ = ui::Button::create(ui::ButtonType::Custom, {12, (height - 27) / 2, 73, 27});
    attentionBtn_->setTitle("关注本吧");
    attentionBtn_->setHidden(true);
    // The view owns the button, so a strong pointer in the button's handler would keep the view
    // alive for good.
    std::weak_ptr<ZQCBarOrgTitleTopView> weak = base::weakFrom(*this);
    attentionBtn_->addTarget(weak,
                             [weak](ui::Control&, const ui::Event&) {
                                 if (auto self = weak.lock())
                                     self->attentionPress();
                             },
                             ui::ControlEvent::TouchUpInside);
    // The subtitle starts 15 past the button's right edge: 12 + 73 + 15 = 100. In a strip 50 high
    // its y is (50 - 18) / 2 = 16.
    subTitleLabel_ = ui::Label::create({attentionBtn_->frame().maxX() + 15, (height - 18) / 2, 0, 0});
    subTitleLabel_->setFont(ui::Font::systemFont(14));
    subTitleLabel_->setText("即可成为");
    subTitleLabel_->sizeToFit();
    levelLabel_ = ui::Label::create({12, 7, 0, 0});
    levelLabel_->setFont(ui::Font::systemFont(14));
    levelLabel_->setText("我的等级");
    levelLabel_->sizeToFit();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             levelImageView_, levelTitleLabel_, attentionBtn_, subTitleLabel_, levelLabel_})
        addSubview(view);
    // Comes after the views are made, since it dereferences each of them.
    resetTheViewColor();

    auto& center = base::NotificationCenter::defaultCenter();
    // Only a follow or unfollow of the strip's own forum changes it.
    center.addObserverSafely(weak, ZQCFollowModel::kLikeForumsInfoUpdateNotification, nullptr,
                             [this](const base::Notification& event) {
                                 if (ZQCFrsForumEvent::names(event, forumId))
                                     attentionSuccess();
                             });
    center.addObserverSafely(weak, ZQCFollowModel::kLikeForumsInfoDeletedNotification, nullptr,
                             [this](const base::Notification& event) {
                                 if (ZQCFrsForumEvent::names(event, forumId))
                                     unAttentionSucess();
                             });
}

void ZQCBarOrgTitleTopView::drawAttentionButtonColor() {
    attentionBtn_->setTitleColor(ui::Color::white(1));
    // The 6 points at either end keep their shape, and the part between them stretches to the
    // button's width of 73.
    const ui::EdgeInsets caps{0, 6, 0, 6};
    for (auto [key, state] : {std::pair{"btn_like_n", ui::ControlState::Normal},
                              std::pair{"btn_like_s", ui::ControlState::Highlighted},
                              std::pair{"btn_like_d", ui::ControlState::Disabled}}) {
        // A skin without the picture leaves the button's last background for that state.
        if (auto image = ZQCSkinImage::imageForKey(key))
            attentionBtn_->setBackgroundImage(image->resizableImage(caps), state);
    }
}

// Takes colours and pictures again from the current skin. It changes no text, frame or hidden
// flag, so it can run under either layout.
void ZQCBarOrgTitleTopView::resetTheViewColor() {
    levelLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    levelImageView_->setImage(ZQCFrsLevelIcon::gradeIcon(userLevel));
    subTitleLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    drawAttentionButtonColor();
    setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    levelTitleLabel_->layer().setBorderColor(ZQCResColor::bgLineColorForKey("B"));
    levelTitleLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    levelTitleLabel_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
}

void ZQCBarOrgTitleTopView::drawTheView() {
    const double height = frame().size.height;
    levelImageView_->setImage(ZQCFrsLevelIcon::gradeIcon(userLevel));
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode()) {
        levelTitleLabel_->setHidden(true);
    } else {
        levelTitleLabel_->setHidden(false);
        levelTitleLabel_->setText(levelName.value_or(""));
        // Fitting starts again from the text on each call, so the padding does not add up over
        // redraws. A fitted 40 by 12 becomes 50 by 14; the 10 matches the left and right insets of
        // 5 given in setUp.
        levelTitleLabel_->sizeToFit();
        auto frame = levelTitleLabel_->frame();
        frame.size.width += 10;
        frame.size.height += 2;
        levelTitleLabel_->setFrame(frame);
    }
    std::shared_ptr<ui::View> anchor;
    // Each layout hides the views of the other, because the strip can switch both ways during its
    // life. The label that leads the row becomes the anchor and is shown after the switch.
    switch (base::integerValue(isLike.value_or(""))) {
    case 0:
        levelLabel_->setHidden(true);
        attentionBtn_->setHidden(false);
        subTitleLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
        anchor = subTitleLabel_;
        break;
    case 1: {
        attentionBtn_->setHidden(true);
        subTitleLabel_->setHidden(true);
        levelLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        auto frame = levelLabel_->frame();
        frame.origin = {12, (height - 18) / 2};
        levelLabel_->setFrame(frame);
        anchor = levelLabel_;
        break;
    }
    default:
        // With "2", for example, the icon and title text are already new but nothing moves; anchor
        // is still null, so the code below must not run.
        return;
    }
    anchor->setHidden(false);
    // The row is chained from the anchor. If the level label starts at 12 and is 56 wide, it ends
    // at 68, the icon takes 73 to 98 and the title starts at 103.
    auto icon = levelImageView_->frame();
    icon.origin.x = anchor->frame().maxX() + 5;
    levelImageView_->setFrame(icon);
    auto title = levelTitleLabel_->frame();
    title.origin.x = icon.maxX() + 5;
    levelTitleLabel_->setFrame(title);
}

void ZQCBarOrgTitleTopView::attentionPress() {
    if (attenCallBackBlock)
        attenCallBackBlock();
}

void ZQCBarOrgTitleTopView::attentionSuccess() {
    // Only the follow state changes here; levelName and userLevel keep what the owner filled in
    // last.
    isLike = "1";
    drawTheView();
}

void ZQCBarOrgTitleTopView::unAttentionSucess() {
    isLike = "0";
    drawTheView();
}
