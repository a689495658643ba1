#pragma once

#include "app/richtext/MZQRichTextViewDelegate.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/ParagraphStyle.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZQCDigestMessageView;
class ZQCEmoticonInfo;
class ZQCIMChatOfficialForumCard;
class ZQCIMChatRobotCard;
class ZQCIMMsgItem;
class ZQCImageUploadModel;
class ZQCForumShareView;
class ZQCReplyItem;
struct ZQCForumShareContent;
class ZQChatNetImageView;
class ZQNetImageView;
class ZQCZShowIcon;
class ZQRichTextView;
namespace ui {
class ActivityIndicatorView;
class Button;
class Font;
class GestureRecognizer;
class Image;
class ImageView;
class Label;
} // namespace ui

// One chat message inside a row of the chat table: the sender's avatar,
// name line and decorations, the bubble with the message (text with
// emoticons and links, picture, voice clip, centred tip, big emoticon or a
// card) and the sending-state marks of the user's own messages. Made for
// one media type and rebound for every message of that type its cell
// shows. It does no network or storage work of its own and never acts on a
// tap: taps are posted as ZQCIMChatNotifications. Its class operations size
// bubbles and rows before any bubble exists. Main thread.
class ZQCGroupBubbleView : public ui::View, public ZQCImageViewDelegate, public MZQRichTextViewDelegate {
public:
    // The stretchable bubble's caps (top, left, bottom, right).
    static constexpr ui::EdgeInsets kBubbleCapInsets{20, 11, 12, 11};

    static std::shared_ptr<ZQCGroupBubbleView> create(const ui::Rect& frame, int32_t mediaType);
    ~ZQCGroupBubbleView() override;

    // Binding.
    void setData(const std::shared_ptr<ZQCIMMsgItem>& item);
    void setContent(const std::shared_ptr<ZQCIMMsgItem>& item);
    bool styleIsOutgoing() const { return style_ == 1; }
    int32_t style() const { return style_; }
    int32_t mediaType() const { return mediaType_; }
    const std::shared_ptr<ZQCIMMsgItem>& contentItem() const { return contentItem_; }
    const std::optional<std::string>& text() const { return text_; }
    const std::string& contentMD5() const { return contentMD5_; }
    const std::string& currentPortrait() const { return currentPortrait_; }

    // Sending-state marks, driven by the screens through the cell.
    void showIndicatorView();
    void hiddenIndicatorView();
    void showResendButton();
    void hiddenResendButton();
    void showDelivery();
    void showRead();
    void prepareMediaImageIndicatorView();

    // For the cell's menu.
    void highlightedBubbleView(bool highlighted);
    void highlightedBubbleViewForOfficialForumCell(bool highlighted);
    std::shared_ptr<ui::View> getFrameView() const;
    std::string getSendText() const;

    // The views a row shows; null where this kind has none.
    const std::shared_ptr<ui::ImageView>& bubbleImageView() const { return bubbleImageView_; }
    const std::shared_ptr<ZQRichTextView>& richTextView() const { return richTextView_; }
    const std::shared_ptr<ZQChatNetImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ZQNetImageView>& bigEmojiView() const { return bigEmojiView_; }
    const std::shared_ptr<ZQCImageView>& photoView() const { return photoView_; }
    const std::shared_ptr<ui::Button>& buttonForClick() const { return buttonForClick_; }
    const std::shared_ptr<ui::View>& coverView() const { return coverView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::Button>& buttonForAddFriend() const { return buttonForAddFriend_; }
    const std::shared_ptr<ui::Label>& userName() const { return userName_; }
    const std::shared_ptr<ui::ImageView>& userSex() const { return userSex_; }
    const std::shared_ptr<ui::Label>& distance() const { return distance_; }
    const std::shared_ptr<ui::ImageView>& smallDots() const { return smallDots_; }
    const std::shared_ptr<ui::Label>& voiceLength() const { return voiceLength_; }
    const std::shared_ptr<ui::View>& mediaMessageBgView() const { return mediaMessageBgView_; }
    const std::shared_ptr<ZQCZShowIcon>& zshowIcon() const { return zshowIcon_; }
    const std::shared_ptr<ui::Button>& reSendButton() const { return reSendButton_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<ui::Label>& msgStatusLabel() const { return msgStatusLabel_; }
    const std::shared_ptr<ui::ImageView>& funResultView() const { return funResultView_; }
    const std::shared_ptr<ZQCDigestMessageView>& digestView() const { return digestView_; }
    const std::shared_ptr<ui::Label>& roomChatTopicTitle() const { return roomChatTopicTitle_; }
    const std::shared_ptr<ui::Label>& roomChatTopicContent() const { return roomChatTopicContent_; }
    const std::shared_ptr<ui::ImageView>& roomChatTopicBg() const { return roomChatTopicBg_; }
    const std::shared_ptr<ui::Label>& activitiesTitleLable() const { return activitiesTitleLable_; }
    const std::shared_ptr<ui::Label>& activitiesTimeLable() const { return activitiesTimeLable_; }
    const std::shared_ptr<ui::Label>& activitiesLocalLable() const { return activitiesLocalLable_; }
    const std::shared_ptr<ui::ImageView>& locationImageView() const { return locationImageView_; }
    const std::shared_ptr<ui::Button>& invititiesButton() const { return invititiesButton_; }
    const std::shared_ptr<ZQCForumShareView>& forumShareView() const { return forumShareView_; }
    // The conversations area's cards; null until their makers are installed.
    const std::shared_ptr<ZQCIMChatOfficialForumCard>& officialForumItemViewItemView() const {
        return officialForumItemView_;
    }
    const std::shared_ptr<ui::ImageView>& officialForumBackground() const { return officialForumBg_; }
    const std::shared_ptr<ZQCIMChatRobotCard>& robotRecommandView() const { return robotRecommandView_; }
    // The group invitation card (tag kInviteCardTag), or its plain text.
    static constexpr long kInviteCardTag = 100001;

    // The normal bubble picture of a style (1 outgoing), built once per key.
    static std::shared_ptr<const ui::Image> bubbleImageForStyle(int32_t style, int32_t mediaType);
    // The layout width W: the device's resolution width, or the window's on
    // a simulator.
    static double layoutWidth();

    // Sizes and heights, pure functions of the item, the fonts and the
    // screen.
    static ui::Size calculateSizeForText(const std::optional<std::string_view>& text, const ui::Font& font,
                                         double maxWidth, int64_t maxLineNumber);
    // A picture's shown size; a missing or zero side shows 100 × 60.
    static ui::Size scaleToSize(double width, double height);
    static ui::Size imageShowSize(const ZQCIMMsgItem* item);
    // The shown size of an official forum's picture message, from its
    // content's "bsize"; zero without one.
    static ui::Size officialForumImageSize(const ZQCIMMsgItem& item);
    static ui::Size bubbleSizeForText(const ZQCIMMsgItem* item);
    static ui::Size bubbleSizeForImage(const ZQCIMMsgItem* item);
    static ui::Size bubbleSizeForVoice(const ZQCIMMsgItem* item);
    static ui::Size bubbleSizeforMessage(const std::optional<std::string>& text);
    static ui::Size bubbleSizeForGroupNotFriendMessage(const std::optional<std::string>& text);
    static ui::Size bubbleSizeForBigEmoji(const ZQCIMMsgItem* item);
    static ui::Size bubbleSizeForGroupInvite();
    static ui::Size bubbleSizeForRobot(const ZQCIMMsgItem* item);
    static ui::Size bubbleSizeForShare(const ZQCIMMsgItem* item);
    static double cellHeightForItem(const ZQCIMMsgItem* item, int32_t style);
    static double cellHeightForVoiceWithbubbleMessageStyle(int32_t style);
    static double cellHeightForMessage(const ZQCIMMsgItem* item);
    static double cellHeightForBigEmoji(const ZQCIMMsgItem* item);
    static double cellHeightForGroupInvite();
    static double cellHeightForChatRoomTopic(const ZQCIMMsgItem* item);
    static double cellHeightForGroupActivities(const ZQCIMMsgItem* item);
    static double cellHeightForOfficialForum(const ZQCIMMsgItem* item);
    static double cellHeightForRobot(const ZQCIMMsgItem* item);
    static double cellHeightForShare(const ZQCIMMsgItem* item);
    static double cellHeightForDigest(const ZQCIMMsgItem* item);
    // A big emoticon's shown size (its pixels over the screen scale, the
    // default side for a missing side, never above the default side), its
    // bubble and its row, all from the same values.
    struct BigEmojiSizes {
        ui::Size bubble;
        ui::Size shown;
        double row = 0;
    };
    static BigEmojiSizes bigEmojiSizes(const ZQCIMMsgItem* item);
    // D in points: 240 pixels on a screen of scale other than 1, else half
    // the layout width.
    static double bigEmojiDefaultSide();
    // The share record a row's source line and share card show: a picture's
    // share source, or a forum share's record; nothing for other items.
    static std::shared_ptr<ZQCForumShareContent> getShareContent(const ZQCIMMsgItem* item);
    // Appends the content part of an uploaded picture ("type" "3", the small
    // and big addresses and sizes) to `parts`, with the share source of the
    // item's first part when it has one.
    static void parserSendImage(const ZQCImageUploadModel& upload, base::Array& parts, const ZQCIMMsgItem* item);
    // The whole seconds of a voice clip's duration text.
    static int64_t voiceSeconds(const std::optional<std::string>& duration);

    // MZQRichTextViewDelegate
    uint32_t answeredMessages() const override;
    void drawImageWithArray(const ZQCRichTextRecords& images, ZQRichTextView& view) override;
    void clickIMVoiceView(const std::string& identifier) override;
    void clickUrl(const std::string& url, const Record& ext) override;
    // ZQCImageViewDelegate
    void handleClickImageView(ZQCImageView& view) override;

protected:
    ZQCGroupBubbleView(const ui::Rect& frame, int32_t mediaType);

private:
    std::shared_ptr<ZQCGroupBubbleView> self() { return std::static_pointer_cast<ZQCGroupBubbleView>(sharedView()); }
    void setUpCommonViews();
    void setUpKindViews();
    void setUpTipViews();
    // The transparent button over a picture or big emoticon.
    void addClickButton();
    // The cards' own views (big emoticon, cards, digest).
    void setUpCardViews();
    static std::shared_ptr<const ui::Image> bubbleImage(const std::string& key);
    void removeCommonViews();
    void handlePhotoLongPress(ui::GestureRecognizer& recognizer);
    void handleDoubleTap(ui::GestureRecognizer& recognizer);
    void enterPhotoView();
    void resendClicked();
    void addFriendClicked();

    // Binding steps.
    ui::Size bubbleSize(const ZQCIMMsgItem& item) const;
    void layoutAvatar(const ZQCIMMsgItem& item, double width);
    void layoutNameLine(const ZQCIMMsgItem& item);
    void layoutText(const ZQCIMMsgItem& item, const ui::Rect& bubble);
    void layoutPicture(const ZQCIMMsgItem& item, const ui::Rect& bubble);
    void layoutVoice(const ZQCIMMsgItem& item, const ui::Rect& bubble, double width);
    void layoutTip(const ZQCIMMsgItem& item);
    // The kinds laid out by the cards; false when the binding ends there.
    bool layoutCard(const ZQCIMMsgItem& item, const ui::Rect& bubble);
    void layoutBigEmoji(const ZQCIMMsgItem& item, const ui::Rect& bubble);
    void setUpBigEmoji();
    void fixSendButtonAndIndicatoViewFrame();
    void handleFunEmoji(const std::shared_ptr<ZQCEmoticonInfo>& info, bool animated);
    void funAnimationDidStop();
    std::shared_ptr<ui::ImageView> placeFunResultView();
    void removeFunResult();
    void showFunResult();
    void setupDigest(const std::shared_ptr<ZQCReplyItem>& reply);
    void gotoPB();
    void setupRoomChatTopic();
    void setupGroupActivities();
    void setupForumShare(const ZQCIMMsgItem* item);
    void setupOfficialForumMsg();
    void setupRobotMsg();
    void layoutOfficialForumMsg(const std::shared_ptr<ZQCIMMsgItem>& item);
    void layoutRobotMsg(const ZQCIMMsgItem& item, const ui::Rect& bubble);
    void layoutRoomChatTopic(const ZQCIMMsgItem& item);
    void layoutGroupActivities(const ZQCIMMsgItem& item);
    void layoutForumShare(const ZQCIMMsgItem& item);
    void layoutGroupInvite(const ZQCIMMsgItem& item, const ui::Rect& bubble);
    void handleShareViewTap();
    void clickIntivities();
    // A fresh rich-text view for the item's laid-out text, in place of the
    // old one.
    void replaceRichTextView(const ZQCIMMsgItem& item, const ui::Rect& frame);
    void prepareRichTextView(ZQRichTextView& view, const ZQCIMMsgItem& item, const ui::Rect& frame);
    static std::string contentKey(const ZQCIMMsgItem& item);
    // A text's size within `width`, its height unbounded; zero when empty.
    static ui::Size textSize(std::string_view text, const ui::Font& font, double width,
                             ui::LineBreakMode mode = ui::LineBreakMode::WordWrap);
    static double officialForumPictureHeight(const ZQCIMMsgItem& item);
    void post(const char* name) const;

    int32_t style_ = 0;
    int32_t mediaType_ = 0;
    // False once a kind took the avatar, name line and bubble away.
    bool hasCommonViews_ = true;
    std::optional<std::string> text_;
    std::shared_ptr<ZQCIMMsgItem> contentItem_;
    std::string currentPortrait_;
    // Whether the avatar was given an address yet: a sender without a
    // portrait still gets the placeholder on the first bind.
    bool portraitBound_ = false;
    std::string contentMD5_;

    std::shared_ptr<ui::ImageView> bubbleImageView_;
    std::shared_ptr<ZQRichTextView> richTextView_;
    std::shared_ptr<ZQChatNetImageView> imageView_;
    std::shared_ptr<ZQNetImageView> bigEmojiView_;
    std::shared_ptr<ZQCImageView> photoView_;
    std::shared_ptr<ui::Button> buttonForClick_;
    std::shared_ptr<ui::View> coverView_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> buttonForAddFriend_;
    std::shared_ptr<ui::Label> userName_;
    std::shared_ptr<ui::ImageView> userSex_;
    std::shared_ptr<ui::Label> distance_;
    std::shared_ptr<ui::ImageView> smallDots_;
    std::shared_ptr<ui::Label> voiceLength_;
    std::shared_ptr<ui::View> mediaMessageBgView_;
    std::shared_ptr<ZQCZShowIcon> zshowIcon_;
    std::shared_ptr<ui::Button> reSendButton_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
    std::shared_ptr<ui::Label> msgStatusLabel_;
    // The fun emoticon's roll, then its result; at most one.
    std::shared_ptr<ui::ImageView> funResultView_;
    std::shared_ptr<ZQCDigestMessageView> digestView_;
    // Room topic.
    std::shared_ptr<ui::Label> roomChatTopicTitle_;
    std::shared_ptr<ui::Label> roomChatTopicContent_;
    std::shared_ptr<ui::ImageView> roomChatTopicIcon_;
    std::shared_ptr<ui::ImageView> roomChatTopicBg_;
    // Group activity.
    std::shared_ptr<ZQCImageView> createrImageView_;
    std::shared_ptr<ui::Label> activitiesTitleLable_;
    std::shared_ptr<ui::Label> activitiesTimeLable_;
    std::shared_ptr<ui::Label> activitiesLocalLable_;
    std::shared_ptr<ui::Button> invititiesButton_;
    std::shared_ptr<ui::ImageView> locationImageView_;
    std::shared_ptr<ZQCForumShareView> forumShareView_;
    std::shared_ptr<ui::ImageView> officialForumBg_;
    std::shared_ptr<ZQCIMChatOfficialForumCard> officialForumItemView_;
    std::shared_ptr<ZQCIMChatRobotCard> robotRecommandView_;
};
