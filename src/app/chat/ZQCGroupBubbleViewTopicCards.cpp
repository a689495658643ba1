// The full-width cards of a chat (room topic, group activity) and the cards
// inside a bubble (forum share, group invitation).

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/chat/ZQCIMChatNotifications.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/sharescreens/ZQCForumShareView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/MXPExtensionColor.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

// The insets mark the edges that keep their size while the middle stretches, so one skin image can
// back cards of different widths and heights.
std::shared_ptr<const ui::Image> cardStretched(const char* key, const ui::EdgeInsets& insets) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), insets);
}

std::shared_ptr<ui::Label> cardTextLabel(const ui::Font& font, const ui::Color& color) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// The hex value of the key is parsed first; contColorForKey supplies the colour only when that
// string yields none, so a colour always comes back.
ui::Color cardHexColor(std::string_view key) {
    return MXPExtension::colourWithHexString(ZQCResColor::contColorHexForKey(key))
        .value_or(ZQCResColor::contColorForKey(key));
}

// A tag pill ("聊天话题", "群活动") with its text.
std::shared_ptr<ui::ImageView> cardTag(const ui::Rect& frame, const char* text, double fontSize) {
    auto tag = ui::ImageView::create(cardStretched("bg_prompt_topic", {0, 6, 0, 6}));
    tag->setFrame(frame);
    auto label = cardTextLabel(ui::Font::systemFont(fontSize), ui::Color::white(1));
    // The label lies inside the tag, so its frame starts at 0,0 and takes only the size from the
    // outer frame.
    label->setFrame({0, 0, frame.width(), frame.height()});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    tag->addSubview(label);
    return tag;
}

// "yyyy-MM-dd EEE a hh:mm" in Chinese: "2024-05-01 周三 下午 03:30".
std::string activityTimeText(const std::optional<std::string>& seconds) {
    // A missing or empty time gives empty text, which leaves the time line blank instead of
    // showing a made-up date.
    if (!seconds || seconds->empty())
        return {};
    // Built on the first call and kept for later ones. The fixed Chinese locale keeps the weekday
    // and the half of the day in Chinese whatever language the device uses.
    static const auto formatter =
        base::DateFormatter::cached("yyyy-MM-dd EEE a hh:mm", base::Locale("zh_CN"), base::TimeZone::defaultZone());
    return formatter->string(base::Date::fromUnixSeconds(base::doubleValue(*seconds)));
}

} // namespace

// Builds the views only; layoutRoomChatTopic later fills in the texts and sets the real heights,
// so the frames here are provisional. roomChatTopicBg_ is shared with the activity card:
// setupGroupActivities puts its own background into the same field.
void ZQCGroupBubbleView::setupRoomChatTopic() {
    removeCommonViews();
    roomChatTopicBg_ = ui::ImageView::create(cardStretched("bg_chat_prompt", {12, 12, 12, 12}));
    roomChatTopicBg_->setFrame({0, 12, 280, 12});
    addSubview(roomChatTopicBg_);
    roomChatTopicIcon_ = cardTag({0, 0, 50, 16}, "聊天话题", 11);
    roomChatTopicBg_->addSubview(roomChatTopicIcon_);
    roomChatTopicTitle_ = cardTextLabel(ui::Font::systemFont(14), cardHexColor("B"));
    // Zero lifts the limit on lines. Font and wrap mode must match those that layoutRoomChatTopic
    // passes to textSize, or the measured height won't fit the text drawn.
    roomChatTopicTitle_->setNumberOfLines(0);
    roomChatTopicTitle_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    roomChatTopicBg_->addSubview(roomChatTopicTitle_);
    roomChatTopicContent_ = cardTextLabel(ui::Font::systemFont(12), ZQCResColor::contColorForKey("C"));
    roomChatTopicContent_->setNumberOfLines(0);
    roomChatTopicContent_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    roomChatTopicBg_->addSubview(roomChatTopicContent_);
}

void ZQCGroupBubbleView::layoutRoomChatTopic(const ZQCIMMsgItem& item) {
    // The background stands for the whole card, since setupRoomChatTopic makes it together with
    // the other views used below.
    if (!roomChatTopicBg_)
        return;
    roomChatTopicIcon_->setFrame({6, 8, 50, 16});
    // The spaces leave the first line's start to the tag.
    const std::string title = std::string(14, ' ') + item.chatTopicTitle.value_or("");
    // The title is measured with its leading spaces, because they take up room on the first line
    // and can push the text onto another one. The width 268 is the card's 280 less 6 on each side.
    const double titleHeight = textSize(title, ui::Font::systemFont(14), 268, ui::LineBreakMode::CharWrap).height;
    roomChatTopicTitle_->setText(title);
    roomChatTopicTitle_->setFrame({6, 8, 268, titleHeight});
    const std::string content = item.chatTopicContent.value_or("");
    const double contentHeight = textSize(content, ui::Font::systemFont(12), 268, ui::LineBreakMode::CharWrap).height;
    roomChatTopicContent_->setText(content);
    roomChatTopicContent_->setFrame({6, roomChatTopicTitle_->frame().maxY() + 4, 268, contentHeight});
    // The 18 is made up of 8 above the title, 4 between the texts and 6 below. With a title of 17
    // and a content of 30, the content runs from 29 to 59 and the card is 65 high. The x value
    // centres the card: a layout width of 320 puts it at 20.
    roomChatTopicBg_->setFrame({(layoutWidth() - 280) / 2, 0, 280, titleHeight + contentHeight + 18});
    bringSubviewToFront(roomChatTopicIcon_);
}

// Lays out the fixed parts once; layoutGroupActivities fills in the texts and picks the height.
// The rows hang on each other's frames: the tag ends at 26, the time icon runs from 32 to 47 and
// the place icon from 53 to 68, so moving the tag moves both rows below it.
void ZQCGroupBubbleView::setupGroupActivities() {
    removeCommonViews();
    const double width = layoutWidth();
    roomChatTopicBg_ = ui::ImageView::create(cardStretched("bg_chat_prompt", {12, 12, 12, 12}));
    roomChatTopicBg_->setFrame({10, 0, width - 20, 78});
    roomChatTopicBg_->setUserInteractionEnabled(true);
    addSubview(roomChatTopicBg_);

    createrImageView_ = ZQCImageView::create({12, 8, 40, 40}, 4);
    roomChatTopicBg_->addSubview(createrImageView_);
    auto tag = cardTag({64, 8, 42, 18}, "群活动", 12);
    roomChatTopicBg_->addSubview(tag);
    auto timeIcon = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_activity_time_n"));
    timeIcon->setFrame({64, tag->frame().maxY() + 6, 15, 15});
    roomChatTopicBg_->addSubview(timeIcon);
    locationImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_activity_lbs_n"));
    locationImageView_->setFrame({64, timeIcon->frame().maxY() + 6, 15, 15});
    roomChatTopicBg_->addSubview(locationImageView_);

    activitiesTitleLable_ = cardTextLabel(ui::Font::boldSystemFont(16), cardHexColor("B"));
    // The title gets what is left beside the tag, with 8 free on either side. For a layout width
    // of 320 the card is 300 wide and the tag ends at 106, so the title starts at 114, is 178 wide
    // and ends 8 before the card's edge.
    activitiesTitleLable_->setFrame({tag->frame().maxX() + 8, 8, width - 20 - tag->frame().maxX() - 16, 19});
    roomChatTopicBg_->addSubview(activitiesTitleLable_);
    activitiesTimeLable_ = cardTextLabel(ui::Font::systemFont(12), cardHexColor("C"));
    activitiesTimeLable_->setFrame({timeIcon->frame().maxX() + 6, timeIcon->frame().y() + 2, 200, 12});
    roomChatTopicBg_->addSubview(activitiesTimeLable_);
    activitiesLocalLable_ = cardTextLabel(ui::Font::systemFont(12), cardHexColor("C"));
    activitiesLocalLable_->setFrame(
        {locationImageView_->frame().maxX() + 6, locationImageView_->frame().y() + 2, 200, 12});
    roomChatTopicBg_->addSubview(activitiesLocalLable_);

    // The button belongs to this bubble and keeps the closure, so a strong pointer in it would
    // form a cycle and the bubble would never be freed.
    const std::weak_ptr<ZQCGroupBubbleView> weak = self();
    invititiesButton_ = ui::Button::create(ui::ButtonType::Custom);
    // The button is a sibling laid over the card, not a child of it, and takes the taps for the
    // whole area. Its frame therefore has to be set again whenever the card's frame changes.
    invititiesButton_->setFrame(roomChatTopicBg_->frame());
    invititiesButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto bubble = weak.lock())
                bubble->clickIntivities();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(invititiesButton_);
}

// Writes every text on each call, with empty strings when the item has no activity, so a reused
// bubble doesn't keep the texts of an earlier message.
void ZQCGroupBubbleView::layoutGroupActivities(const ZQCIMMsgItem& item) {
    if (!roomChatTopicBg_)
        return;
    contentMD5_.clear();
    const auto& activity = item.createGroupActivitiesItem;
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    const std::string portrait = activity ? activity->createrPortrait.value_or("") : std::string();
    // The address is the photo host from the sync data followed by the creator's portrait; either
    // part counts as empty when it is missing.
    createrImageView_->setImageWithURL((sync ? sync->userBigPhotoHost.value_or("") : std::string()) + portrait);
    activitiesTitleLable_->setText(activity ? activity->gActivityTitle.value_or("") : std::string());
    const std::string area = activity ? activity->gActivityArea.value_or("") : std::string();
    activitiesLocalLable_->setText(area);
    activitiesTimeLable_->setText(activityTimeText(activity ? activity->gActivityTime : std::nullopt));
    // Without an area the place row disappears, and the card shrinks to match further down.
    locationImageView_->setHidden(area.empty());
    activitiesLocalLable_->setHidden(area.empty());
    const ui::Rect frame = roomChatTopicBg_->frame();
    // The time row ends at 47, so 60 leaves 13 below it; with the place row ending at 68, 78
    // leaves 10.
    roomChatTopicBg_->setFrame({frame.x(), frame.y(), frame.width(), area.empty() ? 60.0 : 78.0});
    // Keeps the button on the card. Left at 78 over a card of 60, it would still take taps in the
    // 18 points below.
    invititiesButton_->setFrame(roomChatTopicBg_->frame());
}

void ZQCGroupBubbleView::clickIntivities() {
    // The item is read at the moment of the tap, so the bubble opens the activity it holds now.
    // The conditional makes a temporary pointer, which the reference keeps alive to the end of the
    // method.
    const auto& activity = contentItem_ ? contentItem_->createGroupActivitiesItem : nullptr;
    if (activity && activity->activityId)
        ZQCIMChatOpeners::openActivity(*activity->activityId, 2);
}

void ZQCGroupBubbleView::setupForumShare(const ZQCIMMsgItem* item) {
    const ui::Size size = bubbleSizeForShare(item);
    // layoutForumShare comes through here on every binding. Without this test each pass would put
    // another share view, with its own tap recognizer, on the bubble.
    if (!forumShareView_) {
        forumShareView_ = ZQCForumShareView::create({0, 0, size.width, size.height});
        bubbleImageView_->addSubview(forumShareView_);
        bubbleImageView_->setUserInteractionEnabled(true);
        const std::weak_ptr<ZQCGroupBubbleView> weak = self();
        forumShareView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
            if (auto bubble = weak.lock())
                bubble->handleShareViewTap();
        }));
    }
    // Only the left edge and the height follow the item on later passes: style 1 starts at 0, any
    // other style or a null item at 8. The y value and the width stay as they are.
    const ui::Rect frame = forumShareView_->frame();
    forumShareView_->setFrame({item && item->style == 1 ? 0.0 : 8.0, frame.y(), frame.width(), size.height});
}

void ZQCGroupBubbleView::layoutForumShare(const ZQCIMMsgItem& item) {
    contentMD5_.clear();
    // Has to run before setContent, since it creates forumShareView_ when there is none yet.
    setupForumShare(&item);
    bringSubviewToFront(bubbleImageView_);
    if (auto share = getShareContent(&item))
        forumShareView_->setContent(share);
}

// Doesn't open the share itself: the content goes out as the object of a notification, and its
// observers decide what happens. A tap before any content is set does nothing.
void ZQCGroupBubbleView::handleShareViewTap() {
    if (forumShareView_ && forumShareView_->shareContent())
        base::NotificationCenter::defaultCenter().post(ZQCIMChatNotifications::kForumSharePress,
                                                       forumShareView_->shareContent());
}

void ZQCGroupBubbleView::layoutGroupInvite(const ZQCIMMsgItem& item, const ui::Rect& bubble) {
    contentMD5_.clear();
    const auto invite = ZQCIMChatMsgUtility::convertContent2Dic(item.content);
    if (!invite)
        return;
    // A reused bubble may still hold the card of an earlier invitation. viewWithTag hands back one
    // view at a time, so the loop removes them until none is found.
    while (auto previous = viewWithTag(kInviteCardTag))
        previous->removeFromSuperview();
    // The card sits 8 below the bubble's top and ends 3 above its bottom: a bubble 100 high gives
    // a card of 89.
    const ui::Rect frame{bubble.x() + kBubbleCapInsets.left + 1, bubble.y() + 8, bubble.width() - 26,
                         bubble.height() - 11};
    // Only an invitation its sender wrote about a real group becomes a card:
    // anything else shows as the text it carries.
    const std::string from = invite->lookup("fromUid").stringOr(std::to_string(invite->lookup("fromUid").int64Value()));
    const std::string group =
        invite->lookup("groupId").stringOr(std::to_string(invite->lookup("groupId").int64Value()));
    // The uid in the content must equal the item's own userId, and the group must consist of
    // digits with at least one that isn't zero: "1024" passes, while "", "12a" and "000" don't.
    const bool genuine = item.userId && from == *item.userId && !group.empty() &&
                         std::all_of(group.begin(), group.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                         group.find_first_not_of('0') != std::string::npos;
    std::shared_ptr<ui::View> card;
    if (genuine && ZQCIMChatOpeners::inviteCardFactory())
        card = ZQCIMChatOpeners::inviteCardFactory()(frame, invite);
    // Reached for an invitation that failed the test, when no factory is set, and when the factory
    // returned nothing, so some view is always added.
    if (!card) {
        auto text = cardTextLabel(ui::Font::systemFont(14), ZQCResColor::contColorForKey("B"));
        text->setFrame(frame);
        text->setNumberOfLines(0);
        const std::string title = invite->lookup("title").stringOr();
        text->setText(title.empty() ? std::string("群邀请") : title);
        card = text;
    }
    // Both kinds of card carry the tag, because the loop above finds them by it on the next
    // layout.
    card->setTag(kInviteCardTag);
    addSubview(card);
    bringSubviewToFront(card);
}
