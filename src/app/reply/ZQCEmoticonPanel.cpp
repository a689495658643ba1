/*
 * Drives the emoticon keyboard: a grid above, and below it a strip of package tabs with a delete
 * key or send button at the right end. create() only makes the panel and starts listening for
 * package updates; setupUI() must run before the strip or the buttons are used, and after the
 * panel type is set. reloadPackages() rebuilds the strip, and the tag of a tab then decides what a
 * tap does: load a set into the grid or hand a package id to the owner's block. Deleting, sending
 * and removing the bubble go through the grid's delegate.
 */
#include "app/reply/ZQCEmoticonPanel.h"

#include "app/media/ZQCWebImage.h"
#include "app/reply/ZQCEmoticonPageView.h"
#include "app/reply/ZQCEmoticonPanelDelegate.h"
#include "app/reply/ZQCEmoticonScrollView.h"
#include "app/widgets/ZQCPageControl.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/Resizing.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Value.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <set>

namespace {

constexpr const char* kFaceshopHasNewVersionKey = "ZQC_FACESHOP_HAS_NEW_VERSION";
constexpr const char* kFloorRefusal = "动画表情尺寸较大，无法在楼中楼使用";
constexpr const char* kTailRefusal = "动画表情尺寸较大，无法在小尾巴使用";
// 2 << 20 is 2 × 1,048,576 = 2,097,152 bytes, the limit handed to readFile() for one tab picture.
constexpr uint64_t kMaxTabPictureBytes = 2 << 20;
// The outer 5 points on each side keep their shape, so the same small skin picture can fill a tab,
// the delete key or the whole strip.
constexpr ui::EdgeInsets kTabCaps{5, 5, 5, 5};

double panelScreenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

// Gives null when the skin has no image for the key, so a missing picture leaves the control
// without a background instead of being dereferenced.
std::shared_ptr<const ui::Image> stretchedSkinImage(const char* key, const ui::EdgeInsets& caps) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage(caps) : nullptr;
}

// A missing path, a failed read and an empty file all give null, which lets the caller try another
// picture.
std::shared_ptr<const ui::Image> pictureFile(const std::optional<std::filesystem::path>& path) {
    if (!path)
        return nullptr;
    auto bytes = base::FileManager::readFile(*path, kMaxTabPictureBytes);
    if (!bytes.ok() || bytes.value().empty())
        return nullptr;
    return ui::ImageDecoder::decode(bytes.value());
}

} // namespace

std::shared_ptr<ZQCEmoticonPanel> ZQCEmoticonPanel::create(const ui::Rect& frame) {
    auto panel = std::shared_ptr<ZQCEmoticonPanel>(new ZQCEmoticonPanel(frame));
    // The callback holds only a weak pointer, so it does not keep the panel alive by itself and
    // does nothing once the panel is gone. Updates can arrive from here on, even before setupUI();
    // onPackagesUpdated() checks built_ for that reason.
    std::weak_ptr<ZQCEmoticonPanel> weak = panel;
    base::NotificationCenter::defaultCenter().addObserver(panel, kZQCEmoticonManagerNotification, nullptr,
                                                          [weak](const base::Notification& notification) {
                                                              if (auto self = weak.lock())
                                                                  self->onPackagesUpdated(notification);
                                                          });
    return panel;
}

ZQCEmoticonPanel::ZQCEmoticonPanel(const ui::Rect& frame) : ui::View(frame) {
}

ZQCEmoticonPanel::~ZQCEmoticonPanel() {
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
}

void ZQCEmoticonPanel::setupUI() {
    const double width = panelScreenWidth();
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));

    emoticonScrollView_ = ZQCEmoticonScrollView::create({0, 0, width, ZQCEmoticonScrollView::kGridHeight});
    emoticonScrollView_->setIsLoadingEmoticonPanel(true);
    emoticonScrollView_->setEmoticonPanelType(emoticonPanelType_);
    addSubview(emoticonScrollView_);

    const double stripTop = ZQCEmoticonScrollView::kGridHeight;
    emoticonPackages_ = ui::ScrollView::create({0, stripTop, width - kDeleteWidth, kStripHeight});
    emoticonPackages_->setClipsToBounds(true);
    emoticonPackages_->setDecelerationRate(0);
    emoticonPackages_->setBackgroundColor(ui::Color::clear());
    emoticonPackages_->setShowsHorizontalScrollIndicator(false);
    emoticonPackages_->setShowsVerticalScrollIndicator(false);
    emoticonPackages_->setScrollsToTop(false);
    emoticonPackages_->setContentSize({width - kDeleteWidth, kStripHeight});
    addSubview(emoticonPackages_);

    deleteView_ = ui::View::create({width - kDeleteWidth, stripTop, kDeleteWidth, kStripHeight});
    auto back = ui::ImageView::create(stretchedSkinImage("bg_expression_bar_close", kTabCaps));
    back->setFrame({0, 0, kDeleteWidth, kStripHeight});
    deleteView_->addSubview(back);
    auto remove = ui::Button::create(ui::ButtonType::Custom, {11, 4, 32, 32});
    remove->setBackgroundImage(ZQCSkinImage::imageForKey("icon_close_n"));
    remove->setBackgroundImage(ZQCSkinImage::imageForKey("icon_close_s"), ui::ControlState::Highlighted);
    remove->addTarget(
        base::weakFrom(*this),
        [this](ui::Control&, const ui::Event&) {
            // The delegate is looked up at the time of the tap, so the owner may be set or changed
            // after setupUI(). Without one the key does nothing.
            if (auto owner = emoticonScrollView_->delegate())
                owner->deleteEmoticon();
        },
        ui::ControlEvent::TouchUpInside);
    deleteView_->addSubview(remove);
    addSubview(deleteView_);

    addEmptyView();
    // From here on the views that onPackagesUpdated() touches exist, so it may rebuild them.
    built_ = true;
    reloadPackages();
}

// Lays one stretched bar picture over the full width behind the strip. It goes in at index 0,
// beneath the grid, the tabs and the delete key, and shows wherever the tabs do not reach.
void ZQCEmoticonPanel::addEmptyView() {
    const double width = panelScreenWidth();
    auto strip = ui::View::create({0, ZQCEmoticonScrollView::kGridHeight, width, kStripHeight});
    auto picture = ui::ImageView::create(stretchedSkinImage("bg_expression_bar_n", kTabCaps));
    picture->setFrame({0, 0, width, kStripHeight});
    strip->addSubview(picture);
    insertSubview(strip, 0);
}

// Swaps the grid's scroll view and page control for the ones its accessors return after the drop,
// so pages and position of the previous set do not carry over. The page control is added second
// and therefore lies above the scroll view.
void ZQCEmoticonPanel::replaceGridViews() {
    emoticonScrollView_->dropEmoticonPackageScrollView();
    emoticonScrollView_->addSubview(emoticonScrollView_->emoticonPackageScrollView());
    emoticonScrollView_->dropPageControl();
    emoticonScrollView_->addSubview(emoticonScrollView_->pageControl());
}

// Rebuilds the strip from the left: shop, default set, the dice tab in chat, downloaded packages,
// then recommended ones. `slot` is the next free position. In chat with two downloaded packages
// and one recommended, the downloaded ones take slots 3 and 4, the recommended one slot 5, and
// `slot` ends at 6. The grid returns to the default set, so a package chosen before is no longer
// selected.
void ZQCEmoticonPanel::reloadPackages() {
    while (!emoticonPackages_->subviews().empty())
        emoticonPackages_->subviews().back()->removeFromSuperview();
    // The tags used as keys here are derived from slots, which can shift with each rebuild, so old
    // entries must go together with the old tabs.
    recommendedPackageIds_.clear();

    addEmojiStore(0);
    addTab(1, 0, ZQCSkinImage::imageForKey("image_editoricon1"), 32)->setSelected(true);
    emoticonScrollView_->setupDefaultEmoticons();
    long slot = 2;
    if (emoticonPanelType_ == kChat) {
        addTab(2, -1, ZQCSkinImage::imageForKey("icon_menu_dice"), 43)->setSelected(true);
        slot = 3;
    }
    // Leaves the default set as the one selected tab, clearing the selection just given to the
    // dice tab.
    updateSelectedStatusByIndex(0);

    // The tabs made below refer to this array by position, so the array and the tabs have to be
    // replaced together.
    packageArray_ = ZQCEmoticonManager::downloadedEmoticon();
    std::set<std::string> downloadedIds;
    for (size_t i = 0; i < packageArray_.size(); ++i) {
        addEmojiPackageWithIndex(slot + static_cast<long>(i), i, packageArray_[i].packId);
        if (packageArray_[i].packId)
            downloadedIds.insert(*packageArray_[i].packId);
    }
    slot += static_cast<long>(packageArray_.size());

    // The synced list is read only while the panel has none; later rebuilds reuse the list already
    // held.
    if (!recommendEmoticonPackages_) {
        const auto& settings = ZQCSyncSettings::getInstance();
        if (settings && settings->syncData)
            recommendEmoticonPackages_ = settings->syncData->recmdFace;
    }
    if (recommendEmoticonPackages_) {
        for (const base::Value& entry : *recommendEmoticonPackages_) {
            auto package = entry.dictionary();
            auto pidText = MXPExtension::stringAtPath(package, "pid");
            if (!pidText)
                continue;
            const long pid = static_cast<long>(base::longLongValue(*pidText));
            // Entries without a positive id are skipped, as are packages that already have a
            // downloaded tab. The number is turned back into text for the lookup: pid 12 is
            // skipped if "12" is among the downloaded ids. A skipped entry does not advance
            // `slot`, so it leaves no gap.
            if (pid <= 0 || downloadedIds.count(std::to_string(pid)))
                continue;
            addRecommendEmoticonPackage(slot, pid, MXPExtension::stringAtPath(package, "recmd_url", std::string()));
            ++slot;
        }
    }
    // `slot` now equals the number of positions used, since they count from 0: a last tab in slot
    // 5 leaves 6, and the content is six tabs wide.
    emoticonPackages_->setContentSize({kTabWidth * static_cast<double>(slot), kStripHeight});
    emoticonPackages_->setContentOffset({0, 0});

    if (base::UserDefaults::standard().boolean(kFaceshopHasNewVersionKey)) {
        // The marker and its "N" are made once and kept; the loop at the top only took them off
        // the strip. They are added after the tabs so that they lie over the shop picture.
        if (!photoCountIconView_) {
            photoCountIconView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("news_remind_orange"));
            photoCountIconView_->setFrame({38, 0, 18, 18});
            photoCountIconView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
        }
        if (!photoCountIconLabel_) {
            photoCountIconLabel_ = ui::Label::create({38, 0, 18, 18});
            photoCountIconLabel_->setFont(ui::Font::boldSystemFont(10));
            photoCountIconLabel_->setTextColor(ui::Color::opaqueWhite());
            photoCountIconLabel_->setTextAlignment(ui::TextAlignment::Center);
            photoCountIconLabel_->setBackgroundColor(ui::Color::clear());
            photoCountIconLabel_->setText("N");
        }
        emoticonPackages_->addSubview(photoCountIconView_);
        emoticonPackages_->addSubview(photoCountIconLabel_);
    }
}

// The shop is a plain view with a tap recogniser, not a button. The tag searches and the selection
// update look only at buttons, so they pass over it and it never shows as selected.
void ZQCEmoticonPanel::addEmojiStore(long slot) {
    auto shop = ui::View::create({kTabWidth * static_cast<double>(slot), 0, kTabWidth, kStripHeight});
    auto back = ui::ImageView::create(stretchedSkinImage("bg_expression_bar_n", kTabCaps));
    back->setFrame({0, 0, kTabWidth, kStripHeight});
    shop->addSubview(back);
    auto picture = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_store"));
    picture->setFrame({10, 4, 32, 32});
    shop->addSubview(picture);
    shop->addGestureRecognizer(ui::TapGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { emojiStoreViewHandleTap(); }));
    emoticonPackages_->addSubview(shop);
}

// Makes one tab and places it by `slot`, while `tag` alone decides what it opens: -1 the fun set,
// kRecommendedTagBase or lower a recommended package, anything else the default set (0) or a
// downloaded package (1 and up). A null image leaves the tab bare but still tappable.
std::shared_ptr<ui::Button> ZQCEmoticonPanel::addTab(long slot, long tag, std::shared_ptr<const ui::Image> image,
                                                     double imageWidth) {
    auto tab =
        ui::Button::create(ui::ButtonType::Custom, {kTabWidth * static_cast<double>(slot), 0, kTabWidth, kStripHeight});
    tab->setTag(tag);
    tab->setBackgroundImage(stretchedSkinImage("bg_expression_bar_n", kTabCaps));
    tab->setBackgroundImage(stretchedSkinImage("bg_expression_bar_s", kTabCaps), ui::ControlState::Highlighted);
    tab->setBackgroundImage(stretchedSkinImage("bg_expression_bar_s", kTabCaps), ui::ControlState::Selected);
    if (image)
        tab->setImage(Resizing::scaleToSize(image, {imageWidth, 32}));
    tab->addTarget(
        base::weakFrom(*this),
        [this](ui::Control& control, const ui::Event&) {
            // The cast holds because this handler is attached only to the button made above.
            auto& button = static_cast<ui::Button&>(control);
            if (button.tag() == -1)
                loadFunEmojisByPackage();
            else if (button.tag() <= kRecommendedTagBase)
                gotoEmoticonDetail(button);
            else
                loadEmojisByPackage(button);
        },
        ui::ControlEvent::TouchUpInside);
    emoticonPackages_->addSubview(tab);
    return tab;
}

void ZQCEmoticonPanel::addEmojiPackageWithIndex(long slot, size_t index, const std::optional<std::string>& packId) {
    auto path = emoticonPanelType_ == kFloorReply ? ZQCEmoticonManager::panelMomoPathWithEmoticonPackId(packId)
                                                  : ZQCEmoticonManager::panelPathWithEmoticonPackId(packId);
    // Keeps the path of the package handled last, or an empty string if it had none, whether or
    // not the picture could be read.
    packageImage_ = path ? path->string() : std::string();
    auto picture = pictureFile(path);
    // Without a usable panel picture the tab shows the static picture of the package's first
    // emoticon. If that fails too, the tab is still added, so each entry of packageArray_ keeps
    // its tab.
    if (!picture) {
        auto emoticons = ZQCEmoticonManager::emoticonListWithPackId(packId);
        if (!emoticons.empty() && emoticons.front()->staticPath)
            picture = pictureFile(std::filesystem::path(*emoticons.front()->staticPath));
    }
    // Tag 0 belongs to the default set, so packages count from 1: the entry at index 0 gets tag 1.
    // loadEmojisByPackage() subtracts the 1 again.
    addTab(slot, static_cast<long>(index) + 1, picture, 32);
}

void ZQCEmoticonPanel::addRecommendEmoticonPackage(long slot, long pid, const std::string& url) {
    // Subtracting the slot gives each recommended tab a tag of its own at or below the base: slot
    // 5 gets the base minus 5. The package id is not part of the tag and has to be looked up in
    // recommendedPackageIds_.
    const long tag = kRecommendedTagBase - slot;
    recommendedPackageIds_[tag] = pid;
    auto tab = addTab(slot, tag, nullptr, 32);
    if (url.empty())
        return;
    // The picture may arrive after the strip has been rebuilt. The weak pointer lets the old tab
    // go, and the callback then does nothing; a failed load without an image leaves the tab as it
    // is.
    std::weak_ptr<ui::Button> weakTab = tab;
    ZQCWebImage::setImageWithURL(tab, url, nullptr, nullptr,
                                 [weakTab](std::shared_ptr<const ui::Image> image, bool, auto, bool) {
                                     if (auto button = weakTab.lock(); button && image)
                                         button->setImage(Resizing::scaleToSize(image, {32, 32}));
                                 });
}

// Gives null before setupUI() has made the strip, and also when no button carries the tag.
std::shared_ptr<ui::Button> ZQCEmoticonPanel::tabWithTag(long tag) const {
    if (!emoticonPackages_)
        return nullptr;
    for (const auto& subview : emoticonPackages_->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview); button && button->tag() == tag)
            return button;
    return nullptr;
}

// Searches the map by its values, since it is keyed by tag. The result is null for a package that
// is not on the strip as a recommendation, for instance because it has been downloaded.
std::shared_ptr<ui::Button> ZQCEmoticonPanel::recommendedTabForPackage(long pid) const {
    for (const auto& [tag, id] : recommendedPackageIds_)
        if (id == pid)
            return tabWithTag(tag);
    return nullptr;
}

// Takes a tag, not a position in the strip. Every other button is deselected in the same pass, so
// a tag that no tab carries leaves nothing selected.
void ZQCEmoticonPanel::updateSelectedStatusByIndex(long tag) {
    for (const auto& subview : emoticonPackages_->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview))
            button->setSelected(button->tag() == tag);
}

bool ZQCEmoticonPanel::refusesAnimatedPackages() const {
    return emoticonPanelType_ == kFloorReply || emoticonPanelType_ == kTail;
}

// Any type other than kFloorReply gets the tail message, so callers check
// refusesAnimatedPackages() first.
void ZQCEmoticonPanel::refuseAnimatedPackage() const {
    ZQCProgressHUD::showAttentionWithStatus(emoticonPanelType_ == kFloorReply ? kFloorRefusal : kTailRefusal);
}

void ZQCEmoticonPanel::loadEmojisByPackage(ui::Button& button) {
    const long tag = button.tag();
    // The default set, tag 0, stays available in floor replies and tails; only the packages are
    // refused. The refusal comes before any change, so the current set and selection remain.
    if (tag != 0 && refusesAnimatedPackages()) {
        refuseAnimatedPackage();
        return;
    }
    if (button.isSelected())
        return;
    // Holds the panel until the method ends, even if the delegate lets go of it during the calls
    // below.
    auto protect = base::sharedFrom(*this);
    button.setSelected(true);
    replaceGridViews();
    updateSelectedStatusByIndex(tag);
    if (auto owner = emoticonScrollView_->delegate())
        owner->removeBubbleImageView();
    if (tag != 0) {
        emoticonScrollView_->setIsLoadingEmoticonPanel(false);
        // Tag 3 means index 2 in packageArray_. An index past the end passes no package id instead
        // of reading outside the array.
        const size_t index = static_cast<size_t>(tag - 1);
        emoticonScrollView_->setupEmoticonsWithIndex(tag, index < packageArray_.size() ? packageArray_[index].packId
                                                                                       : std::nullopt);
        // Downloaded packages are shown without the send button; the default and fun sets bring it
        // back.
        hideSendButton();
        return;
    }
    emoticonScrollView_->setIsLoadingEmoticonPanel(true);
    emoticonScrollView_->setupDefaultEmoticons();
    updateSelectedStatusByIndex(0);
    showSendButton();
}

// Unlike loadEmojisByPackage(), this keeps the grid's scroll view and takes out just its emoticon
// pages, leaving other subviews in place. It has no check for an already selected tab, so a second
// tap builds the set again.
void ZQCEmoticonPanel::loadFunEmojisByPackage() {
    auto& scroll = emoticonScrollView_->emoticonPackageScrollView();
    // A copy of the list, because removing a page changes the scroll view's own list while the
    // loop runs.
    const auto pages = scroll->subviews();
    for (const auto& page : pages)
        if (std::dynamic_pointer_cast<ZQCEmoticonPageView>(page))
            page->removeFromSuperview();
    if (auto owner = emoticonScrollView_->delegate())
        owner->removeBubbleImageView();
    emoticonScrollView_->setupFunEmoticons();
    updateSelectedStatusByIndex(-1);
    showSendButton();
}

// Does nothing without a block, not even show the refusal. Otherwise the type is checked first,
// and the block then gets the id as decimal text; a tag missing from the map is ignored.
void ZQCEmoticonPanel::gotoEmoticonDetail(ui::Button& button) {
    if (!emoticonDetailBlock_)
        return;
    if (refusesAnimatedPackages()) {
        refuseAnimatedPackage();
        return;
    }
    auto found = recommendedPackageIds_.find(button.tag());
    if (found != recommendedPackageIds_.end())
        emoticonDetailBlock_(std::to_string(found->second));
}

// Without a block the tap is ignored and the new-version marker stays.
void ZQCEmoticonPanel::emojiStoreViewHandleTap() {
    if (!emoticonStoreTapBlock_)
        return;
    if (photoCountIconView_ && !photoCountIconView_->isHidden())
        photoCountIconView_->setHidden(true);
    if (photoCountIconLabel_ && !photoCountIconLabel_->isHidden())
        photoCountIconLabel_->setHidden(true);
    // The stored flag is cleared only if this panel made both marker views and both are now
    // hidden. Later rebuilds then no longer add them, whereas a panel that never showed the marker
    // leaves the flag alone.
    if (photoCountIconView_ && photoCountIconLabel_ && photoCountIconView_->isHidden() &&
        photoCountIconLabel_->isHidden()) {
        auto& defaults = base::UserDefaults::standard();
        (void)defaults.setObject(kFaceshopHasNewVersionKey, base::Value(false));
        (void)defaults.synchronize();
    }
    // The local copy keeps the callable valid while it runs, even if it replaces the member or
    // releases the panel.
    auto block = emoticonStoreTapBlock_;
    block();
}

// Rebuilds only for a notification that carries status, packId and a true success value; the
// status text itself is not compared with anything.
void ZQCEmoticonPanel::onPackagesUpdated(const base::Notification& notification) {
    const auto& info = notification.userInfo();
    auto status = MXPExtension::stringAtPath(info, "status");
    auto packId = MXPExtension::stringAtPath(info, "packId");
    auto success = MXPExtension::stringAtPath(info, "success");
    if (!status || !packId || !success || !base::boolValue(*success) || !built_)
        return;
    replaceGridViews();
    emoticonScrollView_->setIsLoadingEmoticonPanel(true);
    reloadPackages();
    showSendButton();
}

// The first call creates the send button in the delete key's place and hides that key for good as
// far as this code goes; later calls only switch the button on or off. deleteView_ is used at
// once, so setupUI() must have run.
void ZQCEmoticonPanel::sendButtonEnable(bool enabled) {
    if (!sendButton_) {
        deleteView_->setHidden(true);
        sendButton_ = ui::Button::create(ui::ButtonType::Custom, deleteView_->frame());
        sendButton_->setTitle("发送");
        sendButton_->titleLabel()->setFont(ui::Font::systemFont(15));
        sendButton_->setTitleColor(ui::Color::opaqueWhite());
        sendButton_->setTitleColor(ui::Color::opaqueWhite(), ui::ControlState::Highlighted);
        sendButton_->setTitleColor(ZQCResColor::contColorForKey("D"), ui::ControlState::Disabled);
        sendButton_->setBackgroundImage(stretchedSkinImage("but_bq_send_s", {10, 3, 10, 3}));
        sendButton_->setBackgroundImage(stretchedSkinImage("but_bq_send_n", {10, 3, 10, 3}),
                                        ui::ControlState::Disabled);
        sendButton_->addTarget(
            base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { onSend(); },
            ui::ControlEvent::TouchUpInside);
        addSubview(sendButton_);
    }
    sendButton_->setEnabled(enabled);
}

void ZQCEmoticonPanel::onSend() {
    if (auto owner = emoticonScrollView_->delegate())
        owner->onSend();
}

// Slides the send button back over the delete key's frame, one point lower and one point shorter
// so the bottom edges still meet: y 100 and height 40 become 101 and 39, both ending at 140. The
// strip gives up the button's width.
void ZQCEmoticonPanel::showSendButton() {
    ui::ViewAnimation::animate(0.25, [this] {
        const double width = panelScreenWidth();
        if (sendButton_) {
            const ui::Rect key = deleteView_->frame();
            sendButton_->setFrame({key.x(), key.y() + 1, key.width(), key.height() - 1});
        }
        ui::Rect strip = emoticonPackages_->frame();
        strip.size.width = width - (sendButton_ ? sendButton_->frame().width() : 0);
        emoticonPackages_->setFrame(strip);
    });
}

void ZQCEmoticonPanel::hideSendButton() {
    ui::ViewAnimation::animate(0.25, [this] {
        const double width = panelScreenWidth();
        if (sendButton_) {
            ui::Rect away = sendButton_->frame();
            // 30 points past the right edge puts the button fully outside the panel, from where
            // showSendButton() brings it back.
            away.origin.x = width + 30;
            sendButton_->setFrame(away);
        }
        ui::Rect strip = emoticonPackages_->frame();
        // Once a send button has been made the delete key is hidden, so the strip takes the full
        // width; before that it still leaves room for the key.
        strip.size.width = width - (deleteView_->isHidden() ? 0 : kDeleteWidth);
        emoticonPackages_->setFrame(strip);
    });
}
