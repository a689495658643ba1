// The bubble's views, its sending-state marks and what it reports.

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/cells/ZQCZShowIcon.h"
#include "app/chat/ZQCGroupBubbleContent.h"
#include "app/chat/ZQCIMChatNotifications.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQChatNetImageView.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQNetImageView.h"
#include "app/account/ZQCAccountSettings.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <map>

namespace {

std::shared_ptr<ui::Label> bubbleClearLabel(double fontSize) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// The menu controller is shared, so this closes the open menu whichever cell showed it.
void bubbleHideMenu() {
    ui::MenuController::shared().setMenuVisible(false, true);
}

} // namespace

// Builds in two phases because self() needs a shared pointer that already owns the view, which
// does not exist inside the constructor. The order of the two calls matters as well: the kind
// views build on the common ones, since a picture moves the spinner into its cover and a tip
// removes the common views again.
std::shared_ptr<ZQCGroupBubbleView> ZQCGroupBubbleView::create(const ui::Rect& frame, int32_t mediaType) {
    std::shared_ptr<ZQCGroupBubbleView> bubble(new ZQCGroupBubbleView(frame, mediaType));
    bubble->setUpCommonViews();
    bubble->setUpKindViews();
    return bubble;
}

ZQCGroupBubbleView::ZQCGroupBubbleView(const ui::Rect& frame, int32_t mediaType)
    : ui::View(frame), mediaType_(mediaType) {
}

ZQCGroupBubbleView::~ZQCGroupBubbleView() {
    // The rich text view may be held elsewhere and live longer than the bubble, so it must stop
    // reporting here first.
    if (richTextView_)
        richTextView_->setIDelegate({});
}

// Style 1 takes the account's own bubble and any other value the friend's; the media type has no
// influence.
std::shared_ptr<const ui::Image> ZQCGroupBubbleView::bubbleImageForStyle(int32_t style, int32_t /*mediaType*/) {
    return bubbleImage(style == 1 ? "bj_bubble_chat_me_n" : "bj_bubble_chat_friends_n");
}

std::shared_ptr<const ui::Image> ZQCGroupBubbleView::bubbleImage(const std::string& key) {
    // Shared by every bubble; made once per key.
    static std::map<std::string, std::shared_ptr<const ui::Image>> images;
    // operator[] inserts a null entry for a new key, which the test below then fills. If no image
    // could be made the entry stays null and the next call tries again. The map has no lock, so
    // calls must come from one thread.
    auto& image = images[key];
    if (!image)
        image = MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), kBubbleCapInsets);
    return image;
}

void ZQCGroupBubbleView::setUpCommonViews() {
    setBackgroundColor(ui::Color::clear());
    // The callbacks hold the bubble weakly. It owns the avatar and the button as subviews, and
    // these own their callbacks, so a strong capture would make a cycle and the bubble would never
    // be released.
    const std::weak_ptr<ZQCGroupBubbleView> weak = self();

    photoView_ = ZQCImageView::create({0, 0, 40, 40}, 4);
    photoView_->setImageDelegate(std::static_pointer_cast<ZQCImageViewDelegate>(self()));
    photoView_->setUserInteractionEnabled(true);
    photoView_->addGestureRecognizer(
        ui::LongPressGestureRecognizer::create(weak, [weak](ui::LongPressGestureRecognizer& recognizer) {
            if (auto bubble = weak.lock())
                bubble->handlePhotoLongPress(recognizer);
        }));
    addSubview(photoView_);

    userName_ = bubbleClearLabel(12);
    userName_->setTextColor(ZQCResColor::contColorForKey("C"));
    addSubview(userName_);

    userSex_ = ui::ImageView::create();
    userSex_->setBackgroundColor(ui::Color::clear());
    addSubview(userSex_);

    distance_ = bubbleClearLabel(12);
    distance_->setTextColor(ZQCResColor::contColorForKey("C"));
    addSubview(distance_);

    bubbleImageView_ = ui::ImageView::create();
    bubbleImageView_->setBackgroundColor(ui::Color::clear());
    addSubview(bubbleImageView_);

    reSendButton_ = ui::Button::create(ui::ButtonType::Custom);
    reSendButton_->setImage(ZQCSkinImage::imageForKey("icon_chat_Abnormal"), ui::ControlState::Normal);
    reSendButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto bubble = weak.lock())
                bubble->resendClicked();
        },
        ui::ControlEvent::TouchUpInside);
    reSendButton_->setHidden(true);
    addSubview(reSendButton_);

    indicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    // Stopping the spinner is therefore enough to make it disappear; hiddenIndicatorView() never
    // hides it explicitly.
    indicatorView_->setHidesWhenStopped(true);
    addSubview(indicatorView_);

    msgStatusLabel_ = bubbleClearLabel(9);
    msgStatusLabel_->setTextAlignment(ui::TextAlignment::Center);
    msgStatusLabel_->layer().setCornerRadius(2);
    msgStatusLabel_->setClipsToBounds(true);
    msgStatusLabel_->setTextColor(ZQCResColor::contColorForKey("I"));
    // Stays hidden until showDelivery() or showRead() gives it a text and a colour.
    msgStatusLabel_->setHidden(true);
    addSubview(msgStatusLabel_);

    zshowIcon_ = ZQCZShowIcon::create({userName_->frame().x(), userName_->frame().y(), 0, 16});
    zshowIcon_->clickFrom("groupchat");
    addSubview(zshowIcon_);
}

void ZQCGroupBubbleView::removeCommonViews() {
    // Walks a copy, because removeFromSuperview() changes the list being walked. The members still
    // hold their views, so these are detached but not destroyed, and methods such as
    // showIndicatorView() can still use indicatorView_ on a tip.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(subviews()))
        view->removeFromSuperview();
}

// Adds what the media type needs. Members that belong to other kinds stay null, which is why later
// methods test imageView_, coverView_, voiceLength_ and smallDots_ before use, while the common
// views are used directly.
void ZQCGroupBubbleView::setUpKindViews() {
    const std::weak_ptr<ZQCGroupBubbleView> weak = self();
    switch (mediaType_) {
    case ZQCIMMsgItem::kMediaText: {
        auto doubleTap = ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer& recognizer) {
            if (auto bubble = weak.lock())
                bubble->handleDoubleTap(recognizer);
        });
        doubleTap->setNumberOfTapsRequired(2);
        addGestureRecognizer(doubleTap);
        break;
    }
    case ZQCIMMsgItem::kMediaPicture: {
        imageView_ = ZQChatNetImageView::create();
        imageView_->setBackgroundColor(ui::Color::clear());
        imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        imageView_->setUserInteractionEnabled(true);
        addSubview(imageView_);

        coverView_ = ui::View::create();
        // The cover only displays the upload state and must not take touches meant for the
        // picture.
        coverView_->setUserInteractionEnabled(false);
        coverView_->setBackgroundColor(ui::Color::clear());
        coverView_->layer().setCornerRadius(5);
        coverView_->setClipsToBounds(true);
        coverView_->setHidden(true);
        addSubview(coverView_);
        indicatorView_->setActivityIndicatorViewStyle(ui::ActivityIndicatorViewStyle::White);
        // Adding the common spinner here takes it out of the bubble itself. From now on it is
        // visible only while the cover is, so showIndicatorView() has to reveal the cover too.
        coverView_->addSubview(indicatorView_);
        label_ = bubbleClearLabel(12);
        label_->setFrame({0, 0, 60, 12});
        label_->setTextAlignment(ui::TextAlignment::Center);
        label_->setTextColor(ui::Color::white(1));
        // A starting text; prepareMediaImageIndicatorView() replaces it with a percentage once a
        // picture item is set.
        label_->setText("上传中...");
        coverView_->addSubview(label_);

        // Added last so that the button lies above the picture and the cover and receives the
        // taps.
        addClickButton();
        break;
    }
    case ZQCIMMsgItem::kMediaVoice:
        smallDots_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_chat_dot"));
        smallDots_->setHidden(true);
        addSubview(smallDots_);
        voiceLength_ = bubbleClearLabel(12);
        voiceLength_->setTextColor(ZQCResColor::contColorForKey("C"));
        addSubview(voiceLength_);
        break;
    case ZQCIMMsgItem::kMediaSystem:
        setUpTipViews();
        break;
    // Every type without a case of its own, kMediaBigEmoticon included, is built as a card.
    default:
        setUpCardViews();
        break;
    }
}

void ZQCGroupBubbleView::addClickButton() {
    const std::weak_ptr<ZQCGroupBubbleView> weak = self();
    buttonForClick_ = ui::Button::create(ui::ButtonType::Custom);
    buttonForClick_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto bubble = weak.lock())
                bubble->enterPhotoView();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(buttonForClick_);
}

void ZQCGroupBubbleView::setUpTipViews() {
    // A tip has no avatar, name line, bubble or sending-state marks.
    removeCommonViews();
    mediaMessageBgView_ = ui::View::create();
    mediaMessageBgView_->setBackgroundColor(ui::Color::white(0, 0.2));
    mediaMessageBgView_->layer().setCornerRadius(4);
    mediaMessageBgView_->setClipsToBounds(true);
    addSubview(mediaMessageBgView_);

    label_ = bubbleClearLabel(12);
    label_->setTextAlignment(ui::TextAlignment::Left);
    label_->setTextColor(ui::Color::white(1));
    // Zero means no line limit, so a long tip wraps instead of being cut off.
    label_->setNumberOfLines(0);
    addSubview(label_);

    const std::weak_ptr<ZQCGroupBubbleView> weak = self();
    buttonForAddFriend_ = ui::Button::create(ui::ButtonType::Custom);
    buttonForAddFriend_->setHidden(true);
    buttonForAddFriend_->layer().setCornerRadius(4);
    buttonForAddFriend_->setBackgroundImage(MXPExtension::safeResizableImageWithCapInsets(
                                                ZQCSkinImage::imageForKey("btn_personal_blue_n"), {22, 10, 22, 10}),
                                            ui::ControlState::Normal);
    buttonForAddFriend_->setTitle("加为好友", ui::ControlState::Normal);
    buttonForAddFriend_->titleLabel()->setFont(ui::Font::systemFont(13));
    buttonForAddFriend_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto bubble = weak.lock())
                bubble->addFriendClicked();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(buttonForAddFriend_);
}

// Takes copies of the style and content before setContent() runs, so the methods that read style_
// and text_ already see the new message. A null item resets them to 0 and nothing, and is still
// passed on, so setContent() must accept null. Later changes to the item's content reach text_
// only through another call, whereas its progress is read from the item each time.
void ZQCGroupBubbleView::setData(const std::shared_ptr<ZQCIMMsgItem>& item) {
    contentItem_ = item;
    style_ = item ? item->style : 0;
    text_ = item ? item->content : std::nullopt;
    setContent(item);
}

// Sending-state marks.

void ZQCGroupBubbleView::showIndicatorView() {
    // Refreshed first, so the cover appears with the current percentage; calling the method again
    // during an upload updates the number.
    prepareMediaImageIndicatorView();
    if (imageView_)
        imageView_->setIsCoverView(true);
    if (coverView_)
        coverView_->setHidden(false);
    indicatorView_->startAnimating();
    if (voiceLength_)
        voiceLength_->setHidden(true);
}

void ZQCGroupBubbleView::hiddenIndicatorView() {
    if (imageView_)
        imageView_->setIsCoverView(false);
    indicatorView_->stopAnimating();
    if (coverView_)
        coverView_->setHidden(true);
    // The voice length returns only when neither the spinner nor the resend mark is showing;
    // hiddenResendButton() makes the matching test on the spinner. After a failed send the length
    // therefore stays hidden whichever of hiddenIndicatorView() and showResendButton() is called
    // first.
    if (voiceLength_ && reSendButton_->isHidden())
        voiceLength_->setHidden(false);
    // Clears the delivered or read mark as well, so showDelivery() and showRead() have to come
    // after this method; in the other order their mark is lost.
    msgStatusLabel_->setHidden(true);
}

// Leaves the spinner running if it is; stopping it takes a separate call to hiddenIndicatorView().
void ZQCGroupBubbleView::showResendButton() {
    reSendButton_->setHidden(false);
    if (voiceLength_)
        voiceLength_->setHidden(true);
    msgStatusLabel_->setHidden(true);
}

void ZQCGroupBubbleView::hiddenResendButton() {
    reSendButton_->setHidden(true);
    if (voiceLength_ && !indicatorView_->isAnimating())
        voiceLength_->setHidden(false);
}

// Shares msgStatusLabel_ with showRead(), so the later call replaces the earlier mark. For an
// incoming message both return early and leave the label as it was.
void ZQCGroupBubbleView::showDelivery() {
    if (!styleIsOutgoing())
        return;
    msgStatusLabel_->setBackgroundColor(ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other));
    msgStatusLabel_->setText("送达");
    msgStatusLabel_->setHidden(false);
}

void ZQCGroupBubbleView::showRead() {
    if (!styleIsOutgoing())
        return;
    msgStatusLabel_->setBackgroundColor(ZQCResColor::colorForKey("C", ZQCResColor::ColorType::Other));
    msgStatusLabel_->setText("已读");
    msgStatusLabel_->setHidden(false);
}

void ZQCGroupBubbleView::prepareMediaImageIndicatorView() {
    // Tips use label_ for their own text, so the bubble's kind is tested as well as the item's. A
    // picture bubble holding an item of another type also keeps its text. With both matching, a
    // progress of 45 shows as "45%".
    if (mediaType_ != ZQCIMMsgItem::kMediaPicture || !contentItem_ ||
        contentItem_->mediaType != ZQCIMMsgItem::kMediaPicture || !label_)
        return;
    label_->setText(std::to_string(contentItem_->nProgress) + "%");
}

// The cell's menu.

void ZQCGroupBubbleView::highlightedBubbleView(bool highlighted) {
    if (!bubbleImageView_)
        return;
    // Turning the highlight off works the normal image out again from style_ instead of restoring
    // a saved one, so it is right even if setData() changed the message in between.
    if (highlighted)
        bubbleImageView_->setImage(bubbleImage(styleIsOutgoing() ? "bj_bubble_chat_me_s" : "bj_bubble_chat_friends_s"));
    else
        bubbleImageView_->setImage(bubbleImageForStyle(style_, mediaType_));
}

std::string ZQCGroupBubbleView::getSendText() const {
    // Works from the copy made in setData(), so the result matches the message last set.
    return ZQCGroupBubbleContent::sendText(text_.value_or(""));
}

// Taps.

void ZQCGroupBubbleView::post(const char* name) const {
    // The message item travels as the notification's object, which tells observers which message
    // was touched. It is null when no item has been set, and the notification is posted all the
    // same.
    base::NotificationCenter::defaultCenter().post(name, contentItem_);
}

void ZQCGroupBubbleView::handleClickImageView(ZQCImageView&) {
    bubbleHideMenu();
    post(ZQCIMChatNotifications::kPhotoViewTap);
}

void ZQCGroupBubbleView::handlePhotoLongPress(ui::GestureRecognizer& recognizer) {
    bubbleHideMenu();
    // A long press passes through several states; acting only on Began gives one notification per
    // press. The menu is closed before this test, so it closes in the other states too.
    if (recognizer.state() != ui::GestureRecognizerState::Began || !contentItem_)
        return;
    const int32_t type = contentItem_->msgUserType;
    // Messages with user type 1, 3 or 4 do not answer a long press on the avatar; other values,
    // such as 0 or 2, do.
    if (type == 1 || type == 3 || type == 4)
        return;
    post(ZQCIMChatNotifications::kPhotoViewLongPress);
}

void ZQCGroupBubbleView::handleDoubleTap(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizerState::Ended)
        return;
    // A double tap is dropped while a voice recording is running.
    if (ZQCAudioRecorder::sharedInstance()->isRecording())
        return;
    post(ZQCIMChatNotifications::kTranslateOrShowBigView);
}

void ZQCGroupBubbleView::enterPhotoView() {
    bubbleHideMenu();
    if (contentItem_ && mediaType_ == ZQCIMMsgItem::kMediaPicture)
        contentItem_->imageViewForAnimation = imageView_;
    post(ZQCIMChatNotifications::kEnterPhotoView);
}

void ZQCGroupBubbleView::resendClicked() {
    bubbleHideMenu();
    post(ZQCIMChatNotifications::kResendButtonClick);
}

// Finds the other person in the conversation: the userId if it is not the account, else the toUid.
// With the account "7", a userId "7" and a toUid "9", the request opens for "9"; if both are "7",
// nothing opens. Without a known account the two sides cannot be told apart, so the method returns
// early.
void ZQCGroupBubbleView::addFriendClicked() {
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!contentItem_ || !me || me->empty())
        return;
    std::optional<std::string> target;
    if (contentItem_->userId && *contentItem_->userId != *me)
        target = contentItem_->userId;
    else if (contentItem_->toUid && *contentItem_->toUid != *me)
        target = contentItem_->toUid;
    if (target && !target->empty())
        ZQCIMChatOpeners::openFriendApply(*target, 0, std::nullopt);
}

// The mask names the three rich text messages handled below; a handler added later needs its flag
// here too.
uint32_t ZQCGroupBubbleView::answeredMessages() const {
    return kDrawImageWithArray | kClickIMVoiceView | kClickUrl;
}

// Unlike the other taps, this one sends the address as the notification's object, not the message
// item, so observers must expect a shared string.
void ZQCGroupBubbleView::clickUrl(const std::string& url, const Record&) {
    bubbleHideMenu();
    if (!url.empty())
        base::NotificationCenter::defaultCenter().post(ZQCIMChatNotifications::kWebUrlTap,
                                                       std::make_shared<std::string>(url));
}

void ZQCGroupBubbleView::clickIMVoiceView(const std::string& identifier) {
    bubbleHideMenu();
    // The dot works as a latch: a tap is reported only while it is visible, and it is hidden
    // before the post. A second tap therefore reports nothing until the dot is shown again.
    // Bubbles of other kinds have no dot and stop here.
    if (identifier.empty() || !smallDots_ || smallDots_->isHidden())
        return;
    smallDots_->setHidden(true);
    post(ZQCIMChatNotifications::kVoiceViewTap);
}

// Every record is drawn into the same view, so with several records the last one decides what is
// shown. The item's media type chooses the view, and an item of any other type draws nothing.
void ZQCGroupBubbleView::drawImageWithArray(const ZQCRichTextRecords& images, ZQRichTextView&) {
    const auto placeholder = ZQCSkinImage::imageForKey("image_m_not");
    for (const auto& record : images) {
        // A null record gives an empty address, which fails the web check and is not loaded.
        const std::string url = record ? record->lookup("url").stringOr() : std::string();
        // Addresses from a message load only over the web.
        const bool loadable = ZQCGroupBubbleContent::isWebAddress(url);
        if (contentItem_ && contentItem_->mediaType == ZQCIMMsgItem::kMediaPicture && imageView_) {
            imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
            // A picture whose address fails the check still gets this call, with an empty address
            // and the placeholder; the emoticon view below gets the placeholder and no load at
            // all.
            imageView_->setImageWithURL(loadable ? url : std::string(), placeholder);
        } else if (contentItem_ && contentItem_->mediaType == ZQCIMMsgItem::kMediaBigEmoticon && bigEmojiView_) {
            bigEmojiView_->setContentMode(ui::ContentMode::ScaleAspectFit);
            // Bound before the load starts, because binding it afterwards could cover an image
            // that had already arrived.
            bigEmojiView_->bindResourceImage(placeholder);
            if (loadable)
                bigEmojiView_->setImageWithURL(url);
        }
    }
}
