/*
 * Turns measured records into subviews: an image or animation for an emoticon, a button for a
 * voice clip. The voice button kind, the long-press flag and the identifier must be set before a
 * voice record is drawn, because they are applied when its button is made. The button then reports
 * to this view as its delegate, and a chat bubble's start of play is passed on to the owner.
 */
#include "app/richtext/ZQRichTextView.h"

#include "app/media/ZQCGifImageView.h"
#include "app/richtext/ZQCEmojiInfo.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCMainBundle.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"

using MXPExtension::stringAtPath;

ZQRichTextView::ZQRichTextView(const ui::Rect& frame) : ui::View(frame) {
    // An emoticon has a fixed 18 pt frame that may reach past the view's edge; without clipping it
    // still shows whole.
    setClipsToBounds(false);
}

void ZQRichTextView::drawEmojiWithDic(const ZQCRichTextRecord& record) {
    const ui::Point position = ui::pointFromString(stringAtPath(record, "xyposition").value_or(std::string()));
    const std::string name = stringAtPath(record, "name").value_or(std::string());
    // A position of (10, 40) gives a frame from 11 to 29 across and from 40 to 58 down.
    const ui::Rect frame{position.x + 1, position.y, 18, 18};
    std::shared_ptr<ui::View> view;
    // Records of the "_face" style exist only for names of the emoticon
    // table, so the file name below never comes from content alone.
    if (ZQCEmojiInfo::sharedInstance()->getEmojiType(name) == "gif") {
        auto path = ZQCMainBundle::pathForResource(name, "gif");
        view = path ? ZQCGifImageView::getZQCGifImageViewWithContentPath(*path, {}) : nullptr;
    }
    // Serves still emoticons and also a "gif" one whose file is not found in the bundle.
    if (!view)
        view = ui::ImageView::create(ZQCSkinImage::imageForKey(name));
    view->setFrame(frame);
    view->setTag(kObjectTag);
    addSubview(view);
}

void ZQRichTextView::drawVoiceViewWithDict(const ZQCRichTextRecord& record) {
    const std::string duration = stringAtPath(record, "voiceDuration").value_or(std::string());
    if (duration.empty())
        return;
    const std::string md5 = stringAtPath(record, "voiceMD5").value_or(std::string());
    const ui::Point position = ui::pointFromString(stringAtPath(record, "xyposition").value_or(std::string()));
    // `button` carries the steps common to both kinds, while `bubble` or `post` points to the same
    // object and later tells which delegate interface to set.
    std::shared_ptr<ZQCIMVoiceView> bubble;
    std::shared_ptr<ZQCVoiceView> post;
    std::shared_ptr<ZQCVoiceButtonBase> button;
    switch (voiceViewType_) {
    case 0:
    case 1:
        // The argument is the reverse of the view's kind: kind 0 passes 1 and kind 1 passes 0.
        button = bubble = ZQCIMVoiceView::initWithDuration(base::integerValue(duration), voiceViewType_ == 0 ? 1 : 0);
        button->setFrame({{0, 0}, button->frame().size});
        // The view keeps its origin and takes the bubble's size, so the record's position plays no
        // part for kinds 0 and 1.
        setFrame({frame().origin, button->frame().size});
        break;
    case 2:
    case 3:
        button = post = ZQCVoiceView::initWithLargeStyle(voiceViewType_ == 2);
        break;
    default:
        return;
    }
    if (!isAllowVoiceLongPress_)
        button->removeLongRecognizer();
    button->bindTime(duration, md5);
    // Only the origin comes from the record; the size is the button's own.
    if (post)
        post->setFrame({position, post->frame().size});
    // Told from now on, not for a clip that was already playing when bound.
    auto self = std::static_pointer_cast<ZQRichTextView>(sharedView());
    // The view implements both voice delegate interfaces, and the cast picks the one this button
    // expects.
    if (bubble)
        bubble->setDelegate(std::static_pointer_cast<ZQCIMVoiceViewDelegate>(self));
    else
        post->setDelegate(std::static_pointer_cast<ZQCVoiceViewDelegate>(self));
    button->setTag(kObjectTag);
    button->setIdentifier(identifier_);
    addSubview(button);
}

void ZQRichTextView::play() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("PBAndFloorVoicePlay", 2);
    // The identifier is read at this moment, so one set after the button was made is the one
    // reported.
    if (voiceViewType_ == 0 || voiceViewType_ == 1)
        tellDelegate(MZQRichTextViewDelegate::kClickIMVoiceView,
                     [&](MZQRichTextViewDelegate& delegate) { delegate.clickIMVoiceView(identifier_); });
}
