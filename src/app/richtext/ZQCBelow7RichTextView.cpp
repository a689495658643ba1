#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQCAttrProductor.h"
#include "app/richtext/ZQCBelow7RichTextParser.h"
#include "app/richtext/ZQCEmojiInfo.h"
#include "app/media/ZQCGifImageView.h"
#include "app/richtext/ZQCRichTextVoiceButtons.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCMainBundle.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/ImageView.h"
#include "platform/base/StringNumbers.h"

#include <cmath>

using MXPExtension::stringAtPath;

std::shared_ptr<ZQCBelow7RichTextView> ZQCBelow7RichTextView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCBelow7RichTextView>(new ZQCBelow7RichTextView(frame));
}

ZQCBelow7RichTextView::ZQCBelow7RichTextView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(false);
}

base::Utf16Range ZQCBelow7RichTextView::linkRange() const {
    std::lock_guard lock(frameMutex_);
    return linkRange_;
}

std::shared_ptr<const ui::TextLayout> ZQCBelow7RichTextView::getCoreTextFrame() {
    std::lock_guard lock(frameMutex_);
    if (!coreTextFrame_ && richTextVO_ && !richTextVO_->attributedString.empty())
        coreTextFrame_ = std::make_shared<const ui::TextLayout>(ZQCBelow7RichTextParser::layoutOf(*richTextVO_));
    return coreTextFrame_;
}

void ZQCBelow7RichTextView::drawRichTextContent() {
    for (auto recognizer : std::vector(gestureRecognizers()))
        removeGestureRecognizer(recognizer);
    for (auto subview : std::vector(subviews()))
        subview->removeFromSuperview();
    {
        std::lock_guard lock(frameMutex_);
        coreTextFrame_.reset();
    }
    setNeedsDisplay();
    if (!richTextVO_ || richTextVO_->attributedString.empty())
        return;
    getCoreTextFrame();
    for (const auto& record : richTextVO_->iVoiceArray)
        drawVoiceViewWithDict(record);
    drawVideoPlaceholders();
    drawXiaoYingClips();
    if (richTextVO_->isDisPic) {
        if (iDelegate_.drawImageWithArray)
            iDelegate_.drawImageWithArray(richTextVO_->iImageArray, *this);
        if (!richTextVO_->iBigEmojiArr.empty() && iDelegate_.drawBigEmojiWithArray)
            iDelegate_.drawBigEmojiWithArray(richTextVO_->iBigEmojiArr, *this);
    }
    for (const auto& record : richTextVO_->iEmojiArray)
        drawEmojiWithDic(record);
}

void ZQCBelow7RichTextView::drawVideoPlaceholders() {
    for (const auto& record : richTextVO_->iVedioArray) {
        const auto y = static_cast<double>(static_cast<int32_t>(
            MXPExtension::numberAtPath(record, "ypositon", base::Number(0)).doubleValue()));
        const ui::Size size = ui::sizeFromString(stringAtPath(record, "picsize").value_or(std::string()));
        auto placeholder = ui::ImageView::create(ZQCSkinImage::imageForKey("image_bjVideo_normal"));
        placeholder->setFrame({0, y, size.width, size.height});
        addSubview(placeholder);
    }
}

void ZQCBelow7RichTextView::drawXiaoYingClips() {
    std::weak_ptr<ZQCXiaoYingVideoViewDelegate> self =
        std::static_pointer_cast<ZQCBelow7RichTextView>(sharedView());
    for (const auto& record : richTextVO_->xiaoYingArray) {
        const auto y = static_cast<double>(static_cast<int32_t>(
            MXPExtension::numberAtPath(record, "ypositon", base::Number(0)).doubleValue()));
        const ui::Size size = ui::sizeFromString(stringAtPath(record, "picsize").value_or(std::string()));
        // The clip's laid-out size holds the 30 pt strip of the kit's logo.
        auto clip = ZQCXiaoYingVideoView::create({0, y, size.width, size.height}, 1);
        clip->bindData(richTextVO_->xiaoYingInfo);
        clip->setDelegate(self);
        addSubview(clip);
    }
}

void ZQCBelow7RichTextView::zqcXiaoYingVideoViewDidClickPlay(ZQCXiaoYingVideoView&, const base::Value& object) {
    if (iDelegate_.clickXiaoYingVideo)
        iDelegate_.clickXiaoYingVideo(object.dictionary());
}

void ZQCBelow7RichTextView::zqcXiaoYingVideoViewDidClickTail(ZQCXiaoYingVideoView&, const base::Value& object) {
    if (iDelegate_.clickXiaoYingTail)
        iDelegate_.clickXiaoYingTail(object.dictionary());
}

void ZQCBelow7RichTextView::drawEmojiWithDic(const ZQCRichTextRecord& record) {
    const ui::Point position = ui::pointFromString(stringAtPath(record, "xyposition").value_or(std::string()));
    const std::string name = stringAtPath(record, "name").value_or(std::string());
    const ui::Rect frame{position.x + 1, position.y, 18, 18};
    std::shared_ptr<ui::View> view;
    // Records of the "_face" style exist only for names of the emoticon
    // table, so the file name below never comes from content alone.
    if (ZQCEmojiInfo::sharedInstance()->getEmojiType(name) == "gif") {
        auto path = ZQCMainBundle::pathForResource(name, "gif");
        view = path ? ZQCGifImageView::getZQCGifImageViewWithContentPath(*path, {}) : nullptr;
    }
    if (!view)
        view = ui::ImageView::create(ZQCSkinImage::imageForKey(name));
    view->setFrame(frame);
    view->setTag(kObjectTag);
    addSubview(view);
}

void ZQCBelow7RichTextView::drawVoiceViewWithDict(const ZQCRichTextRecord& record) {
    const std::string duration = stringAtPath(record, "voiceDuration").value_or(std::string());
    if (duration.empty())
        return;
    const std::string md5 = stringAtPath(record, "voiceMD5").value_or(std::string());
    const ui::Point position = ui::pointFromString(stringAtPath(record, "xyposition").value_or(std::string()));
    std::shared_ptr<ZQCVoiceButtonBase> button;
    switch (voiceViewType_) {
    case 0:
    case 1:
        button = ZQCIMVoiceView::initWithDuration(base::integerValue(duration), voiceViewType_ == 0 ? 1 : 0);
        button->setFrame({{0, 0}, button->frame().size});
        setFrame({frame().origin, button->frame().size});
        break;
    case 2:
    case 3:
        button = ZQCVoiceView::initWithLargeStyle(voiceViewType_ == 2);
        break;
    default:
        return;
    }
    if (!isAllowVoiceLongPress_)
        button->removeLongRecognizer();
    button->bindTime(duration, md5);
    if (voiceViewType_ >= 2)
        button->setFrame({position, button->frame().size});
    button->setPlayHandler(base::bindWeak(*this, &ZQCBelow7RichTextView::play));
    button->setTag(kObjectTag);
    button->setIdentifier(identifier_);
    addSubview(button);
}

void ZQCBelow7RichTextView::play() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("PBAndFloorVoicePlay", 2);
    if ((voiceViewType_ == 0 || voiceViewType_ == 1) && iDelegate_.clickIMVoiceView)
        iDelegate_.clickIMVoiceView(identifier_);
}

void ZQCBelow7RichTextView::reFreshLinkWithRange(base::Utf16Range range) {
    {
        std::lock_guard lock(frameMutex_);
        linkRange_ = range;
    }
    setNeedsDisplay();
}

void ZQCBelow7RichTextView::draw(ui::DrawingContext& context, const ui::Rect&) const {
    std::shared_ptr<const ui::TextLayout> layout;
    base::Utf16Range range;
    {
        std::lock_guard lock(frameMutex_);
        layout = coreTextFrame_;
        range = linkRange_;
    }
    if (!layout || !superview())
        return;
    if (range.length != 0) {
        const ui::Color fill = ZQCResColor::colorForKey("F", ZQCResColor::ColorType::Other, 0.15);
        for (const ui::TextLine& line : layout->lines()) {
            std::optional<ui::Rect> pending;
            auto flush = [&] {
                if (pending)
                    context.canvas().fillRect(*pending, fill);
                pending.reset();
            };
            for (const ui::GlyphRun& run : line.runs) {
                const bool inLink = run.range.location < range.end() && range.location < run.range.end();
                if (!inLink) {
                    flush();
                    continue;
                }
                const double left = std::floor(line.origin.x + run.xOffset) - 1;
                const double top = std::floor(line.origin.y - run.ascent) - 1;
                const double right = std::ceil(line.origin.x + run.xOffset + run.width) + 1;
                const double bottom = std::ceil(line.origin.y + run.descent) + 1;
                const ui::Rect box{left, top, right - left, bottom - top};
                pending = pending ? pending->united(box) : box;
            }
            flush();
        }
    }
    context.drawText(*layout, {0, 0});
}
