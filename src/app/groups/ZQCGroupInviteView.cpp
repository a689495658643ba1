/*
 * Shows a group invitation as a card and decides what its button does by asking the local store
 * whether the user belongs to the group. create() builds the subviews, subscribes to the
 * notifications and starts the first lookup, in that order, because the answer writes to the
 * button that build() makes. Each question goes out through isMemberOfGroupInvitedTo() with a sub
 * key, comes back through handleIMDBResult(), and ends in answerMembership(), which picks the
 * action by that key. A press, a sent application and a membership change therefore share one
 * path. The card keeps no membership flag of its own, so each event asks afresh.
 */
#include "app/groups/ZQCGroupInviteView.h"

#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupInviteItem.h"

#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"

namespace {

// Sent along with the lookup and compared when the result returns; a result with another tag is
// ignored.
constexpr const char* kInviteLookupMethod = "kGetGroupInGroupList";
constexpr const char* kInviteSubKey = "kIMServiceOperationSubKey";
constexpr uint64_t kGroupPictureType = 8;
constexpr int kFromInviteCard = 8;
constexpr int32_t kGroupChat = 1;
constexpr int32_t kEnterFromCard = 3;
// The mask image is cut with the same caps as the button backgrounds, so its edges stretch just as
// theirs do. Unstretched they take 15 + 15 = 30 points of height and 7 + 8 = 15 of width.
constexpr ui::EdgeInsets kButtonCaps{15, 7, 15, 8};

std::shared_ptr<const ui::Image> inviteButtonImage(const char* key) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), kButtonCaps);
}

// The navigation controller of the application's tab bar controller.
std::shared_ptr<ui::NavigationController> inviteNavigation() {
    auto window = ui::Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    // A root that is no tab bar controller is tried as it is. The result is null when there is no
    // key window or the controller found is not a navigation controller.
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(root))
        root = tabs->selectedViewController();
    return std::dynamic_pointer_cast<ui::NavigationController>(root);
}

} // namespace

std::shared_ptr<ZQCGroupInviteView> ZQCGroupInviteView::create(const ui::Rect& frame,
                                                               std::shared_ptr<ZQCGroupInviteItem> item) {
    // The next calls take weak references through sharedView(), which needs an owner already in
    // place, so they cannot move into the constructor.
    std::shared_ptr<ZQCGroupInviteView> card(new ZQCGroupInviteView(frame, std::move(item)));
    card->build();
    card->startObserving();
    card->isMemberOfGroupInvitedTo(kSetTitleAndState);
    return card;
}

// A null item becomes an empty one, so the other methods use item_ without a check. An empty item
// has no group id and is answered as a non-member.
ZQCGroupInviteView::ZQCGroupInviteView(const ui::Rect& frame, std::shared_ptr<ZQCGroupInviteItem> item)
    : ui::View(frame), item_(item ? std::move(item) : std::make_shared<ZQCGroupInviteItem>()) {
}

// Its observers end with it.
ZQCGroupInviteView::~ZQCGroupInviteView() = default;

void ZQCGroupInviteView::build() {
    setTag(kBubbleTag);
    setBackgroundColor(ui::Color::clear());
    const double width = bounds().width();
    const double height = bounds().height();

    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFont(15));
    titleLabel_->setTextColor(ui::Color::black());
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->layer().setShadowColor(ui::Color::opaqueWhite());
    titleLabel_->layer().setShadowOpacity(0.85);
    titleLabel_->layer().setShadowOffset({0, 1});
    titleLabel_->setText(item_->title.value_or(""));
    const auto titleSize = titleLabel_->sizeThatFits({width, 15});
    // The title is one line of at most 15 points, and everything below is placed from its bottom
    // edge. With a full 15, the picture starts at y 20 and the introduction at y 19.
    titleLabel_->setFrame({0, 0, std::min(width, titleSize.width), std::min(15.0, titleSize.height)});
    addSubview(titleLabel_);
    const double titleBottom = titleLabel_->frame().maxY();

    pictureView_ = ZQCImageView::create({0, titleBottom + 5, 48, 48}, kGroupPictureType);
    pictureView_->setImageWithURL(item_->portrait);
    addSubview(pictureView_);

    introductionLabel_ = ui::Label::create();
    introductionLabel_->setFont(ui::Font::systemFont(13));
    introductionLabel_->setNumberOfLines(0);
    introductionLabel_->setTextColor(ui::Color::rgb255(90, 90, 90));
    introductionLabel_->setBackgroundColor(ui::Color::clear());
    introductionLabel_->setText(item_->introduction.value_or(""));
    const double introX = pictureView_->frame().maxX() + 8;
    // What is left between the title and the accept button: 32 is the button's height and 7 the
    // margin under it. For a height of 120 and a title bottom of 15, the room is 120 - 32 - 19 - 7
    // = 62, so the text ends at 81, where the button begins.
    const ui::Size room{width - introX, height - 32 - (titleBottom + 4) - 7};
    const auto introSize = introductionLabel_->sizeThatFits(room);
    introductionLabel_->setFrame(
        {introX, titleBottom + 4, std::min(room.width, introSize.width), std::min(room.height, introSize.height)});
    addSubview(introductionLabel_);

    // The card owns the buttons and the buttons own their handlers, so a strong reference here
    // would keep the card alive forever.
    auto weak = std::weak_ptr<ZQCGroupInviteView>(std::static_pointer_cast<ZQCGroupInviteView>(sharedView()));
    // Covers the whole card, so a tap on the title, picture or introduction opens the group page.
    // It must be added before the accept button, which then lies above it and receives its own
    // touches.
    openButton_ = ui::Button::create(ui::ButtonType::Custom, bounds());
    openButton_->setBackgroundColor(ui::Color::clear());
    openButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto card = weak.lock())
                card->openGroupPage();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(openButton_);

    acceptButton_ = ui::Button::create(ui::ButtonType::Custom, {0, height - 39, width, 32});
    acceptButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    acceptButton_->setTitleColor(ui::Color::opaqueWhite());
    acceptButton_->setBackgroundImage(inviteButtonImage("btn_bubble_chat_n"));
    acceptButton_->setBackgroundImage(inviteButtonImage("btn_bubble_chat_s"), ui::ControlState::Highlighted);
    acceptButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto card = weak.lock())
                card->isMemberOfGroupInvitedTo(kOnPressed);
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(acceptButton_);
}

void ZQCGroupInviteView::startObserving() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = std::weak_ptr<ZQCGroupInviteView>(std::static_pointer_cast<ZQCGroupInviteView>(sharedView()));
    // The posted object has to be a string with the group's id. Notes about other groups, notes
    // without a string and cards whose item has no id are passed over.
    const auto forThisGroup = [weak](const base::Notification& note, const char* subKey) {
        auto card = weak.lock();
        auto id = note.objectAs<std::string>();
        if (card && id && card->item_->groupId && *id == *card->item_->groupId)
            card->isMemberOfGroupInvitedTo(subKey);
    };
    // A sent application can only add the dimming, while a membership change may alter both the
    // title and the dimming, hence the two sub keys.
    center.addObserver(weak, ZQCGroupApplyViewController::kApplySuccessNotification, nullptr,
                       [forThisGroup](const base::Notification& note) { forThisGroup(note, kShowMask); });
    center.addObserver(weak, kMemberShipChangedNotification, nullptr,
                       [forThisGroup](const base::Notification& note) { forThisGroup(note, kSetTitleAndState); });
}

void ZQCGroupInviteView::isMemberOfGroupInvitedTo(const std::string& subKey) {
    const auto& groupId = item_->groupId;
    // Without a group id there is nothing to look up, so the answer "not a member" is given at
    // once, before this call returns. An empty sub key matches no branch in answerMembership() and
    // has no effect.
    if (!groupId || groupId->empty() || subKey.empty()) {
        answerMembership(subKey, false);
        return;
    }
    // The sub key travels in the dictionary and not in a field, so lookups that overlap, such as
    // the first one and a press, each keep their own purpose.
    ZQCIMService::sharedInstance()->getGroupInGroupList(
        base::Dictionary::create({{"gid", *groupId}}),
        std::weak_ptr<ZQCIMServiceDelegate>(std::static_pointer_cast<ZQCGroupInviteView>(sharedView())),
        base::Dictionary::create({{"method", kInviteLookupMethod}, {kInviteSubKey, subKey}}));
}

void ZQCGroupInviteView::handleIMDBResult(const base::Value& result,
                                          const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo || userInfo->lookup("method").stringOr("") != kInviteLookupMethod)
        return;
    const auto* row = result.dictionaryView();
    // A stored row alone does not prove membership: ZQCGroupLeaveRecord saves a row for a group
    // that was just left and marks the group inactive. Both the row and the active mark are
    // needed.
    const bool member =
        row && row->contains("gid") && item_->groupId && ZQCIMSettings::sharedInstance()->isActive(*item_->groupId);
    answerMembership(userInfo->lookup(kInviteSubKey).stringOr(""), member);
}

// Acts on the answer for one sub key; an unknown key does nothing. The waiting state is read here,
// when the answer arrives, and not when the question was asked.
void ZQCGroupInviteView::answerMembership(const std::string& subKey, bool member) {
    const std::string groupId = item_->groupId.value_or("");
    const bool waiting = !ZQCIMSettings::sharedInstance()->canApply(groupId);
    if (subKey == kSetTitleAndState) {
        acceptButton_->setTitle(std::string(member ? "进入聊天" : "我要加入"));
        // Membership wins over waiting: a member's button is never dimmed here, even if an
        // application is still pending. For a non-member this also takes off a mask that is no
        // longer due.
        setMask(!member && waiting);
    } else if (subKey == kShowMask) {
        // Adds the mask without looking at the waiting state, and leaves it as it is for a member.
        if (!member)
            setMask(true);
    } else if (subKey == kOnPressed) {
        // The member test comes first, so someone accepted while an application is still waiting
        // gets the chat and not the hint.
        if (member)
            openGroupChat();
        else if (waiting)
            ZQCProgressHUD::showAttentionWithStatus("你已经申请过本群了");
        else
            openApply();
    }
}

// Can be repeated with the same value: a second "on" keeps the present mask and a second "off"
// finds nothing to remove. maskView_ is null exactly while the dimming is off.
void ZQCGroupInviteView::setMask(bool on) {
    if (!on) {
        if (maskView_)
            maskView_->removeFromSuperview();
        maskView_.reset();
        return;
    }
    if (maskView_)
        return;
    maskView_ = ui::ImageView::create(acceptButton_->bounds());
    maskView_->setImage(inviteButtonImage("btn_bubble_chat_a"));
    maskView_->setAlpha(0.5);
    // Touches must pass through to the button, because a press while dimmed still has to show the
    // hint that an application was already made.
    maskView_->setUserInteractionEnabled(false);
    acceptButton_->addSubview(maskView_);
}

void ZQCGroupInviteView::onApplySent() {
    // The success notification asks for the same thing; whichever comes second finds the mask in
    // place and changes nothing.
    isMemberOfGroupInvitedTo(kShowMask);
}

void ZQCGroupInviteView::openGroupPage() {
    ZQCGroupDetailViewController::pushNavigationController(inviteNavigation(), 3, item_->groupId, item_->groupName,
                                                           kFromInviteCard);
}

void ZQCGroupInviteView::openGroupChat() {
    // The chat screens stand above this area: the bus opens the chat.
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCIMChatMessageDataConfig::kOpenCommand, base::Value(ZQCIMChatMessageDataConfig::buildWithNavigationController(
                                                      inviteNavigation(), kGroupChat, item_->groupId, item_->groupName,
                                                      std::nullopt, base::Value(), kEnterFromCard, 0))));
}

// The card passes itself as a weak delegate, so the application screen can report back through
// onApplySent() without keeping the card alive.
void ZQCGroupInviteView::openApply() {
    ZQCGroupApplyViewController::pushNavigationController(
        inviteNavigation(), item_->groupId, item_->applyInfo, 1, item_->fromUId,
        std::weak_ptr<ZQCGroupApplyViewControllerDelegate>(std::static_pointer_cast<ZQCGroupInviteView>(sharedView())));
}
