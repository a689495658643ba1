#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

// The reply box at the bottom of a thread page or floor page, as far as
// those pages drive it: what a reply is bound to (thread, post, sub-post,
// user), whether it answers the thread or a floor, and its keyboard. Main
// thread.
class ZQCPbReplyView : public ui::View {
public:
    // What a sent reply answers.
    enum ReplayStyle : int32_t { kThreadReply = 0, kFloorReply = 1 };

    static std::shared_ptr<ZQCPbReplyView> create(const ui::Rect& frame = {});

    std::shared_ptr<ui::ViewController> fatherViewController() const { return fatherViewController_.lock(); }
    void setFatherViewController(std::weak_ptr<ui::ViewController> controller) {
        fatherViewController_ = std::move(controller);
    }
    int32_t replayStyle() const { return replayStyle_; }
    void setReplayStyle(int32_t style) { replayStyle_ = style; }
    const std::optional<std::string>& threadId() const { return threadId_; }
    void setThreadId(std::optional<std::string> id) { threadId_ = std::move(id); }
    const std::optional<std::string>& replyUid() const { return replyUid_; }
    const std::optional<std::string>& postId() const { return postId_; }
    const std::optional<std::string>& subPostId() const { return subPostId_; }
    // What the input shows.
    const std::string& text() const { return text_; }
    bool isEditing() const { return editing_; }

    // Shows the box bound to the user, the post (or "0") and the sub-post
    // (or "0") with `content` in its input; opens the keyboard when asked.
    void setReplyContent(const std::optional<std::string>& content, const std::optional<std::string>& uid,
                         const std::optional<std::string>& postId, const std::optional<std::string>& subPostId,
                         bool beginEditing);
    // Closes the keyboard; the text stays unless told otherwise.
    void cancelKeyBoard(bool keepText);

protected:
    using ui::View::View;

private:
    std::weak_ptr<ui::ViewController> fatherViewController_;
    int32_t replayStyle_ = kThreadReply;
    std::optional<std::string> threadId_;
    std::optional<std::string> replyUid_;
    std::optional<std::string> postId_;
    std::optional<std::string> subPostId_;
    std::string text_;
    bool editing_ = false;
};
