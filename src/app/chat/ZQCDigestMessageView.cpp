/*
 * Draws a chat card telling of a reply: a title, up to three lines of content, the quoted text on
 * its own background and the forum name at the bottom. create() builds the subviews once, and
 * bindData() fills them and moves those below the content to suit its height. messageHeight()
 * gives the card's height without needing a view. The frame should have that height before
 * bindData() runs, since the forum name is placed from the bottom edge.
 */
#include "app/chat/ZQCDigestMessageView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/items/ZQCReplyItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>

namespace {

constexpr double kDigestMaxContentHeight = 51;

std::shared_ptr<ui::Label> digestLabel(const ui::Rect& frame, const ui::Font& font, std::string_view colorKey) {
    auto label = ui::Label::create(frame);
    label->setFont(font);
    label->setTextColor(ZQCResColor::contColorForKey(colorKey));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

std::shared_ptr<ZQCDigestMessageView> ZQCDigestMessageView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCDigestMessageView> view(new ZQCDigestMessageView(frame));
    view->setupSubviews();
    return view;
}

void ZQCDigestMessageView::setupSubviews() {
    const double w = frame().width();
    const double h = frame().height();
    auto background = ui::ImageView::create(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_chat_prompt"), {5, 5, 5, 5}));
    background->setFrame({0, 0, w, h});
    background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    addSubview(background);

    titleLabel_ = digestLabel({13, 13, w - 26, 16}, ui::Font::boldSystemFont(16), "B");
    addSubview(titleLabel_);
    // Starts at 13 + 16 + 5 = 34 with no height; bindData() sets the height and measures the lower
    // views from this label's bottom.
    contentLabel_ = digestLabel({13, titleLabel_->frame().maxY() + 5, w - 26, 0}, ui::Font::systemFont(14), "B");
    contentLabel_->setNumberOfLines(3);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addSubview(contentLabel_);
    // Added before the quote label so that the quote is drawn on top of it.
    bgView_ = ui::ImageView::create(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey("cent_pic_news_black"), {10, 30, 10, 30}));
    bgView_->setFrame({8, 0, w - 16, 35});
    addSubview(bgView_);
    forumLabel_ = digestLabel({13, (h - 12) / 2, w - 26, 12}, ui::Font::systemFont(12), "C");
    addSubview(forumLabel_);
    quoteLabel_ = digestLabel({13, 0, w - 26, 14}, ui::Font::systemFont(14), "C");
    addSubview(quoteLabel_);
}

double ZQCDigestMessageView::contentHeight(const ZQCReplyItem* reply) {
    const std::string text = reply ? reply->content.value_or("") : std::string();
    if (text.empty())
        return 0;
    // The label wraps at its view's width less 26, so this measurement matches it when the view is
    // layoutWidth() - 28 wide. Change the side margins and this figure together.
    const double width = ZQCGroupBubbleView::layoutWidth() - 54;
    const double height = ui::TextEngine::current()
                              ->sizeOfText(text, ui::Font::systemFont(14), {width, 0}, ui::LineBreakMode::WordWrap)
                              .height;
    // Text measuring 34 stays 34, while 70 is cut to 51 and the label truncates its tail.
    return std::min(height, kDigestMaxContentHeight);
}

double ZQCDigestMessageView::messageHeight(const ZQCReplyItem* reply) {
    // The 110 covers all but the content. With content 51 high the card is 161: content ends at
    // 85, the quote's background spans 87 to 122, and the forum name spans 135 to 147, leaving 14
    // below.
    return contentHeight(reply) + 110;
}

void ZQCDigestMessageView::bindData(const std::shared_ptr<ZQCReplyItem>& reply) {
    // A null reply leaves the texts and positions of the last binding in place.
    if (!reply)
        return;
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    // Both ids must be present and equal; if either is missing, the card is worded as the other
    // person's reply.
    const bool mine = reply->replyer && reply->replyer->uID && me && *reply->replyer->uID == *me;
    // Every type other than "1" is worded as a reply in a thread and quotes the title instead of
    // quoteContent.
    const bool comment = reply->type == "1";
    if (comment) {
        titleLabel_->setText(mine ? "你在评论中回复了他" : "他在评论中回复了你");
        quoteLabel_->setText((mine ? "我回复的评论：" : "回复我的评论：") + reply->quoteContent.value_or(""));
    } else {
        titleLabel_->setText(mine ? "你在主题贴中回复了他" : "他在主题贴中回复了你");
        quoteLabel_->setText((mine ? "我回复的主题：" : "回复我的主题：") + reply->title.value_or(""));
    }
    contentLabel_->setText(reply->content.value_or(""));
    const ui::Rect content = contentLabel_->frame();
    // This has to come before contentBottom is read below, or the quote would be placed by the
    // previous reply's height.
    contentLabel_->setFrame({content.x(), content.y(), content.width(), contentHeight(reply.get())});
    forumLabel_->setText(reply->fname.value_or("") + "吧");
    const ui::Rect forum = forumLabel_->frame();
    forumLabel_->setFrame({forum.x(), frame().height() - 14 - forum.height(), forum.width(), forum.height()});
    const double contentBottom = contentLabel_->frame().maxY();
    const ui::Rect quoteBackground = bgView_->frame();
    bgView_->setFrame({quoteBackground.x(), contentBottom + 2, quoteBackground.width(), quoteBackground.height()});
    const ui::Rect quote = quoteLabel_->frame();
    // The quote starts 12 below the top of its background, which begins at contentBottom + 2.
    quoteLabel_->setFrame({quote.x(), contentBottom + 14, quote.width(), quote.height()});
}
