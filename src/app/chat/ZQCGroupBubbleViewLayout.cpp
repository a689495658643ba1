// Binding a bubble: the avatar, the name line, the bubble frame and the
// sending-state marks every kind shares, then text, picture, voice and tip.

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCZShowIcon.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCUserProfileItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQChatNetImageView.h"
#include "app/models/ZQCPersonalInfoManager.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/Digest.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// The end cap of the stretched bubble picture.
constexpr double kBubbleLeftCapWidth = ZQCGroupBubbleView::kBubbleCapInsets.left;

// Type 4 is in this set but not in the one below: its name line is hidden, yet its bubble is still
// placed 18 below the name label's frame.
bool bubbleHasNoNameLine(int32_t msgUserType) {
    return msgUserType == 1 || msgUserType == 3 || msgUserType == 4;
}

bool bubbleStartsLevelWithAvatar(int32_t msgUserType) {
    return msgUserType == 1 || msgUserType == 3;
}

// Gives an empty host while there is no sync data, so the address built from it is then the bare
// portrait text.
std::string bubbleSmallPhotoHost() {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    return sync ? sync->userSmallPhotoHost.value_or("") : std::string();
}

} // namespace

// Tells layoutText and layoutVoice whether the rich-text view already shows this message. The
// record id keeps two messages with the same text apart, and a missing content or id counts as
// empty. The underscore is there in each key, so a cleared contentMD5_ can't match one.
std::string ZQCGroupBubbleView::contentKey(const ZQCIMMsgItem& item) {
    return base::md5Hex(item.content.value_or("")) + "_" + item.recordId.value_or("");
}

// Chooses the size by media type; a type not listed gets a zero size. The row heights are worked
// out separately by the cellHeight methods, so a change to a size here may need one there too.
ui::Size ZQCGroupBubbleView::bubbleSize(const ZQCIMMsgItem& item) const {
    switch (item.mediaType) {
    case ZQCIMMsgItem::kMediaText: {
        // The bubble is the text height plus 24, less these 5. A text 20 high gives 39: layoutText
        // starts it 10 below the top edge, which leaves 9 under it.
        auto size = bubbleSizeForText(&item);
        size.height -= 5;
        return size;
    }
    case ZQCIMMsgItem::kMediaPicture:
        return bubbleSizeForImage(&item);
    case ZQCIMMsgItem::kMediaVoice:
        return bubbleSizeForVoice(&item);
    case ZQCIMMsgItem::kMediaSystem:
        // An unset button type doesn't equal "1" and takes the plain message size. setContent
        // passes tips to layoutTip before it asks for a size, so it never reaches this case.
        return item.msgAddFriendButtonType == "1" ? bubbleSizeForGroupNotFriendMessage(item.content)
                                                  : bubbleSizeforMessage(item.content);
    case ZQCIMMsgItem::kMediaBigEmoticon:
        return bubbleSizeForBigEmoji(&item);
    case ZQCIMMsgItem::kMediaGroupInvitation:
        return bubbleSizeForGroupInvite();
    case ZQCIMMsgItem::kMediaRobotCard:
        return bubbleSizeForRobot(&item);
    case ZQCIMMsgItem::kMediaShare:
        return bubbleSizeForShare(&item);
    default:
        return {};
    }
}

// Binds one message to a view that may have shown another, so state left by the earlier kind is
// reset on the way. Tips, the official forum card and the full-width cards leave early; the rest
// share the avatar, name line, frame and status marks before their own layout runs. A null item
// changes nothing.
void ZQCGroupBubbleView::setContent(const std::shared_ptr<ZQCIMMsgItem>& item) {
    if (!item)
        return;
    const int32_t kind = item->mediaType;
    // These three kinds draw through richTextView_. For others the view is dropped and the key
    // cleared, or the earlier message's text would stay on screen beneath the new content.
    if (kind != ZQCIMMsgItem::kMediaText && kind != ZQCIMMsgItem::kMediaPicture && kind != ZQCIMMsgItem::kMediaVoice) {
        contentMD5_.clear();
        if (richTextView_) {
            richTextView_->setIDelegate({});
            richTextView_->removeFromSuperview();
            richTextView_.reset();
        }
    }
    if (kind == ZQCIMMsgItem::kMediaSystem) {
        layoutTip(*item);
        return;
    }
    if (kind == ZQCIMMsgItem::kMediaOfficialForumCard) {
        layoutOfficialForumMsg(item);
        return;
    }
    if (!hasCommonViews_) {
        // The full-width cards keep none of the common views.
        layoutCard(*item, {});
        return;
    }
    bubbleImageView_->setImage(bubbleImageForStyle(item->style, kind));
    const ui::Size size = bubbleSize(*item);
    const double width = layoutWidth();
    // The avatar has to come first: the name line is placed from the avatar's frame, and the
    // bubble's top below is read from one of the two.
    layoutAvatar(*item, width);
    layoutNameLine(*item);

    const bool outgoing = item->style == 1;
    // The 58 is the avatar's 10 margin, its 40 side and a gap of 8. With a width of 375 and a
    // bubble 120 wide, an outgoing bubble starts at 197 and ends at 317, 8 before the avatar at
    // 325.
    const double x = outgoing ? width - size.width - 58 : 58;
    // Outgoing bubbles and the level types start at the avatar's top; the others leave 18 for the
    // name line.
    const double y = outgoing || bubbleStartsLevelWithAvatar(item->msgUserType) ? photoView_->frame().y()
                                                                                : userName_->frame().y() + 18;
    const ui::Rect bubble{x, y, size.width, size.height};
    bubbleImageView_->setFrame(bubble);

    // The spinner is 19 wide, so on the outgoing side it ends 6 before the bubble, and on the
    // incoming side it starts 10 after it.
    const double sx = outgoing ? x - 25 : x + size.width + 10;
    const double cy = bubble.midY() - 9;
    // The button shares the spinner's centre and reaches 11 past it on each side (19 + 22 = 41),
    // which gives a larger area to tap.
    reSendButton_->setFrame({sx - 11, cy - 11, 41, 41});
    indicatorView_->setFrame({sx, cy, 19, 19});
    msgStatusLabel_->setFrame({sx - 11, bubble.y() + 2, 27, 14});
    msgStatusLabel_->setHidden(true);
    // layoutPicture hides the bubble frame, so it has to be shown again here before a reused view
    // draws another kind.
    bubbleImageView_->setHidden(false);
    if (coverView_)
        coverView_->setHidden(false);

    switch (kind) {
    case ZQCIMMsgItem::kMediaText:
        layoutText(*item, bubble);
        break;
    case ZQCIMMsgItem::kMediaPicture:
        layoutPicture(*item, bubble);
        break;
    case ZQCIMMsgItem::kMediaVoice:
        layoutVoice(*item, bubble, width);
        break;
    default:
        if (!layoutCard(*item, bubble))
            return;
        break;
    }
    if (richTextView_)
        bringSubviewToFront(richTextView_);
}

// Places the avatar and loads its picture only when the portrait differs from the one last bound,
// so binding the same sender again starts no new load.
void ZQCGroupBubbleView::layoutAvatar(const ZQCIMMsgItem& item, double width) {
    const bool outgoing = item.style == 1;
    std::string portrait;
    std::string address;
    if (outgoing) {
        photoView_->setFrame({width - 50, 0, 40, 40});
        // Outgoing messages take the portrait from the cached profile first, so older ones follow
        // the profile as it is now. The portrait in the message is used only when the profile has
        // none.
        const auto& profile = ZQCPersonalInfoManager::sharedInstance()->cachedProfile();
        if (profile && profile->user)
            portrait = profile->user->uPortrait.value_or("");
        if (portrait.empty() && item.userInfo)
            portrait = item.userInfo->portrait.value_or("");
        address = bubbleSmallPhotoHost() + portrait;
    } else {
        photoView_->setFrame({10, 0, 40, 40});
        portrait = item.userInfo ? item.userInfo->portrait.value_or("") : std::string();
        // Official and special senders carry a whole address.
        address = bubbleStartsLevelWithAvatar(item.msgUserType) ? portrait : bubbleSmallPhotoHost() + portrait;
    }
    // The flag lets the first bind through even with an empty portrait, which would otherwise
    // equal an empty currentPortrait_ and skip the call.
    if (!portraitBound_ || portrait != currentPortrait_) {
        photoView_->setImageWithURL(address);
        currentPortrait_ = portrait;
        portraitBound_ = true;
    }
}

// Builds the line from left to right: icon, name, sex mark, distance. Each frame starts from the
// one before it, so the order of the steps matters, and layoutAvatar must have set the avatar's
// frame. When the line is hidden, the frames keep their earlier values.
void ZQCGroupBubbleView::layoutNameLine(const ZQCIMMsgItem& item) {
    const bool shown = item.style != 1 && !bubbleHasNoNameLine(item.msgUserType);
    // The four pointers have different types, so each is cast to the base view to fit in one list.
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(zshowIcon_), std::static_pointer_cast<ui::View>(userName_),
          std::static_pointer_cast<ui::View>(userSex_), std::static_pointer_cast<ui::View>(distance_)})
        view->setHidden(!shown);
    if (!shown)
        return;
    const auto& user = item.userInfo;
    const ui::Rect avatar = photoView_->frame();
    const double iconX = avatar.maxX() + 10;
    // Binding returns the width the icon takes, and the name is shifted by it. Without a user,
    // null is bound, so a reused view is still given a new value.
    const double iconWidth = zshowIcon_->bindItem(user ? user->zshowIcon : nullptr);

    const std::string name = user ? user->userName.value_or("") : std::string();
    const ui::Font& font = userName_->font();
    // One line of the name: a real font's line is taller than its size, so
    // the width is measured unconstrained.
    const ui::Size nameSize = name.empty() ? ui::Size{} : ui::TextEngine::current()->sizeOfText(name, font);
    // The line is at least 14 high, even for an empty name, because the sex mark is centred on
    // this frame.
    const double nameHeight = name.empty() ? 14 : std::max(14.0, nameSize.height);
    userName_->setFrame({iconX + iconWidth + 2, avatar.y(), std::min(nameSize.width, 1000.0), nameHeight});
    userName_->setText(name);
    zshowIcon_->setFrame({iconX, userName_->frame().y(), iconWidth, zshowIcon_->frame().height()});

    const std::string sex = user ? user->sex.value_or("") : std::string();
    userSex_->setFrame({userName_->frame().maxX() + 4, avatar.y(), 11, 11});
    // Only the vertical centre moves, to match the name. With a name 18 high at 0, the centre is 9
    // and the 11-high mark starts at 3.5.
    userSex_->setCenter({userSex_->center().x, userName_->center().y});
    // Any other value sets a null picture, which clears the mark left by the sender shown before.
    // The distance keeps its place after the empty frame.
    userSex_->setImage(sex == "1"   ? ZQCSkinImage::imageForKey("icon_chat_boy")
                       : sex == "2" ? ZQCSkinImage::imageForKey("icon_chat_girl")
                                    : nullptr);
    distance_->setFrame({userSex_->frame().x() + userSex_->frame().width() + 5, avatar.y(), 100, 14});
    distance_->setText(user ? user->userDistance.value_or("") : std::string());
}

// Sets what a rich-text view needs before it is drawn. It draws nothing itself, so it also serves
// to move a view whose content is still right.
void ZQCGroupBubbleView::prepareRichTextView(ZQRichTextView& view, const ZQCIMMsgItem& item, const ui::Rect& frame) {
    view.setIDelegate(std::static_pointer_cast<MZQRichTextViewDelegate>(self()));
    view.setUserInteractionEnabled(true);
    view.setRichTextVO(item.iRichTextVO);
    view.setFrame(frame);
}

// Puts a fresh view in place of the old one, prepared but neither added nor drawn: the caller must
// do both. The old view loses its delegate first, so it can't call back into this bubble if
// something else still holds it.
void ZQCGroupBubbleView::replaceRichTextView(const ZQCIMMsgItem& item, const ui::Rect& frame) {
    if (richTextView_) {
        richTextView_->setIDelegate({});
        richTextView_->removeFromSuperview();
    }
    richTextView_ = ZQCIMRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();
    prepareRichTextView(*richTextView_, item, frame);
}

// Draws the text only when the message has changed; otherwise the view already drawn just gets its
// new frame. The key is stored after drawing, so it stands for what is on screen.
void ZQCGroupBubbleView::layoutText(const ZQCIMMsgItem& item, const ui::Rect& bubble) {
    const bool outgoing = item.style == 1;
    // The text is set in 5 further on incoming bubbles (9 against 4) than on outgoing ones, on top
    // of the shared cap inset.
    const double tx = (kBubbleLeftCapWidth - 6) + (outgoing ? bubble.x() + 4 : bubble.x() + 9);
    const double ty = bubble.y() + 10;
    const auto* vo = item.iRichTextVO.get();
    const ui::Rect frame{tx, ty, vo ? vo->richRealWidth : 0, vo ? std::max(vo->richTextHight, 0.0) : 0};
    const std::string key = contentKey(item);
    if (richTextView_ && key == contentMD5_) {
        // The same message: move what is drawn, draw nothing.
        prepareRichTextView(*richTextView_, item, frame);
        return;
    }
    replaceRichTextView(item, frame);
    addSubview(richTextView_);
    richTextView_->drawRichTextContent();
    contentMD5_ = key;
}

// Uses only the x of the bubble it is given: the picture's top is 6 higher than the bubble's, and
// its size is measured again by imageShowSize.
void ZQCGroupBubbleView::layoutPicture(const ZQCIMMsgItem& item, const ui::Rect& bubble) {
    const bool outgoing = item.style == 1;
    const double y = outgoing || bubbleStartsLevelWithAvatar(item.msgUserType) ? photoView_->frame().y() - 6
                                                                               : userName_->frame().y() + 12;
    const ui::Size size = imageShowSize(&item);
    const ui::Rect picture{bubble.x(), y, size.width, size.height};
    imageView_->setFrame(picture);
    imageView_->setDefaultImg(ZQCSkinImage::imageForKey("image_m_not"));
    imageView_->setIsLeft(!outgoing);
    buttonForClick_->setFrame(picture);

    // The picture loads through the drawing of a fresh rich-text view.
    replaceRichTextView(item, {});
    addSubview(richTextView_);
    richTextView_->drawRichTextContent();
    // With the key cleared, the next text or voice message bound here has to build its own view
    // and can't reuse this one.
    contentMD5_.clear();

    bubbleImageView_->setHidden(true);
    coverView_->setHidden(false);
    coverView_->setFrame(picture);
    // Raised in this order, the button ends up above the cover and gets the taps. setContent then
    // raises the rich-text view over both.
    bringSubviewToFront(coverView_);
    bringSubviewToFront(buttonForClick_);
    // The centre is counted from the picture's own corner, not from its place in the bubble: a
    // picture of 100 by 60 gives 50, 30. The label below keeps its size and is centred 7 under the
    // spinner.
    indicatorView_->setCenter({picture.width() / 2, picture.height() / 2});
    const ui::Rect spinner = indicatorView_->frame();
    label_->setFrame({spinner.midX() - label_->frame().width() / 2, spinner.maxY() + 7, label_->frame().width(),
                      label_->frame().height()});
}

// Sets the length label, the unread dot and the voice view. The dot is placed from the label's
// final frame, so the label has to be filled and sized first.
void ZQCGroupBubbleView::layoutVoice(const ZQCIMMsgItem& item, const ui::Rect& bubble, double width) {
    const bool outgoing = item.style == 1;
    const double vx = (kBubbleLeftCapWidth - 3) + (outgoing ? bubble.x() : bubble.x() + 7);

    const ui::Font& font = voiceLength_->font();
    // The label is 50 wide: it ends 5 before an outgoing bubble or starts 8 after an incoming one.
    voiceLength_->setFrame({outgoing ? bubble.x() - 55 : bubble.maxX() + 8, bubble.y(), 50, font.pointSize()});
    voiceLength_->setTextAlignment(outgoing ? ui::TextAlignment::Right : ui::TextAlignment::Left);
    // Whole seconds rounded up; a clip without a duration text shows 0.
    const double seconds = item.duration ? base::doubleValue(*item.duration) : 0;
    // Clamping comes before the cast because converting a double outside the integer's range is
    // undefined. 2.3 shows as 3, and a negative length as 0.
    const int64_t shown = std::isfinite(seconds) ? static_cast<int64_t>(std::ceil(std::clamp(seconds, 0.0, 1e9))) : 0;
    const std::string length = std::to_string(shown) + "\"";
    voiceLength_->setText(length);
    // An incoming label shrinks to its text so that the dot can follow 5 after it. An outgoing one
    // keeps its 50, which the right alignment needs to hold the text near the bubble.
    if (!outgoing)
        voiceLength_->sizeToFit();
    const double lengthWidth = ui::TextEngine::current()->sizeOfText(length, font, {width, 0}).width;
    // On the outgoing side the length stands between the bubble and this mark, so the mark moves
    // left by the width of the text.
    msgStatusLabel_->setFrame(msgStatusLabel_->frame().offsetBy(-lengthWidth, 0));

    const ui::Rect lengthFrame = voiceLength_->frame();
    smallDots_->setFrame({lengthFrame.maxX() + 5, lengthFrame.y() - 3.5, 7, 7});
    smallDots_->setHidden(outgoing || item.isRead == 2);

    const std::string me = ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
    const ui::Rect frame{vx, bubble.y() + 1, bubble.width() - kBubbleLeftCapWidth, bubble.height() - 2};
    const std::string key = contentKey(item);
    // Has to be worked out before the view is replaced, since afterwards richTextView_ is set in
    // either case. It also decides below whether the view is added and drawn.
    const bool same = richTextView_ && key == contentMD5_;
    if (!same)
        replaceRichTextView(item, frame);
    else
        prepareRichTextView(*richTextView_, item, frame);
    // These settings are applied to reused views too, and before the drawing of a new one.
    richTextView_->setVoiceViewType(outgoing ? 0 : 1);
    richTextView_->setIdentifier(item.recordId.value_or("") + me);
    richTextView_->setIsAllowVoiceLongPress(false);
    if (!same) {
        addSubview(richTextView_);
        richTextView_->drawRichTextContent();
        contentMD5_ = key;
    }
}

// Tips come in two forms: a box of fixed height with an add-friend button, and a plain text box.
// The button is hidden first, so a reused view doesn't keep it on a plain tip. Fonts and widths
// here have to agree with cellHeightForMessage, which reserves the row.
void ZQCGroupBubbleView::layoutTip(const ZQCIMMsgItem& item) {
    contentMD5_.clear();
    buttonForAddFriend_->setHidden(true);
    const std::string text = item.content.value_or("");
    const double appWidth = ui::Screen::main().bounds().width();
    label_->setText(text);
    if (item.msgAddFriendButtonType == "1") {
        const ui::Font font = ui::Font::systemFont(13);
        const ui::Size size = textSize(text, font, 196);
        // A left margin of 10, the text, a gap of 8, the button's 70 and a right margin of 8. Text
        // 150 wide gives 246, and on a screen 375 wide the box starts at 64.5.
        const double boxWidth = size.width + 10 + 8 + 70 + 8;
        const ui::Rect box{(appWidth - boxWidth) / 2, 5, boxWidth, 46};
        mediaMessageBgView_->setFrame(box);
        label_->setFont(font);
        // Centres the text in the 46-high box; the added 5 is the box's own top. The button's 13
        // follows the same way: 5 + (46 - 30) / 2.
        label_->setFrame({box.x() + 10, (46 - size.height) / 2 + 5, size.width, size.height});
        buttonForAddFriend_->setFrame({label_->frame().maxX() + 8, 13, 70, 30});
        buttonForAddFriend_->setHidden(false);
        // Text lower than two font sizes is taken as one line and centred; anything higher is
        // aligned left.
        label_->setTextAlignment(size.height < 2 * 13 ? ui::TextAlignment::Center : ui::TextAlignment::Left);
        return;
    }
    const ui::Font font = ui::Font::systemFont(12);
    const ui::Size size = textSize(text, font, 250);
    const ui::Rect box{(appWidth - (size.width + 20)) / 2, 5, size.width + 20, size.height + 8};
    label_->setFont(font);
    label_->setFrame(box);
    // With the 8 of padding counted, text under 16 high passes as a single line.
    if (size.height + 8 < 2 * 12) {
        label_->setTextAlignment(ui::TextAlignment::Center);
        mediaMessageBgView_->setFrame(box);
    } else {
        // Several lines keep to the left with room on both sides.
        label_->setTextAlignment(ui::TextAlignment::Left);
        mediaMessageBgView_->setFrame({box.x() - 10, box.y(), box.width() + 20, box.height()});
    }
}
