/*
 * Shows one tip at a time in a bar: a text label plus an icon badge, a round portrait or two
 * answer buttons. setupTipViewWithType settles the final type and works out the numbers, then lays
 * out the label and after it the picture side, which for a time-out is placed against the finished
 * label. The label is made once and reused, while the badge, portrait and buttons are thrown away
 * and rebuilt for each tip. Button taps go through the bar's own methods to the weakly held
 * delegate.
 */
#include "app/groups/ZQCChatRoomWaitBottomTipView.h"

#include "app/groups/ZQCGroupSafeValues.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/Random.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/Label.h"

#include <cstdio>

namespace {

constexpr ui::Rect kTipIconFrame{16, 11, 40, 40};
constexpr uint64_t kTipAvatarType = 4;

// Falls back to the system font of the same size when Helvetica is not there.
ui::Font tipNameFont() {
    return ui::Font::named("Helvetica", 14).value_or(ui::Font::systemFont(14));
}

// The pattern must hold exactly one %lld, matching the long long passed in. Output beyond 255
// bytes would be cut.
std::string tipFormat(const char* pattern, long long value) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Stacks an optional icon and an optional centred text over a background, each filling the 40 by
// 40 badge; a null argument leaves that layer out.
std::shared_ptr<ui::View> tipBadge(const char* background, const char* icon, const char* text) {
    auto view = ui::ImageView::create(kTipIconFrame);
    view->setImage(ZQCSkinImage::imageForKey(background));
    if (icon) {
        auto inner = ui::ImageView::create({0, 0, kTipIconFrame.size.width, kTipIconFrame.size.height});
        inner->setImage(ZQCSkinImage::imageForKey(icon));
        view->addSubview(inner);
    }
    if (text) {
        auto label = ui::Label::create({0, 0, kTipIconFrame.size.width, kTipIconFrame.size.height});
        label->setFont(ui::Font::systemFont(10));
        label->setTextColor(ZQCResColor::contColorForKey("I"));
        label->setBackgroundColor(ui::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(text);
        view->addSubview(label);
    }
    return view;
}

} // namespace

std::shared_ptr<ZQCChatRoomWaitBottomTipView> ZQCChatRoomWaitBottomTipView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCChatRoomWaitBottomTipView>(new ZQCChatRoomWaitBottomTipView(frame));
    view->buildSubviews();
    return view;
}

void ZQCChatRoomWaitBottomTipView::buildSubviews() {
    setBackgroundColor(ui::Color::clear());
    auto background = ui::ImageView::create(bounds());
    background->setImage(ZQCSkinImage::imageForKey("bg_prompt"));
    addSubview(background);
}

// The key is joined to the photo host from the synced settings; before any settings have arrived
// the host is passed on as missing.
std::optional<std::string>
ZQCChatRoomWaitBottomTipView::getPortrailUrlWithPortrailString(const std::optional<std::string>& key) {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    return ZQCGroupSafeValues::portraitURL(sync ? sync->userBigPhotoHost : std::nullopt, key);
}

// The joined and left texts begin with a space because the user's name is put in front of them by
// setupTipLableWithType. An unknown type gives an empty text.
std::string ZQCChatRoomWaitBottomTipView::tipText(int32_t type, int64_t missing, int64_t waitSeconds) {
    switch (type) {
    case kEntered:
        return tipFormat("成功加入,等待%lld位小伙伴立即开聊！", missing);
    case kJoined:
        return tipFormat(" 加入,再等待%lld位小伙伴就可以开聊!", missing);
    case kTimeout:
        return "等得花儿都谢了...";
    case kReady:
        return "小伙伴们都到齐啦！正在进入房间...";
    case kLeft:
        return " 离开了队伍...";
    case kEstimate: {
        // Up to 60 the wait is shown in seconds; from 61 it is whole minutes rounded down, so 61
        // and 119 both read as 1 minute and 120 as 2.
        const std::string wait =
            waitSeconds < 61 ? tipFormat("%lld秒", waitSeconds) : tipFormat("%lld分钟", waitSeconds / 60);
        return "大约还需要等待" + wait + "~请不要离开此界面";
    }
    case kHint:
        // The draw is made anew on each call, so two calls for the same tip can give different
        // texts.
        return base::randomUniform(2) == 0 ? kHintDate : kHintSilence;
    default:
        return {};
    }
}

void ZQCChatRoomWaitBottomTipView::setupTipViewWithType(int32_t type, const std::shared_ptr<ZQCEnterChatRoomIDL>& room,
                                                        const std::optional<std::string>& userName,
                                                        const std::optional<std::string>& userPortrait) {
    const int64_t wait = room && room->averageWaitTime ? base::longLongValue(*room->averageWaitTime) : 0;
    // An estimate of zero seconds would say nothing, so a missing or zero average wait turns the
    // tip into a hint. This has to happen before the type is stored and used, so that text, icon
    // and shownType() agree.
    if (type == kEstimate && wait < 1)
        type = kHint;
    int64_t missing = 0;
    if (room) {
        const int64_t seated = room->userList ? static_cast<int64_t>(room->userList->count()) : 0;
        // A room for 5 with 2 users listed is missing 3. An absent list counts as nobody seated,
        // and without a room the number stays 0.
        missing = (room->maxUserNum ? base::longLongValue(*room->maxUserNum) : 0) - seated;
    }
    shownType_ = type;
    // The label must be laid out first: the time-out buttons start from its right edge.
    setupTipLableWithType(type, missing, userName, wait);
    setupTipImageViewWithType(type, userPortrait);
}

void ZQCChatRoomWaitBottomTipView::setupTipLableWithType(int32_t type, int64_t missing,
                                                         const std::optional<std::string>& userName,
                                                         int64_t waitSeconds) {
    // Created on the first tip and kept afterwards, so later calls must reset whatever an earlier
    // tip changed.
    if (!tipLable_) {
        tipLable_ = ui::Label::create();
        tipLable_->setUserInteractionEnabled(false);
        tipLable_->setNumberOfLines(0);
        tipLable_->setLineBreakMode(ui::LineBreakMode::CharWrap);
        tipLable_->setBackgroundColor(ui::Color::clear());
        tipLable_->setFont(ui::Font::systemFont(14));
        tipLable_->setTextColor(ZQCResColor::contColorForKey("I"));
        addSubview(tipLable_);
    }
    auto frame = tipLable_->frame();
    // sizeToFit below shrinks the frame to the previous text, so the full width is restored before
    // each measuring: 240 in a 320 wide window.
    frame.size = {static_cast<double>(getZQCWindowWidth()) - 80, this->frame().size.height};
    tipLable_->setFrame(frame);
    const std::string text = tipText(type, missing, waitSeconds);
    // These two tips name a person, so the name gets its own colour and the rest the usual one. A
    // missing name leaves just the text.
    if (type == kJoined || type == kLeft) {
        ui::TextAttributes name;
        name.font = tipNameFont();
        name.foregroundColor = ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Other);
        ui::TextAttributes rest;
        rest.font = tipNameFont();
        rest.foregroundColor = ZQCResColor::contColorForKey("I");
        ui::AttributedString attributed(userName.value_or(""), name);
        attributed.append(text, rest);
        tipLable_->setAttributedText(attributed);
    } else {
        // The attributed text of an earlier tip is cleared first, so its name colour and font do
        // not carry over to the plain text.
        tipLable_->setAttributedText(std::nullopt);
        tipLable_->setFont(ui::Font::systemFont(14));
        tipLable_->setText(text);
    }
    tipLable_->sizeToFit();
    frame = tipLable_->frame();
    // A time-out has no icon, so its text starts at the bar's margin of 16. The others start at
    // 68, which is the icon's 16 + 40 and a gap of 12. An unknown type keeps the x it had.
    if (type == kTimeout)
        frame.origin.x = 16;
    else if (type >= kEntered && type <= kHint)
        frame.origin.x = 68;
    // Centred with the height sizeToFit found, so one line and several lines both sit in the
    // middle.
    frame.origin.y = (this->frame().size.height - frame.size.height) / 2;
    tipLable_->setFrame(frame);
}

// Makes one of the two time-out answers and adds it to the bar; `wait` picks both the title colour
// and what a tap does.
std::shared_ptr<ui::Button> ZQCChatRoomWaitBottomTipView::answerButton(const char* title, double left, bool wait) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {left, 16, 80, 30});
    button->setTitle(title);
    button->setTitleColor(wait ? ZQCResColor::linkTipColorForKey("C") : ZQCResColor::contColorForKey("B"));
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    const ui::EdgeInsets caps{0, 6, 0, 6};
    button->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_sign_n"), caps));
    button->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_sign_s"), caps),
        ui::ControlState::Highlighted);
    // The bar owns the button and the button owns the handler, so a strong pointer here would keep
    // the bar alive in a circle.
    std::weak_ptr<ZQCChatRoomWaitBottomTipView> weak = base::weakFrom(*this);
    button->addTarget(
        weak,
        [weak, wait](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                wait ? self->continueWaitInChatRoom() : self->immediatelyExitChatRoom();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void ZQCChatRoomWaitBottomTipView::setupTipImageViewWithType(int32_t type,
                                                             const std::optional<std::string>& userPortrait) {
    // Generic because the tip view and the buttons have different pointer types. It also resets
    // the pointer, so the getters return null for parts the current tip does not have.
    const auto drop = [](auto& view) {
        if (view)
            view->removeFromSuperview();
        view.reset();
    };
    // Everything from the last tip goes before the switch, so an unknown type leaves the bar with
    // no picture and no buttons.
    drop(tipWaitButton_);
    drop(tipChangeButton_);
    drop(tipView_);
    switch (type) {
    case kEntered:
        tipView_ = tipBadge("icon_prompt_bg", "icon_prompt_join", nullptr);
        break;
    case kJoined:
    case kLeft: {
        auto portrait = ZQCImageView::create(kTipIconFrame, kTipAvatarType);
        // Half the side of 40 as corner radius, clipped to the layer, makes the square portrait a
        // circle.
        portrait->layer().setCornerRadius(kTipIconFrame.size.width / 2);
        portrait->layer().setMasksToBounds(true);
        portrait->setImageWithURL(getPortrailUrlWithPortrailString(userPortrait));
        tipView_ = portrait;
        break;
    }
    case kTimeout: {
        // A label from x 16 to 156 puts the first button at 168; it is 80 wide and ends at 248, so
        // the second starts at 258.
        const double left = tipLable_ ? tipLable_->frame().maxX() + 12 : 16;
        tipWaitButton_ = answerButton("继续等待", left, true);
        tipChangeButton_ = answerButton("立即退出", tipWaitButton_->frame().maxX() + 10, false);
        // answerButton has already added both buttons and tipView_ is null, so the shared
        // addSubview below must not be reached.
        return;
    }
    case kReady:
        tipView_ = tipBadge("icon_prompt_bg_ready", nullptr, "Ready");
        break;
    case kEstimate:
        tipView_ = tipBadge("icon_prompt_bg", nullptr, "等待中");
        break;
    case kHint:
        tipView_ = tipBadge("icon_prompt_bg", "icon_prompt_date", nullptr);
        break;
    default:
        return;
    }
    addSubview(tipView_);
}

// Does nothing once the delegate is gone; immediatelyExitChatRoom behaves the same way.
void ZQCChatRoomWaitBottomTipView::continueWaitInChatRoom() {
    if (auto delegate = tipViewDelegate_.lock())
        delegate->continueWaitInChatRoom();
}

void ZQCChatRoomWaitBottomTipView::immediatelyExitChatRoom() {
    if (auto delegate = tipViewDelegate_.lock())
        delegate->immediatelyExitChatRoom();
}
