/*
 * Shows a recommended person under a robot's message and passes taps on to blocks set from
 * outside. setupUI creates the subviews with sizes and styles only; their positions depend on the
 * message's height, so layoutUI works them out from top to bottom each time setContent supplies a
 * dictionary. That dictionary stays in contentDic_, and addFriend and goToPersonalPage read the
 * ids they pass on from it at the moment of the tap.
 */
#include "app/conversations/ZQCRobotRecommandView.h"

#include "app/conversations/ZQCOfficialForumCardMetrics.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWebAddress.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

namespace Text = ZQCOfficialForumCardText;

constexpr ui::Color robotTextColor() {
    return ui::Color::hex(0x05080a);
}

std::shared_ptr<ui::Label> robotLabel(double size, const ui::Color& color) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// Returns an empty string while there is no sync data or no host in it. layoutUI then tests the
// bare portrait value, which loads only if it is a web address by itself.
std::string robotBigPhotoHost() {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    return sync ? sync->userBigPhotoHost.value_or("") : std::string();
}

} // namespace

std::shared_ptr<ZQCRobotRecommandView> ZQCRobotRecommandView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCRobotRecommandView> view(new ZQCRobotRecommandView(frame));
    // Runs after the shared_ptr exists, since setupUI asks for sharedView().
    view->setupUI();
    return view;
}

void ZQCRobotRecommandView::setupUI() {
    setBackgroundColor(ui::Color::clear());
    // Both the tap recognizer and the button belong to this view, so their handlers hold it weakly
    // to avoid an ownership cycle.
    const std::weak_ptr<ZQCRobotRecommandView> weak = std::static_pointer_cast<ZQCRobotRecommandView>(sharedView());
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->goToPersonalPage();
    }));

    robotMsgLabel_ = robotLabel(16, robotTextColor());
    // Zero lifts the line limit, so the message wraps over as many lines as layoutUI has measured
    // room for.
    robotMsgLabel_->setNumberOfLines(0);
    addSubview(robotMsgLabel_);
    userImageView_ = ZQCImageView::create({0, 0, 30, 30}, 4);
    addSubview(userImageView_);
    userNameLabel_ = robotLabel(16, robotTextColor());
    addSubview(userNameLabel_);
    userGenderIcon_ = ui::ImageView::create();
    userGenderIcon_->setFrame({0, 0, 11, 11});
    addSubview(userGenderIcon_);
    userForumsLabel_ = robotLabel(14, ZQCResColor::contColorForKey("C"));
    addSubview(userForumsLabel_);

    addFriendButton_ = ui::Button::create(ui::ButtonType::Custom);
    addFriendButton_->setFrame({0, 0, 60, 30});
    addFriendButton_->setTitle(std::string(kAddFriendTitle));
    addFriendButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    addFriendButton_->setTitleColor(ui::Color::opaqueWhite());
    // The 2-point caps keep the image's edges unstretched when it is drawn at the button's 60 by
    // 30 size.
    addFriendButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_dialog_add_n"), {2, 2, 2, 2}));
    addFriendButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_dialog_add_s"), {2, 2, 2, 2}),
        ui::ControlState::Highlighted);
    addFriendButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->addFriend();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(addFriendButton_);
}

// The dictionary is stored first because layoutUI reads contentDic_. Layout runs only from here,
// so the frame's width should be final before this call; a later resize does not move the
// subviews.
void ZQCRobotRecommandView::setContent(const std::shared_ptr<base::Dictionary>& content) {
    contentDic_ = content;
    layoutUI();
}

void ZQCRobotRecommandView::layoutUI() {
    const auto* content = contentDic_.get();
    const double width = frame().width();
    const std::string message = Text::at(content, "robotMessage");
    robotMsgLabel_->setText(message);
    // An empty message takes no height, so below becomes 10 and the picture starts at 25. A
    // message 40 points high gives 50 and 65.
    const double messageHeight =
        message.empty()
            ? 0
            : ui::TextEngine::current()->sizeOfText(message, ui::Font::systemFont(16), {width - 32, 0}).height;
    // Starting at 20 with a width of width - 32 leaves 12 points on the right, the same margin the
    // button has.
    robotMsgLabel_->setFrame({20, 10, width - 32, messageHeight});
    const double below = robotMsgLabel_->frame().maxY();

    userImageView_->setFrame({20, below + 15, 30, 30});
    // Portraits are keys under the big-portrait host; only a web address loads.
    const std::string portrait = Text::at(content, "portrait");
    const std::string address = robotBigPhotoHost() + portrait;
    if (!portrait.empty() && ZQCIsWebAddress(address))
        userImageView_->setImageWithURL(address);

    const std::string name = Text::at(content, "userName");
    userNameLabel_->setText(name);
    const ui::Size nameSize = ui::TextEngine::current()->sizeOfText(name, ui::Font::systemFont(16));
    // The name starts at 60 and the button at width - 72, so this limit ends the name 10 points
    // before the button. At width 300 it is 158 and the name ends at 218. The inner max keeps a
    // narrow frame from giving a negative width.
    const double nameWidth = std::min(nameSize.width, std::max(width - 142, 0.0));
    const double nameLeft = userImageView_->frame().maxX() + 10;
    // These tops suit the two-line form, with the forums line beneath the name. The icon starts 3
    // points lower than the name, and the branch below moves both by the same amount to keep that
    // offset.
    double nameTop = below + 15;
    double iconTop = below + 18;

    const std::string gender = Text::at(content, "userGender");
    if (gender == "1")
        userGenderIcon_->setImage(ZQCSkinImage::imageForKey("icon_chat_boy"));
    else if (gender == "2")
        userGenderIcon_->setImage(ZQCSkinImage::imageForKey("icon_chat_girl"));

    const std::string forums = Text::at(content, "forumIds");
    if (!forums.empty()) {
        // Needed because an earlier content without forums may have hidden the label.
        userForumsLabel_->setHidden(false);
        // The value is inserted as it stands, with no counting here: "3" gives "共同关注3个吧".
        userForumsLabel_->setText(base::format(kForumsFormat, forums));
        // The line reaches exactly to the button's left edge: at width 300 it starts at 60 and is
        // 168 wide, ending at 228.
        userForumsLabel_->setFrame({nameLeft, below + 31, std::max(width - nameLeft - 72, 0.0), 17});
    } else {
        userForumsLabel_->setHidden(true);
        // Without the forums line the name sits in the middle of the picture.
        nameTop += 7;
        iconTop += 7;
    }
    userNameLabel_->setFrame({nameLeft, nameTop, nameWidth, nameSize.height});
    // Placed from the name label's frame, so that frame has to be set first.
    userGenderIcon_->setFrame({userNameLabel_->frame().maxX() + 2, iconTop, 11, 11});
    addFriendButton_->setFrame({width - 12 - 60, below + 15, 60, 30});
}

// The press is logged even when no block is set; only the request itself depends on the block.
void ZQCRobotRecommandView::addFriend() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("rbt_btn_addFd", 2);
    if (addFriendBlock_)
        addFriendBlock_(Text::at(contentDic_.get(), "userId"), Text::at(contentDic_.get(), "forumName"));
}

// Does nothing until a block is set and, unlike addFriend, logs nothing.
void ZQCRobotRecommandView::goToPersonalPage() {
    if (personalPageBlock_)
        personalPageBlock_(Text::at(contentDic_.get(), "userId"));
}
