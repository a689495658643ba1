/*
 * Shows up to three tails in a scroll view, together with the buttons that fit the user's
 * membership and the state of the list. A show notification leads to showTailView, which lays out
 * at once and asks for the list if a member has none yet. Server answers arrive through the
 * model's completion block and edits made elsewhere through tailChange; both update the items in
 * tailIDL_ first and then rebuild the rows from them. Views hold no lasting state, so a change has
 * to reach the items to survive the next layout. tailPanelBlock_ hears whether a tail is in use.
 */
#include "app/reply/ZQCTailPanel.h"

#include "app/reply/ZQCEditTailView.h"
#include "app/reply/ZQCTailItemView.h"
#include "app/reply/ZQCTailListViewController.h"
#include "app/reply/ZQCTailModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCTailListIDL.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCFontManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/ui/MXPExtensionColor.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kTailStatType = 2;
// Caps the rows drawn, not the list: further tails stay in tailIDL_ and still count in
// hasSelectedTail and updateSelectedStatus.
constexpr size_t kShownTails = 3;
constexpr const char* kTailInfoText = "你可以添加三条小尾巴";

// The same cap on four edges keeps the corners unstretched at any button width. A missing skin
// image gives null, not a crash.
std::shared_ptr<const ui::Image> tailPanelImage(const std::string& key, double cap) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage({cap, cap, cap, cap}) : nullptr;
}

std::string plusKey(const char* key) {
    return Hardware::isIphone6Plus() ? std::string(key) + "@3x" : std::string(key);
}

// The label comes back unattached; updateUI collects the labels in promptLabels_ and adds them to
// the scroll view itself.
std::shared_ptr<ui::Label> promptLabel(const ui::Rect& frame, const std::string& text, const ui::Color& color,
                                       ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<ZQCTailPanel> ZQCTailPanel::create(const ui::Rect& frame) {
    auto panel = std::shared_ptr<ZQCTailPanel>(new ZQCTailPanel(frame));
    auto& center = base::NotificationCenter::defaultCenter();
    // The observers capture a weak reference, so a registration does not keep the panel alive and
    // a late notification finds nothing to call.
    std::weak_ptr<ZQCTailPanel> weak = panel;
    center.addObserverSafely(weak, kTailChangedNotification, nullptr, [weak](const base::Notification& notification) {
        if (auto self = weak.lock())
            self->tailChange(notification);
    });
    center.addObserverSafely(weak, kShowTailViewNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->showTailView();
    });
    // Both steps take weak references to the panel, which need a shared_ptr that already owns it.
    // They therefore run here and not in the constructor.
    panel->setupUI();
    panel->setupModel();
    return panel;
}

ZQCTailPanel::~ZQCTailPanel() {
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
    // The pointer is null if the panel goes away before setupModel has run.
    if (tailModel_)
        tailModel_->cancel();
}

bool ZQCTailPanel::isMember() const {
    // Asked afresh on each call and not cached, so a membership bought or lost shows at the next
    // layout.
    return ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin();
}

void ZQCTailPanel::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    tailListScrollView_ = ui::ScrollView::create(ui::Rect{0, 0, width, kPanelHeight});
    addSubview(tailListScrollView_);

    addButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect{15, 13, width - 30, 54});
    addButton_->setBackgroundImage(tailPanelImage(plusKey("bg_add_tail_n"), 10), ui::ControlState::Normal);
    addButton_->setBackgroundImage(tailPanelImage(plusKey("bg_add_tail_s"), 10), ui::ControlState::Highlighted);
    // Stays disabled until onGetTailsSuccess. Before that tailIDL_ may be null, and tailChange
    // would ignore a newly added tail for want of a list to put it in.
    addButton_->setEnabled(false);
    // Centred in the button's own coordinates, not the panel's: at a screen width of 320 the
    // button is 290 wide, so the icon sits at x = (290 - 32) / 2 = 129 and y = 11.
    auto icon = ui::ImageView::create(ui::Rect{(width - 30 - 32) / 2, (54 - 32) / 2.0, 32, 32});
    icon->setImage(ZQCSkinImage::imageForKey(plusKey("icon_add_tail")));
    addButton_->addSubview(icon);
    auto weak = base::weakFrom(*this);
    // A strong capture would close a cycle, as the panel holds the button and the button holds
    // this action. The other two buttons follow the same pattern.
    addButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->addTail();
        },
        ui::ControlEvent::TouchUpInside);
    tailListScrollView_->addSubview(addButton_);

    // Placed from the add button's frame, so it follows if that button moves: 13 + 54 + 12 puts it
    // at y = 79.
    tailInfoLabel_ = ui::Label::create(ui::Rect{0, addButton_->frame().maxY() + 12, frame().size.width, 14});
    tailInfoLabel_->setTextAlignment(ui::TextAlignment::Center);
    tailInfoLabel_->setTextColor(ui::Color::hex(0x969799));
    tailInfoLabel_->setFont(ui::Font::systemFont(12));
    tailInfoLabel_->setBackgroundColor(ui::Color::clear());
    tailInfoLabel_->setText(kTailInfoText);
    tailListScrollView_->addSubview(tailInfoLabel_);

    // The y of 0 is provisional; updateUI moves the button below the last row before showing it.
    editButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect{10, 0, width - 20, 42});
    editButton_->setBackgroundImage(tailPanelImage("btn_edit_tail_n", 2), ui::ControlState::Normal);
    editButton_->setBackgroundImage(tailPanelImage("btn_edit_tail_s", 2), ui::ControlState::Highlighted);
    editButton_->setTitle("编辑");
    editButton_->setTitleColor(ZQCResColor::linkTipColorForKey("C"));
    editButton_->titleLabel()->setFont(ui::Font::systemFont(18));
    editButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->editTail();
        },
        ui::ControlEvent::TouchUpInside);
    // Hidden until updateUI knows both membership and the number of tails. The membership button
    // below starts the same way.
    editButton_->setHidden(true);
    tailListScrollView_->addSubview(editButton_);

    vipButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect{10, 15, width - 20, 43});
    vipButton_->setBackgroundImage(tailPanelImage("btn_tail_vip_n", 2), ui::ControlState::Normal);
    vipButton_->setBackgroundImage(tailPanelImage("btn_tail_vip_s", 2), ui::ControlState::Highlighted);
    vipButton_->setTitle("开通会员");
    vipButton_->setTitleColor(ui::Color::opaqueWhite());
    vipButton_->titleLabel()->setFont(ui::Font::systemFont(16));
    vipButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->membershipPurchase();
        },
        ui::ControlEvent::TouchUpInside);
    vipButton_->setHidden(true);
    tailListScrollView_->addSubview(vipButton_);

    // Added to the panel and not to the scroll view, so it stays in place while the rows scroll.
    // The floor keeps its x on a whole point when the width is odd.
    loadingIndicator_ = ui::ActivityIndicatorView::create(
        ui::Rect{std::floor((width - 50) / 2), (frame().size.height - 50) / 2, 50, 50});
    loadingIndicator_->setActivityIndicatorViewStyle(ui::ActivityIndicatorViewStyle::Gray);
    loadingIndicator_->setHidden(true);
    addSubview(loadingIndicator_);
}

void ZQCTailPanel::setupModel() {
    tailModel_ = ZQCTailModel::create();
    // The panel owns the model and the model owns this block, hence the weak capture.
    tailModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        // Done before the success check, so the spinner also ends when the request fails.
        self->loadingIndicator_->stopAnimating();
        self->loadingIndicator_->setHidden(true);
        if (!self->tailModel_->isNetworkRequestSuccessful()) {
            ZQCProgressHUD::showErrorWithStatus(self->tailModel_->errorText("usermsg"));
            return;
        }
        // The panel sends just these two commands through its own model. Added, changed and
        // deleted tails reach it through tailChange instead.
        if (self->tailModel_->requestCMD() == ZQCTailModel::kGetTailsCommand)
            self->onGetTailsSuccess();
        else if (self->tailModel_->requestCMD() == ZQCTailModel::kSetTailCommand)
            self->onSetTailSuccess();
    });
}

void ZQCTailPanel::getTails() {
    tailModel_->getTailsWithParams(base::Dictionary::create({{"st_type", "post"}}));
}

void ZQCTailPanel::onGetTailsSuccess() {
    // The first list makes adding possible. The new list must be in tailIDL_ before the two calls
    // below, since both the dot and the layout are worked out from it.
    addButton_->setEnabled(true);
    tailIDL_ = tailModel_->tailListIDL();
    updateDotImageForTail(tailIDL_ && tailIDL_->hasSelectedTail());
    updateUI();
}

void ZQCTailPanel::showTailView() {
    // An editor that exists but is off the key window is brought back, and the panel behind it is
    // still refreshed below. One that is already showing ends the call with nothing redrawn.
    if (editTailView_ && !ZQCEditTailView::isShownOnKeyWindow()) {
        editTailView_->showAgain();
    } else if (editTailView_) {
        return;
    }
    const bool member = isMember();
    // A list already held is not loaded again, and a non-member asks for none. The layout below
    // does not wait for the answer; onGetTailsSuccess lays out once more when it arrives.
    if (member && !tailIDL_)
        getTails();
    // Asks for the rich text to be rendered anew, which the other callers skip.
    updateUI(member, false, true);
}

void ZQCTailPanel::updateUI() {
    if (isMember()) {
        updateUI(true, false, false);
        return;
    }
    // Without membership no tail can be in use, whatever the items say, so the dot goes off before
    // the layout.
    updateDotImageForTail(false);
    updateUI(false, false, false);
}

// Rebuilds the rows and prompts from scratch while the buttons and the info label are reused.
// member picks the layout, isFirstTail marks the drawn tails as switched on, and needsReDraw
// renders their text again with the current fonts.
void ZQCTailPanel::updateUI(bool member, bool isFirstTail, bool needsReDraw) {
    // Iterates over a copy, because removing a row changes the scroll view's own list of subviews.
    for (const auto& view : std::vector(tailListScrollView_->subviews()))
        if (std::dynamic_pointer_cast<ZQCTailItemView>(view))
            view->removeFromSuperview();
    for (const auto& label : promptLabels_)
        label->removeFromSuperview();
    // Without this the prompts of an earlier layout would be added again by the loop further down.
    promptLabels_.clear();

    // A copy of the vector but not of the items: writes to a tail below reach the one in tailIDL_.
    // No list counts as an empty one.
    const auto tails = tailIDL_ ? tailIDL_->tails() : std::vector<std::shared_ptr<ZQCTailItem>>{};
    const size_t shown = std::min(tails.size(), kShownTails);
    const double width = static_cast<double>(ZQCScreenWidth());
    const double panelWidth = frame().size.width;
    if (member) {
        // The add button and its hint appear just for an empty list, the edit button for the
        // opposite case; further tails are added from the list screen.
        addButton_->setHidden(shown != 0);
        tailInfoLabel_->setHidden(shown != 0);
        vipButton_->setHidden(true);
        editButton_->setHidden(shown == 0);
        auto frame = editButton_->frame();
        // Rows start at y = 12 and repeat every kRowPitch, so with two rows this is 2 * kRowPitch
        // + 12, the slot a third row would take.
        frame.origin.y = static_cast<double>(shown) * kRowPitch + 12;
        editButton_->setFrame(frame);
        tailListScrollView_->setContentSize(ui::Size{width, frame.maxY() + 15});
    } else {
        addButton_->setHidden(true);
        tailInfoLabel_->setHidden(true);
        editButton_->setHidden(true);
        vipButton_->setHidden(false);
        auto frame = vipButton_->frame();
        if (shown == 0) {
            // Centres the two prompts as one line of 56 + 196 = 252 points. In a panel 320 wide
            // the line starts at 34 and the second label at 90.
            const double left = (panelWidth - 56 - 196) / 2;
            promptLabels_.push_back(promptLabel(ui::Rect{left, 55, 56, 14}, "开通会员",
                                                ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other),
                                                ui::TextAlignment::Right));
            promptLabels_.push_back(promptLabel(ui::Rect{left + 56, 55, 196, 14}, "，立即使用彩色个性发贴小尾巴",
                                                ZQCResColor::contColorForKey("F"), ui::TextAlignment::Center));
            // The prompts end at 55 + 14 = 69, so the button follows 23 points lower. It is 43
            // high and ends at 135, which makes the content 150 high.
            frame.origin.y = 92;
            vipButton_->setFrame(frame);
            tailListScrollView_->setContentSize(ui::Size{width, frame.maxY() + 15});
        } else {
            // 12 is the offset of the first row, as in the member layout, and 10 is extra space
            // between the last row and the button.
            frame.origin.y = static_cast<double>(shown) * kRowPitch + 10 + 12;
            vipButton_->setFrame(frame);
            const double top = frame.maxY() + 15;
            // Three labels make one line of 154 + 56 + 56 = 266 points, so a 320 wide panel starts
            // them at 27, 181 and 237. The offsets 154 and 210 below are sums of these widths; a
            // changed text needs all of them adjusted.
            const double left = (panelWidth - 154 - 56 - 56) / 2;
            promptLabels_.push_back(promptLabel(ui::Rect{left, top, 154, 14}, "你的小尾巴权限已过期，",
                                                ZQCResColor::contColorForKey("F"), ui::TextAlignment::Right));
            promptLabels_.push_back(promptLabel(ui::Rect{left + 154, top, 56, 14}, "开通会员",
                                                ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other),
                                                ui::TextAlignment::Center));
            promptLabels_.push_back(promptLabel(ui::Rect{left + 210, top, 56, 14}, "即可使用",
                                                ZQCResColor::contColorForKey("F"), ui::TextAlignment::Left));
            // Below the button come a gap of 15, the prompt line of 14 and a bottom margin of 15,
            // 44 points in total.
            tailListScrollView_->setContentSize(ui::Size{width, frame.maxY() + 15 + 14 + 15});
        }
        for (const auto& label : promptLabels_)
            tailListScrollView_->addSubview(label);
    }

    auto weak = base::weakFrom(*this);
    for (size_t i = 0; i < shown; ++i) {
        const auto& tail = tails[i];
        if (needsReDraw) {
            // Picks up fonts downloaded since the last layout.
            const ui::Font font = ZQCFontManager::loadFont(tail->fontKeyName.value_or(""));
            // The stored colour carries no prefix, so it is added here; a tail without a colour
            // passes a bare "0x".
            const auto color = MXPExtension::colourWithHexString("0x" + tail->fontColor.value_or(""));
            // Writes the rendered text into the shared item, so it has to happen before the row is
            // bound to it below.
            tail->handleRichTextWithFont(font, color);
        }
        auto row = ZQCTailItemView::create(
            ui::Rect{10, static_cast<double>(i) * kRowPitch + 12, width - 20, ZQCTailItemView::kRowHeight});
        // updateSelectedStatus finds the row of a tail by this index, so it must equal the tail's
        // position in tailIDL_.
        row->setItemIndex(static_cast<int32_t>(i));
        // Set before binding, so that the row is built from the new state. tailChange passes the
        // flag just when the list grew from empty, so it concerns a single tail.
        if (isFirstTail)
            tail->isChecked = "1";
        row->bindDataWithTailItem(tail, member, isFirstTail);
        // Holds the tail strongly, so its id is still there when the switch is used, but the panel
        // weakly, as the panel holds the rows through the scroll view.
        row->setTailItemViewBlock([weak, tail](bool select) {
            auto self = weak.lock();
            if (!self)
                return;
            auto params = base::Dictionary::create({{"type", select ? "1" : "0"}});
            // A tail without an id sends none, and onSetTailSuccess then leaves the selection as
            // it was.
            if (tail->tailId)
                params->set("tailId", *tail->tailId);
            self->tailModel_->setTailWithParams(params);
            self->loadingIndicator_->setHidden(false);
            self->loadingIndicator_->startAnimating();
        });
        tailListScrollView_->addSubview(row);
    }
}

void ZQCTailPanel::onSetTailSuccess() {
    // The answer to this command is not parsed into an item, so the panel reads from the finished
    // request which tail was switched and which way.
    const auto& params = tailModel_->params();
    const auto tailId = params ? params->lookup("tailId").string() : nullptr;
    const auto type = params ? params->lookup("type").string() : nullptr;
    if (tailId && !tailId->empty() && type && !type->empty())
        updateSelectedStatus(*type, *tailId);
    // Draws new rows from the items, so what lasts of the step above is the isChecked value of
    // each tail.
    updateUI();
}

// Keeps at most one tail switched on. With three tails, selection "1" and the id of the second,
// the flags become "0", "1", "0" and chosen is 1; with selection "0" all three end as "0".
void ZQCTailPanel::updateSelectedStatus(const std::string& selection, const std::string& tailId) {
    if (!tailIDL_)
        return;
    // An answer naming no tail of the list selects no row.
    std::optional<int32_t> chosen;
    // Counts through the whole list, past the three drawn rows, so a match further down selects no
    // row on screen.
    int32_t index = 0;
    for (const auto& tail : tailIDL_->tails()) {
        if (tail->tailId == tailId) {
            tail->isChecked = selection;
            chosen = index;
        } else {
            tail->isChecked = "0";
        }
        ++index;
    }
    // The dot shows whether a tail is switched on now.
    updateDotImageForTail(tailIDL_->hasSelectedTail());
    for (const auto& view : tailListScrollView_->subviews()) {
        auto row = std::dynamic_pointer_cast<ZQCTailItemView>(view);
        if (!row)
            continue;
        // An empty chosen equals no index, so without a match this unselects every row.
        if (chosen == row->itemIndex() && selection == "1")
            row->selectIt();
        else
            row->unSelectIt();
        row->bgButton()->setBackgroundImage(
            [] {
                auto image = ZQCSkinImage::imageForKey("btn_tail_edit_n");
                return image ? image->resizableImage({27, 50, 27, 2}) : nullptr;
            }(),
            ui::ControlState::Normal);
    }
}

// The notification's object tells what happened: none means the editor is finished with, a
// ZQCTailItem is an added or updated tail, and a string is the id of a deleted one.
void ZQCTailPanel::tailChange(const base::Notification& notification) {
    if (!notification.object()) {
        // Dropping the editor lets the next showTailView go straight to the panel instead of
        // bringing the editor back.
        editTailView_.reset();
        return;
    }
    // Nothing to change before a list was loaded.
    if (!tailIDL_) {
        updateDotImageForTail(false);
        return;
    }
    // Copies the vector but shares the items. Updating a tail in place therefore reaches the list
    // directly, while adding or deleting one needs setTails.
    auto tails = tailIDL_->tails();
    bool isFirstTail = false;
    if (auto changed = notification.objectAs<ZQCTailItem>()) {
        auto found = std::find_if(tails.begin(), tails.end(), [&](const std::shared_ptr<ZQCTailItem>& tail) {
            return tail->tailId == changed->tailId;
        });
        if (found != tails.end()) {
            // An update keeps the tail's selection.
            (*found)->tailContent = changed->tailContent;
            (*found)->iRichTextVO = changed->iRichTextVO;
        } else {
            // The tail goes into a second copy, so that tails still shows the state before the
            // change for the empty test below.
            auto grown = tails;
            grown.push_back(changed);
            tailIDL_->setTails(grown);
            // The service switches the first tail of an account on.
            isFirstTail = tails.empty();
        }
    } else if (auto deleted = notification.objectAs<std::string>()) {
        // An unknown id removes nothing. If the deleted tail was the one in use, hasSelectedTail
        // no longer finds it below.
        std::erase_if(tails, [&](const std::shared_ptr<ZQCTailItem>& tail) { return tail->tailId == *deleted; });
        tailIDL_->setTails(tails);
    }
    if (isFirstTail)
        for (const auto& tail : tailIDL_->tails())
            tail->isChecked = "1";
    // Comes after the flags are set, so that a first tail lights the dot at once.
    updateDotImageForTail(tailIDL_->hasSelectedTail());
    // Calls the long form because updateUI() has no way to pass isFirstTail on. No new rendering
    // is needed, as a changed tail brings its iRichTextVO along.
    updateUI(isMember(), isFirstTail, false);
}

void ZQCTailPanel::updateDotImageForTail(bool inUse) {
    // The block is optional; without one the state is simply not reported.
    if (tailPanelBlock_)
        tailPanelBlock_(inUse);
}

void ZQCTailPanel::addTail() {
    // The panel may sit outside a view controller, in which case the editor is given a null
    // navigation controller.
    auto parent = parentViewController();
    // Starts from a blank item. The editor is kept so that showTailView can bring it back, until a
    // tail notification without an object releases it.
    editTailView_ = ZQCEditTailView::show(parent ? parent->navigationController() : nullptr, tailIDL_, false,
                                          std::make_shared<ZQCTailItem>());
}

void ZQCTailPanel::editTail() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("mini_tail_edit", kTailStatType);
    auto parent = parentViewController();
    // Passes false for needLoad, since the panel already has its list; with a null list the push
    // does nothing.
    ZQCTailListViewController::pushTailListViewController(tailIDL_, false,
                                                          parent ? parent->navigationController() : nullptr);
}

void ZQCTailPanel::membershipPurchase() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("consume_24", kTailStatType);
    auto parent = parentViewController();
    auto config = ZQCMemberStoreMessageDataConfig::buildWithNavigationController(
        parent ? parent->navigationController() : nullptr, std::string("mini_tail"), std::string(), 4);
    // Goes through the message manager, so the panel needs just the command and its config and not
    // the store screen itself.
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCMemberStoreMessageDataConfig::kOpenCommand, base::Value(config)));
}
