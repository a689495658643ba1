/*
 * Keeps a reply box's text apart for each target it is bound to, and asks the page whether posting
 * is allowed. setReplyContent stores the text of the old binding, switches to the new one and
 * brings back what was typed there. savedTexts_ holds these drafts under the key from bindingKey,
 * so the text has to be stored before any part of the binding changes.
 */
#include "app/composer/ZQCPbReplyView.h"

#include "app/composer/ZQCFloorPostQuery.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/text/TextView.h"

namespace {

constexpr double kReplyBoxTextInset = 8;

std::string replyBindingPart(const std::optional<std::string>& value) {
    return value && !value->empty() ? *value : std::string("0");
}

} // namespace

std::shared_ptr<ZQCPbReplyView> ZQCPbReplyView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCPbReplyView> view(new ZQCPbReplyView(frame));
    view->layoutUI(frame);
    return view;
}

ZQCPbReplyView::ZQCPbReplyView(const ui::Rect& frame) : ui::View(frame) {
}

void ZQCPbReplyView::layoutUI(const ui::Rect& frame) {
    setBackgroundColor(ui::Color::opaqueWhite());
    // The inset counts on both sides: a frame of 320 by 50 gives a text view of 304 by 34.
    textView_ = ui::TextView::create({kReplyBoxTextInset, kReplyBoxTextInset, frame.width() - 2 * kReplyBoxTextInset,
                                      frame.height() - 2 * kReplyBoxTextInset});
    textView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    addSubview(textView_);
}

void ZQCPbReplyView::initInputBarWithStyleOptions(uint32_t options) {
    styleOptions_ = options;
}

void ZQCPbReplyView::layoutInputBarWithStyleOptions(uint32_t options, std::optional<std::string> voiceTip) {
    styleOptions_ = options;
    voiceTip_ = std::move(voiceTip);
}

void ZQCPbReplyView::beginEditting() {
    isEditing_ = true;
    textView_->becomeFirstResponder();
}

// A missing or empty part counts as "0", so user "7" without a post or reply gives "7|0|0".
std::string ZQCPbReplyView::bindingKey() const {
    return replyBindingPart(replyUid_) + "|" + replyBindingPart(postId_) + "|" + replyBindingPart(subPostId_);
}

// Empty text removes the draft instead of storing it, so that the next setReplyContent for this
// binding falls back to its own text.
void ZQCPbReplyView::keepTypedText() {
    if (textView_->text().empty())
        savedTexts_.erase(bindingKey());
    else
        savedTexts_[bindingKey()] = textView_->text();
}

void ZQCPbReplyView::setReplyContent(const std::optional<std::string>& text, const std::optional<std::string>& uid,
                                     const std::optional<std::string>& postId,
                                     const std::optional<std::string>& subPostId, bool beginEditing) {
    // Has to run before the ids below change, or the old text would be filed under the new target.
    keepTypedText();
    setHidden(false);
    replyUid_ = uid;
    postId_ = replyBindingPart(postId);
    subPostId_ = replyBindingPart(subPostId);
    const auto saved = savedTexts_.find(bindingKey());
    textView_->setText(saved != savedTexts_.end() ? saved->second : text.value_or(""));
    if (beginEditing)
        beginEditting();
}

void ZQCPbReplyView::cancelKeyBoard(bool keepText) {
    if (keepText)
        keepTypedText();
    else
        textView_->setText("");
    isEditing_ = false;
    textView_->resignFirstResponder();
}

// Only raises a flag for others to read; it stays up until setIsCancleUpload lowers it.
void ZQCPbReplyView::cancelUpload() {
    isCancleUpload_ = true;
}

void ZQCPbReplyView::onSuperViewWillDisappear() {
    cancelKeyBoard(true);
}

// Posting is allowed unless the page clearly refuses: no page, no answer or an answer without the
// key all count as yes. An answer of "0" gives false and "1" gives true.
bool ZQCPbReplyView::pageAllowsSending() const {
    auto page = father_.lock();
    if (!page)
        return true;
    auto query = std::make_shared<ZQCFloorPostQuery>();
    query->page = page;
    auto answer = MXPMessageManager::sharedInstance()->runTask(
        std::make_shared<MXPCustomRequestMessage>(ZQCFloorPostQuery::kCommand, base::Value(query)));
    if (!answer)
        return true;
    const auto canSend = MXPExtension::stringAtPath(answer->dataConfig.dictionary(), ZQCFloorPostQuery::kCanSendKey);
    return !canSend || base::longLongValue(*canSend) != 0;
}
