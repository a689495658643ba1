// What the forum account chat lends its bottom menu: its view, the input
// bar the menu takes the place of, the keyboard and the links the menu
// opens; and the emoticon panel's links.
#include "app/chat/ZQCIMForumUserChatViewController.h"

#include "app/chat/ZQCEmojiDetailViewController.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/reply/ZQCEmoticonPanel.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"

std::shared_ptr<ui::View> ZQCIMForumUserChatViewController::menuHostView() {
    return view();
}

std::shared_ptr<ui::View> ZQCIMForumUserChatViewController::inputBarContainer() {
    return containerView();
}

void ZQCIMForumUserChatViewController::layoutInputBar(bool menuLayout) {
    const auto frames = ZQCForumMenuController::inputBarFrames(menuLayout);
    for (const auto& toggle : {voiceButton(), keyBoardButton()})
        if (toggle)
            toggle->setFrame(frames.toggles);
    if (inputBackgroundView())
        inputBackgroundView()->setFrame(frames.input);
    if (textView())
        textView()->setFrame(frames.input);
    if (recoderButton())
        recoderButton()->setFrame(frames.holdToTalk);
}

void ZQCIMForumUserChatViewController::hideKeyBoardView() {
    ZQCIMChatMessagesViewController::hideKeyBoardView();
}

void ZQCIMForumUserChatViewController::openMenuLink(const std::string& link) {
    // The menu lets through web pages and the checked in-app kinds only.
    if (link.starts_with("http:") || link.starts_with("https:"))
        showWebView(link);
    else
        ZQCIMChatOpeners::openUserLink(base::weakFrom(*this).lock(), link);
}

void ZQCIMForumUserChatViewController::handleTableViewTap() {
    hideKeyBoardView();
    if (forumMenu_)
        forumMenu_->removeSubMenu();
}

void ZQCIMForumUserChatViewController::showEmotionView(const std::shared_ptr<ui::View>& sender) {
    ZQCIMChatViewController::showEmotionView(sender);
    const auto& panel = emojiKeyboardView();
    if (!panel)
        return;
    const std::weak_ptr<ZQCIMForumUserChatViewController> weak = base::weakFrom(*this);
    // The emoticon centre of the member store is not in this build; the
    // panel's pack links open the pack's page.
    panel->setEmoticonDetailBlock([weak](const std::string& packId) {
        if (auto self = weak.lock())
            ZQCEmojiDetailViewController::pushEmojiDetailViewController(self->navigationController(), packId);
    });
}
