// Emoticons and @-mentions in the composer's text: the emoticon keyboard in
// the keyboard's place, insertion at the caret with its limit of ten codes,
// the keyboard's delete key, the held emoticon's preview, and the friend
// picker's answers written into the text.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/items/ZQCUserItem.h"
#include "app/media/ZQCGifImageView.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonMultiAtMessageDataConfig.h"
#include "app/reply/ZQCEmoticonBubbleView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCEmoticonScrollView.h"
#include "app/reply/ZQCReplyText.h"
#include "app/sendthread/ZQCSendThreadListeners.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextField.h"

#include <algorithm>

namespace {

constexpr const char* kComposerPickerTitle = "选择联系人";
constexpr int64_t kComposerPickerListType = 2;
// The emoticon centre's source for the composer's panel.
constexpr int64_t kComposerShopSource = 1;
// A 90 by 90 picture placed at (10, 5) in this 110 by 120 frame leaves 10 at either side and 25
// below it. A change of size here has to go with the picture's frame in showBubbleViewAtPoint.
constexpr double kEmoticonPreviewWidth = 110;
constexpr double kEmoticonPreviewHeight = 120;
constexpr double kEmoticonPreviewRise = 64;

// The emoticon shop, the package detail and the friend picker are all opened this way: a command
// number and its config go through the message manager, so this class needs no header of those
// screens' controllers.
void sendComposerScreenCommand(int64_t command, base::Value config) {
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(command, std::move(config)));
}

} // namespace

// Made on first use and then kept, so the emoticon panel and the friend picker report to the same
// object. It refers back to the composer weakly: the composer owns it, and a strong reference
// would keep both alive for good.
std::shared_ptr<ZQCSendThreadListeners> ZQCSendThreadViewController::listeners() {
    if (!listeners_)
        listeners_ = std::make_shared<ZQCSendThreadListeners>(
            std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this)));
    return listeners_;
}

// Location and length count UTF-16 units, not the bytes of the std::string that text() returns.
// Offsets from here may only be compared with base::utf16Length, never with size().
base::Utf16Range ZQCSendThreadViewController::caret() const {
    return contentView_->selectedRange();
}

// Hides whichever panel is open, builds the emoticon panel if there is none, then lifts the tool
// bar and shows the panel. removeAllViews only hides a panel, so a second tap finds the old one
// here; after removeEmojiPanel a new one is built.
void ZQCSendThreadViewController::selectEmoji() {
    removeAllViews();
    if (!emojiPanel_) {
        emojiPanel_ = ZQCEmoticonPanel::create(
            {0, toolbar_->frame().maxY(), view()->bounds().width(), ZQCEmoticonPanel::kPanelHeight});
        emojiPanel_->setupUI();
        emojiPanel_->emoticonScrollView()->setDelegate(listeners());
        // The panel belongs to the composer and keeps these blocks, so they hold it weakly. A
        // strong capture would close a cycle and the composer would not be freed.
        std::weak_ptr<ZQCSendThreadViewController> weak =
            std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
        emojiPanel_->setEmoticonStoreTapBlock([weak] {
            if (auto composer = weak.lock())
                composer->goToEmojiStore();
        });
        emojiPanel_->setEmoticonDetailBlock([weak](const std::string& packageId) {
            if (auto composer = weak.lock())
                composer->goToEmoticonDetail(packageId);
        });
        view()->addSubview(emojiPanel_);
        view()->bringSubviewToFront(emojiPanel_);
    }
    resetToolbarFrame();
    adjustToolBarPositionWithKeyboardHeight(kPanelHeight, false);
    emojiButton_->setSelected(true);
    showPanelInKeyboardPlace(emojiPanel_);
    toolPanelType_ = kToolPanelEmoji;
}

// Unlike removeAllViews, which hides the panel, this takes it out of the view tree and drops it,
// so the next selectEmoji starts from a fresh one. Returns false when there was no panel to
// remove.
bool ZQCSendThreadViewController::removeEmojiPanel() {
    if (!emojiPanel_)
        return false;
    emojiButton_->setSelected(false);
    emojiPanel_->removeFromSuperview();
    emojiPanel_.reset();
    return true;
}

// The one way in for emoticon codes, the single "@" and a single picked name. No text means no
// change at all, while an empty string passes through and leaves the text as it was.
void ZQCSendThreadViewController::insertContentWithString(const std::optional<std::string>& text) {
    if (!text)
        return;
    // The caret is read before setText, because the insertion point belongs to the old text and
    // replacing the text may move the selection.
    const size_t at = caret().location;
    const std::string current = contentView_->text();
    // Counted afresh from the text each time rather than stepped up, so codes that were typed,
    // pasted or deleted since the last insertion are taken into account.
    emojiCount_ = static_cast<uint64_t>(ZQCReplyText::emoticonPieceCount(current));
    if (emojiCount_ > static_cast<uint64_t>(ZQCReplyText::kMaxEmoticons)) {
        ZQCProgressHUD::showAttentionWithStatus(kTooManyEmoticonsText);
        return;
    }
    // A stale caret past the text inserts nothing.
    if (at > base::utf16Length(current))
        return;
    contentView_->setText(ZQCReplyText::insertAt(current, at, *text));
    // The caret goes right behind the inserted piece. With the caret at 3, inserting "@小明 " adds 4
    // UTF-16 units and leaves it at 7; counting UTF-8 bytes would give 11 and land too far on.
    contentView_->setSelectedRange({at + base::utf16Length(*text), 0});
}

void ZQCSendThreadViewController::selectEmoticonWithSymbol(const std::string& symbol) {
    insertContentWithString(symbol);
    layoutScrollViewShouldSetContentOffset(true);
}

// A missing info, or one without a title, becomes an empty optional, which insertContentWithString
// ignores. The layout still runs and brings the caret into view.
void ZQCSendThreadViewController::selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) {
    insertContentWithString(info ? info->emotionTitle : std::nullopt);
    layoutScrollViewShouldSetContentOffset(true);
}

void ZQCSendThreadViewController::deleteEmoticon() {
    // The keyboard's delete key works at the end of the text, wherever the caret is.
    if (const auto changed = ZQCReplyText::deleteLastUnit(contentView_->text())) {
        contentView_->setText(*changed);
        contentView_->setSelectedRange({base::utf16Length(*changed), 0});
    }
    layoutScrollViewShouldSetContentOffset(true);
}

// Shows the held emoticon's picture above the finger. The old bubble goes first, so sliding from
// one emoticon to the next leaves a single bubble. A point of (100, 300) gives a frame at (100,
// 236), since the top edge is 64 higher.
void ZQCSendThreadViewController::showBubbleViewAtPoint(ui::Point point, const std::string& imagePath) {
    onRemoveBubbleImageView();
    auto bubble = ZQCEmoticonBubbleView::create(
        {point.x, point.y - kEmoticonPreviewRise, kEmoticonPreviewWidth, kEmoticonPreviewHeight});
    // A file that cannot be read leaves the bubble empty.
    if (auto preview = ZQCGifImageView::getZQCGifImageViewWithContentPath(imagePath, {10, 5, 90, 90}))
        bubble->addSubview(preview);
    view()->addSubview(bubble);
}

void ZQCSendThreadViewController::onRemoveBubbleImageView() {
    // A copy of the list, since removeFromSuperview changes the view's own list while the loop is
    // running.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews)
        if (std::dynamic_pointer_cast<ZQCEmoticonBubbleView>(subview))
            subview->removeFromSuperview();
}

void ZQCSendThreadViewController::goToEmojiStore() {
    sendComposerScreenCommand(ZQCEmoticonShopMessageDataConfig::kOpenCommand,
                              base::Value(ZQCEmoticonShopMessageDataConfig::buildWithNavigationController(
                                  navigationController(), kComposerShopSource)));
}

void ZQCSendThreadViewController::goToEmoticonDetail(const std::string& packageId) {
    sendComposerScreenCommand(
        ZQCEmojiDetailMessageDataConfig::kOpenCommand,
        base::Value(ZQCEmojiDetailMessageDataConfig::buildWithNavigationController(navigationController(), packageId)));
}

// The order matters: the text view gets the focus first, then its selection is stored in
// contCurrRange_, which addAtInfo consults once the picker answers.
void ZQCSendThreadViewController::selectAt() {
    removeAllViews();
    contentView_->becomeFirstResponder();
    contCurrRange_ = contentView_->selectedRange();
    shuldShowAtViewController();
}

// The picker is handed the current text only if it holds an "@"; otherwise it gets none, as there
// can be no mention in it. The answer comes back through listeners().
void ZQCSendThreadViewController::shuldShowAtViewController() {
    const std::string text = contentView_->text();
    auto config = ZQCPersonMultiAtMessageDataConfig::buildWithFatherViewController(
        std::static_pointer_cast<ui::ViewController>(base::sharedFrom(*this)), kComposerPickerTitle,
        text.find('@') != std::string::npos ? std::optional<std::string>(text) : std::nullopt, listeners(),
        kComposerPickerListType);
    sendComposerScreenCommand(ZQCPersonMultiAtMessageDataConfig::kOpenCommand, base::Value(config));
}

// Brings the text in line with the picker's ticks: new mentions are added first, then those of
// listed people who are not chosen are removed. If ann and bob were listed and only bob is chosen,
// "unticked" holds ann. No choice at all writes a plain "@" and removes nothing.
void ZQCSendThreadViewController::selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                                                  const std::vector<std::shared_ptr<ZQCUserItem>>& listed) {
    if (!chosen || chosen->empty()) {
        insertContentWithString(std::string("@"));
        return;
    }
    const auto names = ZQCChosenPersonNames(*chosen);
    addAtInfo(ZQCReplyText::mentionsToAdd(contentView_->text(), names));
    // Only whole mentions of the people unticked go: "@bob" leaves "@bobby".
    std::vector<std::string> unticked;
    for (const auto& name : ZQCListedPersonNames(listed))
        if (std::find(names.begin(), names.end(), name) == names.end())
            unticked.push_back(name);
    // The text is read again here, because addAtInfo has just changed it; working on an earlier
    // copy would lose the added mentions.
    if (!unticked.empty())
        contentView_->setText(ZQCReplyText::removeMentions(contentView_->text(), unticked));
}

// Mentions are appended when the caret stands at the start or at the end of the text, and inserted
// at the caret when it stands inside. For "hello" that means appending at 0 and 5, and inserting
// at 1 to 4.
void ZQCSendThreadViewController::addAtInfo(const std::string& mentions) {
    const std::string text = contentView_->text();
    const size_t length = base::utf16Length(text);
    const size_t at = caret().location;
    if (at == 0 || (!text.empty() && at >= length)) {
        contentView_->setText(text + mentions);
        return;
    }
    // contCurrRange_ is the selection stored when the picker was opened. If it no longer lies
    // inside the text, nothing is inserted.
    if (contCurrRange_.location >= length)
        return;
    contentView_->setText(ZQCReplyText::insertAt(text, at, mentions));
    contentView_->setSelectedRange({at + base::utf16Length(mentions), 0});
}

// The space after the name ends the mention, so text typed next does not run into it. Without a
// person or a display name only the "@" is written.
void ZQCSendThreadViewController::selectedPerson(const std::shared_ptr<ZQCUserItem>& person) {
    if (person && person->uNameShow)
        insertContentWithString("@" + *person->uNameShow + " ");
    else
        insertContentWithString(std::string("@"));
}

// With no body text written, a cancelled picker hands the focus to the title; otherwise the focus
// is left alone.
void ZQCSendThreadViewController::cancelSelectedPersons() {
    if (contentView_->text().empty())
        titleField_->becomeFirstResponder();
}

// This and the forwarders below lock the weak composer for the length of one call. An answer that
// arrives after the composer is gone is dropped quietly.
void ZQCSendThreadListeners::selectEmoticonWithSymbol(const std::string& symbol) {
    if (auto composer = composer_.lock())
        composer->selectEmoticonWithSymbol(symbol);
}

void ZQCSendThreadListeners::selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) {
    if (auto composer = composer_.lock())
        composer->selectEmoticonWithEmoticonInfo(info);
}

void ZQCSendThreadListeners::showBubbleViewAtPoint(ui::Point point, const std::string& imagePath) {
    if (auto composer = composer_.lock())
        composer->showBubbleViewAtPoint(point, imagePath);
}

void ZQCSendThreadListeners::removeBubbleImageView() {
    if (auto composer = composer_.lock())
        composer->onRemoveBubbleImageView();
}

void ZQCSendThreadListeners::deleteEmoticon() {
    if (auto composer = composer_.lock())
        composer->deleteEmoticon();
}

void ZQCSendThreadListeners::selectedPerson(const std::shared_ptr<ZQCUserItem>& person) {
    if (auto composer = composer_.lock())
        composer->selectedPerson(person);
}

void ZQCSendThreadListeners::selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& chosen,
                                             const std::vector<std::shared_ptr<ZQCUserItem>>& listed) {
    if (auto composer = composer_.lock())
        composer->selectedPersons(chosen, listed);
}

void ZQCSendThreadListeners::cancelSelectedPersons() {
    if (auto composer = composer_.lock())
        composer->cancelSelectedPersons();
}

void ZQCSendThreadListeners::goToMemberStore() {
    if (auto composer = composer_.lock())
        composer->goToMemberStore();
}
