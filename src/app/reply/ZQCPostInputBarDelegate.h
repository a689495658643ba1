#pragma once

class ZQCPostInputBar;

// What the post input bar tells its owner. The first three are what every
// owner answers; the others do nothing unless an owner answers them.
class ZQCPostInputBarDelegate {
public:
    virtual ~ZQCPostInputBarDelegate() = default;

    // Send tapped while there is something to send; the result is ignored.
    virtual bool zqcPostInputBarShouldSend(ZQCPostInputBar& bar) = 0;
    // The bar grows (or shrinks) by `difference`; the owner moves it.
    virtual void zqcPostInputBarWillChangeHeight(ZQCPostInputBar& bar, float difference) = 0;
    // "@" was typed where a mention may begin.
    virtual void zqcPostInputBarShouldShowAtViewController(ZQCPostInputBar& bar, bool show) = 0;

    virtual void zqcPostInputBarDidBeginEditing(ZQCPostInputBar& /*bar*/) {}
    virtual void zqcPostInputBarDidEndEditing(ZQCPostInputBar& /*bar*/) {}
    virtual void zqcPostInputBarTextViewDidChange(ZQCPostInputBar& /*bar*/) {}
    virtual void hideEmojiAndPhotoPanel(bool /*hide*/) {}
    virtual void zqcPostInputBarMoreBtnPressed() {}
    virtual void zqcPostInputBarEmoticonBtnPressed() {}
    virtual void zqcPostInputBarVoiceBtnPressed() {}
    virtual void zqcPostInputBarKeyBoardButtonPressed() {}
};
