// The bubble's class operations that size a bubble and the bubble's part of
// a row before any bubble view exists.

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/cells/ZQCChatTextMeasure.h"
#include "app/chat/ZQCGroupBubbleContent.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pictures are fitted into a square of the first value, and neither side is shown shorter than the
// second.
constexpr double kBubblePictureSide = 100;
constexpr double kBubblePictureShortSide = 60;

double sizesApplicationWidth() {
    return ui::Screen::main().bounds().width();
}

// A dictionary entry as text; numbers in decimal.
std::string sizesTextAt(const base::Dictionary* dictionary, std::string_view key) {
    if (!dictionary)
        return {};
    const base::Value& value = dictionary->lookup(key);
    if (const auto* text = value.string())
        return *text;
    if (value.isInt())
        return std::to_string(value.int64Value());
    return {};
}

// Takes a number as it is and parses text; a missing entry or one of another type gives 0. Values
// that aren't finite also become 0, so one bad entry can't spoil a sum.
double sizesNumberAt(const base::Dictionary* dictionary, std::string_view key) {
    if (!dictionary)
        return 0;
    const base::Value& value = dictionary->lookup(key);
    const double number = value.isNumber() ? value.doubleValue() : base::doubleValue(sizesTextAt(dictionary, key));
    return std::isfinite(number) ? number : 0;
}

} // namespace

// Empty text has a zero size and the engine isn't asked, so callers are left with just the padding
// they add.
ui::Size ZQCGroupBubbleView::textSize(std::string_view text, const ui::Font& font, double width,
                                      ui::LineBreakMode mode) {
    if (text.empty())
        return {};
    return ui::TextEngine::current()->sizeOfText(text, font, {width, 0}, mode);
}

// Rows are laid out against this width, while tips and system message sizes use the main screen's
// bounds.
double ZQCGroupBubbleView::layoutWidth() {
    return static_cast<double>(getZQCScreenWidth());
}

ui::Size ZQCGroupBubbleView::calculateSizeForText(const std::optional<std::string_view>& text, const ui::Font& font,
                                                  double maxWidth, int64_t maxLineNumber) {
    return ZQCChatTextMeasure::calculateSizeForText(text, font, maxWidth, maxLineNumber);
}

ui::Size ZQCGroupBubbleView::scaleToSize(double width, double height) {
    // A side the sender left out or wrote as zero has no proportions to keep.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return {kBubblePictureSide, kBubblePictureShortSide};
    // The smaller ratio makes the longer side exactly 100, and small pictures grow as well: 50 by
    // 40 becomes 100 by 80.
    const double k = std::min(kBubblePictureSide / width, kBubblePictureSide / height);
    // A long, narrow picture would fall under 60 on one side, so it gets a fixed shape and loses
    // its proportions. 400 by 200 scales to 100 by 50 and is shown at 100 by 60. A square comes
    // out at 100 by 100 and never gets here.
    if (k * width < kBubblePictureShortSide || k * height < kBubblePictureShortSide)
        return width > height ? ui::Size{kBubblePictureSide, kBubblePictureShortSide}
                              : ui::Size{kBubblePictureShortSide, kBubblePictureSide};
    return {k * width, k * height};
}

// Content from which no size can be read gives a zero size, not the default that scaleToSize uses
// for a bad side.
ui::Size ZQCGroupBubbleView::imageShowSize(const ZQCIMMsgItem* item) {
    const auto size = item ? ZQCGroupBubbleContent::pictureSize(item->content.value_or("")) : std::nullopt;
    if (!size)
        return {};
    return scaleToSize(size->width, size->height);
}

// Adds 30 to the width, with a minimum of 45, and 24 to the height. A message without laid-out
// text counts as 0 by 0, and a negative text height as 0. bubbleSize takes 5 off this height
// again.
ui::Size ZQCGroupBubbleView::bubbleSizeForText(const ZQCIMMsgItem* item) {
    const auto* vo = item ? item->iRichTextVO.get() : nullptr;
    const double width = vo ? vo->richRealWidth : 0;
    const double height = vo ? std::max(vo->richTextHight, 0.0) : 0;
    return {std::max(width + 30, 45.0), height + 8 + 4 + 8 + 4};
}

ui::Size ZQCGroupBubbleView::bubbleSizeForImage(const ZQCIMMsgItem* item) {
    return imageShowSize(item);
}

// Cuts the fraction off, while the label in layoutVoice rounds up: "9.8" is 9 for the bubble's
// width and 10 on the label. The clamp keeps the cast within the integer's range, and negative
// lengths are passed on.
int64_t ZQCGroupBubbleView::voiceSeconds(const std::optional<std::string>& duration) {
    if (!duration)
        return 0;
    const double seconds = base::doubleValue(*duration);
    if (!std::isfinite(seconds))
        return 0;
    return static_cast<int64_t>(std::clamp(seconds, -1e9, 1e9));
}

// The width grows by 8 a second up to 9 seconds and by 2 a second up to 29, then stays at 192. So
// 1 second gives 80, 9 gives 144, 10 gives 152 and 29 gives 190. A missing or empty duration gives
// a zero size, but one that reads as 0 gives 80.
ui::Size ZQCGroupBubbleView::bubbleSizeForVoice(const ZQCIMMsgItem* item) {
    if (!item || !item->duration || item->duration->empty())
        return {};
    const int64_t n = voiceSeconds(item->duration);
    double width = 192;
    if (n <= 0)
        width = 80;
    else if (n <= 9)
        width = 8.0 * static_cast<double>(n) + 72;
    else if (n <= 29)
        width = 2.0 * static_cast<double>(n) + 132;
    return {width, 40};
}

ui::Size ZQCGroupBubbleView::bubbleSizeforMessage(const std::optional<std::string>& text) {
    return textSize(text.value_or(""), ui::Font::systemFont(14), 0.6 * sizesApplicationWidth());
}

// The same parts as the add-friend box in layoutTip: margin, text, gap, button, margin, at the
// fixed height of 46.
ui::Size ZQCGroupBubbleView::bubbleSizeForGroupNotFriendMessage(const std::optional<std::string>& text) {
    return {textSize(text.value_or(""), ui::Font::systemFont(14), 196).width + 10 + 8 + 70 + 8, 46};
}

ui::Size ZQCGroupBubbleView::bubbleSizeForGroupInvite() {
    return {Hardware::isIphone6PlusNormal() ? 300.0 : 232.0, 131};
}

// Without a message the card has no height. Font and width must match cellHeightForRobot, which
// repeats this measure and adds 20 for the row.
ui::Size ZQCGroupBubbleView::bubbleSizeForRobot(const ZQCIMMsgItem* item) {
    const std::string message = sizesTextAt(item ? item->contentDic.get() : nullptr, "robotMessage");
    const double height = message.empty() ? 0 : textSize(message, ui::Font::systemFont(16), 203).height + 10 + 62;
    return {235, height};
}

ui::Size ZQCGroupBubbleView::bubbleSizeForShare(const ZQCIMMsgItem* item) {
    const double width = layoutWidth();
    const auto share = getShareContent(item);
    const std::string title = share ? share->themeTitle : std::string();
    // The title counts for 40 at most, so a long one gives 127, or 167 with a button. For a layout
    // width of 375 the title is measured at 231 and the bubble is 265 wide.
    double height =
        std::min(textSize(title, ui::Font::boldSystemFont(16), width - 144, ui::LineBreakMode::CharWrap).height, 40.0) +
        87;
    if (share && share->button && !share->button->empty())
        height += 40;
    return {width - 110, height};
}

// Only text and pictures add a height of their own; other kinds get the minimum of 55. Incoming
// text 60 high gives 96, and 114 with the name line.
double ZQCGroupBubbleView::cellHeightForItem(const ZQCIMMsgItem* item, int32_t style) {
    if (!item)
        return 0;
    double height = 0;
    if (item->mediaType == ZQCIMMsgItem::kMediaText) {
        const double text = item->iRichTextVO ? std::max(item->iRichTextVO->richTextHight, 0.0) : 0;
        height = text + 8 + 8 + 8 + 8 + 4;
    } else if (item->mediaType == ZQCIMMsgItem::kMediaPicture) {
        height = imageShowSize(item).height + 8 + 8 + 8;
    }
    // The minimum leaves room for the 40-high avatar beside a short message.
    height = std::max(height, 55.0);
    // The 18 is the same offset setContent puts above incoming bubbles, and types 1 and 3 are left
    // out in both places. If the two differ, bubbles no longer fit their rows.
    if (style != 1 && item->msgUserType != 1 && item->msgUserType != 3)
        height += 18;
    return height;
}

// The incoming row is higher by the 18 of the name line. The sender's type isn't known here, so it
// can't change the result.
double ZQCGroupBubbleView::cellHeightForVoiceWithbubbleMessageStyle(int32_t style) {
    return style == 1 ? 56 : 74;
}

// Both forms leave 15 under the box layoutTip draws from 5 down: 5 + 46 + 15 is 66, and a text box
// takes 5 + (text + 8) + 15. The font of 12 and the width of 250 must stay the same as there.
double ZQCGroupBubbleView::cellHeightForMessage(const ZQCIMMsgItem* item) {
    if (!item)
        return 50;
    if (item->msgAddFriendButtonType == "1")
        return 66;
    if (!item->content || item->content->empty())
        return 50;
    return textSize(*item->content, ui::Font::systemFont(12), 250).height + 8 + 20;
}

// The bubble and the row height come from one calculation, so they can't drift apart.
ui::Size ZQCGroupBubbleView::bubbleSizeForBigEmoji(const ZQCIMMsgItem* item) {
    return bigEmojiSizes(item).bubble;
}

double ZQCGroupBubbleView::cellHeightForBigEmoji(const ZQCIMMsgItem* item) {
    return bigEmojiSizes(item).row;
}

double ZQCGroupBubbleView::cellHeightForGroupInvite() {
    return 176;
}

double ZQCGroupBubbleView::cellHeightForChatRoomTopic(const ZQCIMMsgItem* item) {
    // The fourteen spaces take up room at the start of the first line, so the title wraps earlier
    // than its own text would.
    const std::string title = std::string(14, ' ') + (item ? item->chatTopicTitle.value_or("") : std::string());
    const std::string content = item ? item->chatTopicContent.value_or("") : std::string();
    return textSize(title, ui::Font::systemFont(14), 268, ui::LineBreakMode::CharWrap).height +
           textSize(content, ui::Font::systemFont(12), 268, ui::LineBreakMode::CharWrap).height + 30;
}

double ZQCGroupBubbleView::cellHeightForGroupActivities(const ZQCIMMsgItem* item) {
    const auto& activity = item ? item->createGroupActivitiesItem : nullptr;
    return activity && activity->gActivityArea && !activity->gActivityArea->empty() ? 93 : 75;
}

// Starts from a margin of 10 in the chat or 30 elsewhere and adds what each message type needs.
// Type 99 ignores the margin and is a fixed 30; an unknown type is the margin alone.
double ZQCGroupBubbleView::cellHeightForOfficialForum(const ZQCIMMsgItem* item) {
    if (!item)
        return 0;
    const double m = item->isInChat ? 10 : 30;
    switch (item->officialForumMsgType) {
    case 1:
        return m + calculateSizeForText(item->content, ui::Font::systemFont(16), 270, 0).height + 12;
    case 2:
        return m + officialForumPictureHeight(*item) + 12;
    case 7: {
        const auto* cards = item->contentArr.get();
        const size_t n = cards ? cards->count() : 0;
        double height = 0;
        if (n < 2) {
            // With no entries this stays null, the title and text read as empty, and only the
            // fixed parts count.
            const auto* first = n == 1 ? (*cards)[0].dictionaryView() : nullptr;
            const std::string title = sizesTextAt(first, "title");
            const std::string text = sizesTextAt(first, "text");
            height = m + calculateSizeForText(title, ui::Font::boldSystemFont(18), 260, 2).height + 136 +
                     calculateSizeForText(text, ui::Font::systemFont(14), 270, 3).height + 44;
        } else {
            // Three entries outside the chat give 30 + 180 + 100 = 310, or 340 once there are
            // counts to show.
            height = m + 60.0 * static_cast<double>(n) + 100;
        }
        double pv = 0;
        double zan = 0;
        // The counts are summed over the entries, so a single entry with a positive count is
        // enough to add the line for the whole card.
        for (size_t i = 0; i < n; ++i) {
            pv += sizesNumberAt((*cards)[i].dictionaryView(), "pv");
            zan += sizesNumberAt((*cards)[i].dictionaryView(), "zan");
        }
        if (pv > 0 || zan > 0)
            height += n == 1 ? 20 : 30;
        return height;
    }
    case 99:
        return 30;
    default:
        return m;
    }
}

double ZQCGroupBubbleView::cellHeightForRobot(const ZQCIMMsgItem* item) {
    const std::string message = sizesTextAt(item ? item->contentDic.get() : nullptr, "robotMessage");
    // The 20 is the space a row keeps beyond its card, so a card without a message, whose bubble
    // height is 0, still gets that much.
    if (message.empty())
        return 20;
    return textSize(message, ui::Font::systemFont(16), 203).height + 10 + 62 + 20;
}

double ZQCGroupBubbleView::cellHeightForShare(const ZQCIMMsgItem* item) {
    return bubbleSizeForShare(item).height;
}
