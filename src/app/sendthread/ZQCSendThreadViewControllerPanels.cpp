// The composer's attachment panels: one shown at a time in the keyboard's
// place, and the rich-media panel with its voice, hug-picture and video
// entries and their dots.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/reply/ZQCTailPanel.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

namespace {

// Where the hug-picture entry moves when the voice entry in front of it is hidden, so that the row
// starts without a gap.
constexpr double kFirstEntryX = 15;

// Hides a panel that is shown; true when it did.
bool hideShown(const std::shared_ptr<ui::View>& panel) {
    // A missing panel counts as hidden. The false result tells removeAllViews that nothing
    // changed, so the button is left as it is.
    if (!panel || panel->isHidden())
        return false;
    panel->setHidden(true);
    return true;
}

} // namespace

// Built once, hidden, along the bottom edge; the flexible top margin keeps it there when the
// view's height changes. For a view 568 high the panel starts at 568 minus kPanelHeight.
void ZQCSendThreadViewController::setupRichMediaPanel() {
    const double width = view()->bounds().width();
    richMediaPanel_ = ZQCRichMediaPanel::create({0, view()->bounds().height() - kPanelHeight, width, kPanelHeight});
    richMediaPanel_->setHidden(true);
    richMediaPanel_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    // The panel keeps the three blocks and the composer keeps the panel, so each block locks a
    // weak reference instead of holding the composer.
    std::weak_ptr<ZQCSendThreadViewController> weak =
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    richMediaPanel_->setSelectAudioBlock([weak] {
        if (auto composer = weak.lock())
            composer->selectAudio();
    });
    richMediaPanel_->setSelectRoravaBlock([weak] {
        if (auto composer = weak.lock())
            composer->showRorAvaViewController();
    });
    richMediaPanel_->setSelectXiaoYingBlock([weak] {
        if (auto composer = weak.lock())
            composer->selectXiaoYingVideo();
    });
    // All dots start hidden. selectRichMedia decides each time the panel opens which of them
    // apply.
    for (const auto& dot : {richMediaPanel_->dotImageForAudio(), richMediaPanel_->dotImageForXiaoYing(),
                            richMediaPanel_->roravaPhotoCountIconView()}) {
        if (dot)
            dot->setHidden(true);
    }
    // The feedback forums take no hug picture.
    if (isFeedbackForum() && richMediaPanel_->roravaButton())
        richMediaPanel_->roravaButton()->setHidden(true);
    view()->addSubview(richMediaPanel_);
}

// Clears the space below the tool bar before another panel or the keyboard takes it. Panels are
// hidden, not destroyed, so a recorded clip or chosen pictures survive. Several panels share a
// button, which is harmless here because buttons are only ever deselected.
void ZQCSendThreadViewController::removeAllViews() {
    // A tool button stays selected only while its panel shows.
    auto deselectIf = [](bool hidden, const std::shared_ptr<ui::Button>& button) {
        if (hidden && button)
            button->setSelected(false);
    };
    deselectIf(removeRichMediaPanel(), attButton_);
    deselectIf(removePhotoView(), photoButton_);
    deselectIf(removeAudioView(), attButton_);
    deselectIf(removeRorAvaImageView(), attButton_);
    hideShown(xiaoYingDisplayView_);
    deselectIf(hideShown(memberPanel_), privilegeButton_);
    deselectIf(hideShown(emojiPanel_), emojiButton_);
    deselectIf(hideShown(bubbleListView_), privilegeButton_);
    deselectIf(hideShown(tailPanel_), privilegeButton_);
}

bool ZQCSendThreadViewController::removeRichMediaPanel() {
    return hideShown(richMediaPanel_);
}

bool ZQCSendThreadViewController::removePhotoView() {
    return hideShown(multiImageView_);
}

// Apart from hiding the voice view this moves its top edge to the view's full height. The frame is
// only touched if the view was showing.
bool ZQCSendThreadViewController::removeAudioView() {
    if (!hideShown(voiceView_))
        return false;
    // Out of sight below the screen until the voice panel opens again.
    auto frame = voiceView_->frame();
    frame.origin.y = view()->bounds().height();
    voiceView_->setFrame(frame);
    return true;
}

bool ZQCSendThreadViewController::removeRorAvaImageView() {
    return hideShown(roravaView_);
}

// Closes the other panels and the keyboard, brings dots and entries up to date, then opens the
// panel. While a hug picture is attached the update is skipped and the entries stay as they were.
void ZQCSendThreadViewController::selectRichMedia() {
    removeAllViews();
    if (toolbar_)
        resetToolbarFrame();
    view()->endEditing(true);
    if (!hasHugPicture()) {
        // The dot on the voice entry means a clip is waiting: voice is allowed here, recording has
        // finished and its file exists. If one of these fails, the dot is hidden.
        if (const auto& dot = richMediaPanel_->dotImageForAudio())
            dot->setHidden(
                !(enabledSendVoiceThread_ && voiceView_ && voiceView_->voiceFileReady() && voiceView_->amrFileUrl()));
        if (!enabledSendVoiceThread_) {
            richMediaPanel_->audioButton()->setHidden(true);
            if (const auto& rorava = richMediaPanel_->roravaButton()) {
                auto frame = rorava->frame();
                frame.origin.x = kFirstEntryX;
                rorava->setFrame(frame);
            }
        }
        handleXingYingDot();
    }
    showRichMediaPanel(true);
}

// Hiding stops after the button and the panel; the tool bar stays where it is, and the caller has
// to move it if needed.
void ZQCSendThreadViewController::showRichMediaPanel(bool show) {
    if (!richMediaPanel_)
        return;
    if (attButton_)
        attButton_->setSelected(show);
    richMediaPanel_->setHidden(!show);
    if (!show)
        return;
    // The position is worked out again at each opening, since the view's height may have changed
    // since setup.
    auto frame = richMediaPanel_->frame();
    frame.origin.y = view()->bounds().height() - frame.height();
    richMediaPanel_->setFrame(frame);
    view()->bringSubviewToFront(richMediaPanel_);
    // Whichever field has the focus gives it up, or the keyboard would stay on top of the panel.
    // Then the tool bar is placed right above the panel.
    if (contentView_->isFirstResponder())
        contentView_->resignFirstResponder();
    if (titleField_->isFirstResponder())
        titleField_->resignFirstResponder();
    if (toolbar_)
        adjustToolBarPositionWithKeyboardHeight(kPanelHeight, false);
}
