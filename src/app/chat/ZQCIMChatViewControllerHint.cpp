// The new-message hint bar and the festive effects of the conversation
// screen.
#include "app/chat/ZQCIMChatViewController.h"

#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/themes/ZQCEggsFactory.h"

#include "platform/base/Json.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>
#include <charconv>

namespace {

// Turns the newest message of the list into a one-line hint in a bar just above the container
// view, and plays an effect for words found in recent messages. The bar is built on first use and
// kept in messageMetionLabel_ for reuse; a tap on it scrolls to the bottom and fades it out. The
// effects depend on unReadCount_, which sets how far back the search goes and is used up by it.
constexpr double kHintFadeSeconds = 0.3;
constexpr int64_t kEggsLookBack = 6;
constexpr const char* kHintIndent = "   ";

// Takes the type as a number or as digits in a string, so 2 and "2" both give 2. When from_chars
// finds no number or one out of range it leaves value at -1, which matches no part type and makes
// the caller skip the part.
int64_t hintPartType(const base::Value& type) {
    if (type.isNumber())
        return type.int64Value();
    int64_t value = -1;
    if (const std::string* text = type.string())
        std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

// The text of a text message's parts; none when its content is no list.
std::optional<std::string> hintTextOfParts(const std::optional<std::string>& content) {
    const base::Value parsed = base::Json::parse(content.value_or(""));
    auto parts = parsed.array();
    if (!parts)
        return std::nullopt;
    // Parts are joined in order: a type 0 part with text "Hi" and a type 2 part with c "a" give
    // "Hi[#a]". An empty list gives an empty text, not nullopt.
    std::string text;
    for (const base::Value& part : *parts) {
        auto dictionary = part.dictionaryView();
        if (!dictionary)
            continue;
        const int64_t type = hintPartType(dictionary->get("type"));
        if (type == 0) {
            if (const std::string* words = dictionary->lookup("text").string())
                text += *words;
        } else if (type == 2) {
            const std::string* face = dictionary->lookup("c").string();
            text += face ? "[#" + *face + "]" : std::string("[表情]");
        }
    }
    return text;
}

} // namespace

// Text messages are settled before the msgType check, so they need no msgType. A missing user name
// leaves just the indent and the colon as the lead.
std::optional<std::string> ZQCIMChatViewController::metionText(const ZQCIMMsgItem& item) const {
    const std::string sender = item.userInfo && item.userInfo->userName ? *item.userInfo->userName : "";
    const std::string lead = std::string(kHintIndent) + sender + "：";
    if (item.mediaType == ZQCIMMsgItem::kMediaText) {
        auto text = hintTextOfParts(item.content);
        if (!text)
            return std::nullopt;
        return lead + *text;
    }
    if (!item.msgType)
        return std::nullopt;
    switch (item.mediaType) {
    case ZQCIMMsgItem::kMediaPicture:
        return lead + "[图片]";
    case ZQCIMMsgItem::kMediaVoice:
        return lead + "[语音]";
    // System, activity, card and share lines carry the indent but no sender.
    case ZQCIMMsgItem::kMediaSystem:
        return std::string(kHintIndent) + item.content.value_or("");
    case ZQCIMMsgItem::kMediaBigEmoticon: {
        auto first = ZQCIMChatMsgUtility::convertContent2Dic(item.content);
        const std::string* face = first ? first->lookup("face_name").string() : nullptr;
        return lead + (face ? *face : std::string("[表情]"));
    }
    case ZQCIMMsgItem::kMediaGroupActivity:
        return std::string(kHintIndent) + "[群活动]";
    case ZQCIMMsgItem::kMediaOfficialForumCard:
    case ZQCIMMsgItem::kMediaShare:
        return std::string(kHintIndent) + "你有一条新消息";
    default:
        return std::nullopt;
    }
}

void ZQCIMChatViewController::showNewMessageMetionLabel() {
    const double containerTop = containerView()->frame().y();
    if (!messageMetionLabel_) {
        messageMetionLabel_ = ui::Label::create();
        messageMetionLabel_->setFrame({0, containerTop - kMetionLabelHeight, screenWidth(), kMetionLabelHeight});
        messageMetionLabel_->setTextColor(ui::Color::white(1));
        messageMetionLabel_->setBackgroundColor(ui::Color::black().withAlpha(0.4));
        messageMetionLabel_->setFont(ui::Font::boldSystemFont(12));
        messageMetionLabel_->setUserInteractionEnabled(true);
        messageMetionLabel_->addGestureRecognizer(ui::TapGestureRecognizer::create(
            base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { metionLabelClick(); }));
    }
    auto list = messageList();
    if (!list || list->empty())
        return;
    const auto& last = *list->back();
    auto text = metionText(last);
    // A text message whose content is no list leaves the bar as it was.
    if (last.mediaType == ZQCIMMsgItem::kMediaText && !text)
        return;
    if (text)
        messageMetionLabel_->setText(*text);
    const bool named = last.userInfo && last.userInfo->userName && !last.userInfo->userName->empty();
    // A bar already in the view just takes the new text. A message without a sender name does not
    // bring the bar up.
    if (!messageMetionLabel_->superview() && named) {
        messageMetionLabel_->setAlpha(1);
        auto frame = messageMetionLabel_->frame();
        // Placed again on each showing, since the container may have moved after the label was
        // made.
        frame.origin.y = containerTop - kMetionLabelHeight;
        messageMetionLabel_->setFrame(frame);
        view()->addSubview(messageMetionLabel_);
    }
}

void ZQCIMChatViewController::metionLabelClick() {
    scrollToBottomAnimated(!isScrollToBottomming());
    removeMetionLabel();
}

void ZQCIMChatViewController::removeMetionLabel() {
    // The animation blocks hold their own reference to the label, so they do not depend on the
    // member.
    auto label = messageMetionLabel_;
    if (!label)
        return;
    ui::ViewAnimation::animate(
        kHintFadeSeconds, [label] { label->setAlpha(0); },
        [label](bool) {
            // A hint shown again during the fade stays.
            if (label->alpha() == 0)
                label->removeFromSuperview();
        });
}

void ZQCIMChatViewController::showEggs(bool own) {
    // At most the last 6 messages are searched: with 20 unread and 50 in the list, indexes 44 to
    // 49.
    unReadCount_ = std::min(unReadCount_, kEggsLookBack);
    auto list = messageList();
    // A missing list counts as 0. A positive unReadCount_ then returns below and a zero one skips
    // the loop, so the null list is not dereferenced.
    const auto count = static_cast<int64_t>(list ? list->size() : 0);
    // Returns with the capped count kept, so a later call can search once the list has grown.
    if (count < unReadCount_)
        return;
    for (int64_t index = count - unReadCount_; index < count; ++index) {
        const auto& item = (*list)[static_cast<size_t>(index)];
        if (item->mediaType != ZQCIMMsgItem::kMediaText || item->style != (own ? 1 : 0))
            continue;
        auto first = ZQCIMChatMsgUtility::convertContent2Dic(item->content);
        const std::string* text = first ? first->lookup("text").string() : nullptr;
        if (!text)
            continue;
        // Removed before the new text is looked up, so effects do not pile up under the tag.
        if (auto old = view()->viewWithTag(kEggsViewTag))
            old->removeFromSuperview();
        // Goes from older to newer and stops at the first text that has an effect.
        if (auto eggs = ZQCEggsFactory::getTextChatEggsByText(*text)) {
            eggs->setTag(kEggsViewTag);
            view()->insertSubview(eggs, 1);
            eggs->stopAndRemoveFromSuperViewDelay(kEggsSeconds);
            break;
        }
    }
    // Cleared even when no effect was found, so the same messages are not searched again.
    unReadCount_ = 0;
}
