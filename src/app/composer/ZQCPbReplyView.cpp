#include "app/composer/ZQCPbReplyView.h"

std::shared_ptr<ZQCPbReplyView> ZQCPbReplyView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCPbReplyView>(new ZQCPbReplyView(frame));
}

void ZQCPbReplyView::setReplyContent(const std::optional<std::string>& content, const std::optional<std::string>& uid,
                                     const std::optional<std::string>& postId,
                                     const std::optional<std::string>& subPostId, bool beginEditing) {
    setHidden(false);
    replyUid_ = uid;
    postId_ = postId && !postId->empty() ? *postId : std::string("0");
    subPostId_ = subPostId && !subPostId->empty() ? *subPostId : std::string("0");
    text_ = content.value_or(std::string());
    editing_ = beginEditing;
}

void ZQCPbReplyView::cancelKeyBoard(bool keepText) {
    editing_ = false;
    if (!keepText)
        text_.clear();
}
