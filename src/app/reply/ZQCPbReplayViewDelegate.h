#pragma once

#include <string>

class ZQCPbReplyView;

// What the reply box tells the page it stands on. Held weakly; every message
// but the two successes is optional and does nothing here.
class ZQCPbReplayViewDelegate {
public:
    virtual ~ZQCPbReplayViewDelegate() = default;

    // A reply inside a floor was posted (reply style 1): the view's postId()
    // names the floor, `text` is what was sent.
    virtual void onReplyFloorSuccess(ZQCPbReplyView& /*view*/, const std::string& /*text*/) {}
    // A reply to the thread was posted (reply style 0).
    virtual void onReplyThreadSuccess() {}
    // Never sent by the view.
    virtual void onReplyFailure(const std::string& /*text*/) {}
    // At the end of every close of the box.
    virtual void onReplyViewCancel() {}
    // The page is left with input pending (a picker opens over it).
    virtual void leaveWithInput() {}
    // A voice clip is being recorded, and no longer.
    virtual void hasRecording() {}
    virtual void hasRecorded() {}
    // Whether the voice button may start; yes unless the page says no.
    virtual bool zqcPbReplyViewShouldRespondVoice(ZQCPbReplyView& /*view*/) { return true; }
};
