#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class TextView;
class ViewController;
} // namespace ui

class ZQCPbReplayViewDelegate;

// The reply box at the bottom of a thread or floor page: what it answers
// (thread, post, reply inside a floor, user), the forum and token it posts
// with, and the text typed for each of those bindings. Before it sends from
// a floor page it asks the page, through the query command, whether posting
// is allowed there. Main thread.
class ZQCPbReplyView : public ui::View {
public:
    // Input bar options: no picture-count badge, no recorded-voice badge.
    static constexpr uint32_t kHidePictureBadge = 256;
    static constexpr uint32_t kHideVoiceBadge = 512;
    // Reply styles: to the thread, inside a floor.
    static constexpr int32_t kReplyThread = 0;
    static constexpr int32_t kReplyFloor = 1;

    static std::shared_ptr<ZQCPbReplyView> create(const ui::Rect& frame = {});

    void initInputBarWithStyleOptions(uint32_t options);
    void layoutInputBarWithStyleOptions(uint32_t options, std::optional<std::string> voiceTip);
    uint32_t inputBarStyleOptions() const { return styleOptions_; }
    const std::optional<std::string>& disableSendVoiceTip() const { return voiceTip_; }
    // The text being typed.
    const std::shared_ptr<ui::TextView>& growingTextView() const { return textView_; }
    void beginEditting();

    // Shows the box and binds it to `uid`, `postId` and `subPostId` ("0"
    // when missing); shows the text kept for that binding, else `text`.
    void setReplyContent(const std::optional<std::string>& text, const std::optional<std::string>& uid,
                         const std::optional<std::string>& postId, const std::optional<std::string>& subPostId,
                         bool beginEditing);
    // Closes the keyboard; the typed text stays when `keepText`.
    void cancelKeyBoard(bool keepText);
    void cancelUpload();
    void onSuperViewWillDisappear();
    // Asks the page's query command whether it may post; false when it
    // answered no (the page has said why).
    bool pageAllowsSending() const;

    std::shared_ptr<ui::ViewController> fatherViewController() const { return father_.lock(); }
    void setFatherViewController(std::weak_ptr<ui::ViewController> father) { father_ = std::move(father); }
    std::shared_ptr<ZQCPbReplayViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCPbReplayViewDelegate> delegate) { delegate_ = std::move(delegate); }
    int32_t replayStyle() const { return replayStyle_; }
    void setReplayStyle(int32_t style) { replayStyle_ = style; }
    const std::optional<std::string>& threadId() const { return threadId_; }
    void setThreadId(std::optional<std::string> value) { threadId_ = std::move(value); }
    const std::optional<std::string>& replyUid() const { return replyUid_; }
    void setReplyUid(std::optional<std::string> value) { replyUid_ = std::move(value); }
    const std::optional<std::string>& postId() const { return postId_; }
    void setPostId(std::optional<std::string> value) { postId_ = std::move(value); }
    const std::optional<std::string>& subPostId() const { return subPostId_; }
    void setSubPostId(std::optional<std::string> value) { subPostId_ = std::move(value); }
    const std::optional<std::string>& barName() const { return barName_; }
    void setBarName(std::optional<std::string> value) { barName_ = std::move(value); }
    const std::optional<std::string>& forumId() const { return forumId_; }
    void setForumId(std::optional<std::string> value) { forumId_ = std::move(value); }
    const std::optional<std::string>& replyNumStr() const { return replyNumStr_; }
    void setReplyNumStr(std::optional<std::string> value) { replyNumStr_ = std::move(value); }
    const std::optional<std::string>& zqs() const { return zqs_; }
    void setZqs(std::optional<std::string> value) { zqs_ = std::move(value); }
    bool isCancleUpload() const { return isCancleUpload_; }
    void setIsCancleUpload(bool value) { isCancleUpload_ = value; }
    const std::optional<std::string>& repostID() const { return repostID_; }
    void setRepostID(std::optional<std::string> value) { repostID_ = std::move(value); }
    bool isEditing() const { return isEditing_; }

protected:
    explicit ZQCPbReplyView(const ui::Rect& frame);

private:
    void layoutUI(const ui::Rect& frame);
    std::string bindingKey() const;
    void keepTypedText();

    std::shared_ptr<ui::TextView> textView_;
    uint32_t styleOptions_ = 0;
    std::optional<std::string> voiceTip_;
    std::weak_ptr<ui::ViewController> father_;
    std::weak_ptr<ZQCPbReplayViewDelegate> delegate_;
    int32_t replayStyle_ = kReplyThread;
    std::optional<std::string> threadId_;
    std::optional<std::string> replyUid_;
    std::optional<std::string> postId_;
    std::optional<std::string> subPostId_;
    std::optional<std::string> barName_;
    std::optional<std::string> forumId_;
    std::optional<std::string> replyNumStr_;
    std::optional<std::string> zqs_;
    std::optional<std::string> repostID_;
    bool isCancleUpload_ = false;
    bool isEditing_ = false;
    // Text typed per binding (user, post, reply), kept while the box lives.
    std::map<std::string, std::string> savedTexts_;
};
