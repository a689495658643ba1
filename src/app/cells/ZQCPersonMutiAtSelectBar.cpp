/*
 * Keeps the picked people as an ordered list of entries and lays their avatars out in a scrolling
 * row beside a button that shows their count. Adding and removing take two steps:
 * addItemInContainer() or delItemInContainer() changes only the list, then addAtPersonInList() or
 * deleteAtPersonInList() moves the views, reading positions from the list's new size. A tap on an
 * avatar runs both removal steps itself and then posts the notification. Removing also scrolls the
 * row, while after adding the caller asks for that with addScrollViewAnimationGo().
 */
#include "app/cells/ZQCPersonMutiAtSelectBar.h"

#include "app/items/ZQCUserItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCPeopleListItem.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFirstSeatLeft = 10;
constexpr double kPlaceholderSide = 36;
// The button takes 68 and its margin 10, so a row ending 87 before the bar's right edge leaves a
// gap of 9 between them.
constexpr double kRowTrailing = 87;

std::shared_ptr<const ui::Image> confirmBackground(const char* name) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(name), {17, 7, 18, 8});
}

} // namespace

std::shared_ptr<ZQCPersonMutiAtSelectBar> ZQCPersonMutiAtSelectBar::create(const ui::Rect& frame) {
    auto bar = std::shared_ptr<ZQCPersonMutiAtSelectBar>(new ZQCPersonMutiAtSelectBar(frame));
    bar->initWithFrame();
    return bar;
}

void ZQCPersonMutiAtSelectBar::initWithFrame() {
    addSubview(mutiAtBgView());
    addSubview(peopleListScrollView());
    addSubview(confirmButton());
    // Only spares reallocations for the first ten entries; it is not an upper limit.
    personArray_.reserve(10);
}

const std::shared_ptr<ui::View>& ZQCPersonMutiAtSelectBar::mutiAtBgView() {
    if (!mutiAtBgView_) {
        // The bar's texture is a strip as high as the bar: stretched along it.
        auto background = ui::ImageView::create(ZQCSkinImage::imageForKey("bg_choicechat_face_bar"));
        background->setFrame({0, 0, frame().width(), frame().height()});
        background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        mutiAtBgView_ = background;
    }
    return mutiAtBgView_;
}

const std::shared_ptr<ui::ScrollView>& ZQCPersonMutiAtSelectBar::peopleListScrollView() {
    if (!peopleListScrollView_) {
        peopleListScrollView_ = ui::ScrollView::create({0, 0, frame().width() - kRowTrailing, frame().height()});
        peopleListScrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        // Content as large as the frame leaves nothing to scroll until scrollToLastSeat() widens
        // it.
        peopleListScrollView_->setContentSize(peopleListScrollView_->frame().size);
        peopleListScrollView_->setBackgroundColor(ui::Color::clear());
        peopleListScrollView_->setScrollsToTop(false);
    }
    return peopleListScrollView_;
}

const std::shared_ptr<ui::Button>& ZQCPersonMutiAtSelectBar::confirmButton() {
    if (!confirmButton_)
        makeConfirmButton({frame().width() - 10 - 68, 8, 68, 35},
                          ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleBottomMargin);
    return confirmButton_;
}

void ZQCPersonMutiAtSelectBar::makeConfirmButton(const ui::Rect& frame, ui::AutoresizingMask mask) {
    confirmButton_ = ui::Button::create(ui::ButtonType::Custom, frame);
    confirmButton_->setAutoresizingMask(mask);
    confirmButton_->setBackgroundImage(confirmBackground("btn_wc_attention_sl_n"));
    confirmButton_->setBackgroundImage(confirmBackground("btn_wc_attention_sl_s"), ui::ControlState::Highlighted);
    confirmButton_->setTitleColor(ui::Color::opaqueWhite());
    confirmButton_->setTitle("完成 (0)");
    confirmButton_->titleLabel()->setFont(ui::Font::systemFont(15));
    confirmButton_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // Nothing is picked yet; refreshComfirmButtonTitleAndState() enables the button once the list
    // has an entry.
    confirmButton_->setEnabled(false);
    // The bar owns the button, so the handler gets a weak reference and a plain this; a shared
    // pointer held there would keep both alive for good.
    confirmButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { selectConfirmButton(); },
        ui::ControlEvent::TouchUpInside);
}

const std::shared_ptr<ui::ImageView>& ZQCPersonMutiAtSelectBar::placeHolderHeaderView() {
    if (!placeHolderHeaderView_) {
        placeHolderHeaderView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_head"));
        placeHolderHeaderView_->setFrame(
            {kFirstSeatLeft, avatarTop(kPlaceholderSide), kPlaceholderSide, kPlaceholderSide});
    }
    return placeHolderHeaderView_;
}

// Rounds down to a whole coordinate: a 36 high avatar in a 51 high bar sits at 7, not 7.5.
double ZQCPersonMutiAtSelectBar::avatarTop(double avatarHeight) const {
    return std::floor((frame().height() - avatarHeight) / 2);
}

std::shared_ptr<ZQCPeopleListItem> ZQCPersonMutiAtSelectBar::addItemInContainer(std::shared_ptr<ZQCUserItem> user,
                                                                                ui::IndexPath indexPath) {
    auto entry = ZQCPeopleListItem::initWithUserItem(std::move(user), std::move(indexPath));
    // The bar owns the entry and the entry holds this block, so the bar is captured weakly to
    // avoid an ownership cycle.
    entry->setDeletePersonItemBlock([weak = base::weakFrom(*this)](const std::shared_ptr<ZQCUserItem>& tapped) {
        auto self = weak.lock();
        if (!self)
            return;
        // A second tap on an avatar already on its way out removes nothing.
        auto removed = self->delItemInContainer(tapped);
        if (!removed)
            return;
        // The list is already one shorter here, so the seats and the button's number are worked
        // out for the people who remain.
        self->deleteAtPersonInList(removed);
        base::NotificationCenter::defaultCenter().post(kDeleteItemNotification, removed);
    });
    // There is no check for a user already in the list: adding one twice gives two entries, and
    // each removal drops one of them.
    personArray_.push_back(entry);
    return entry;
}

std::shared_ptr<ZQCPeopleListItem>
ZQCPersonMutiAtSelectBar::delItemInContainer(const std::shared_ptr<ZQCUserItem>& user) {
    if (!user)
        return nullptr;
    // Compares ids, not pointers, so a different item object for the same person finds the entry
    // too.
    auto found = std::find_if(personArray_.begin(), personArray_.end(), [&](const auto& entry) {
        return entry->userItem() && entry->userItem()->uID == user->uID;
    });
    if (found == personArray_.end())
        return nullptr;
    // Copied before the erase, which ends the iterator's validity and drops the list's own
    // reference.
    auto entry = *found;
    personArray_.erase(found);
    return entry;
}

void ZQCPersonMutiAtSelectBar::addAtPersonInList(const std::shared_ptr<ZQCPeopleListItem>& entry) {
    if (!entry)
        return;
    const auto& avatar = entry->headerImageView();
    ui::Rect frame = avatar->frame();
    // The entry is already counted, so the third avatar starts at 46 * 3 - 36 = 102, the same x
    // that refreshPersonList() gives index 2: 10 + 46 * 2.
    frame.origin = {kSeatWidth * static_cast<double>(personArray_.size()) - 36,
                    std::floor(this->frame().height() - frame.height()) / 2};
    // Set before the animation begins, so the avatar appears at its seat instead of sliding there
    // from its old frame.
    avatar->setFrame(frame);
    ui::ViewAnimation::animate(kAnimationSeconds, [this, avatar] {
        refreshPersonList();
        peopleListScrollView()->addSubview(avatar);
    });
}

// The entry must have left personArray_ before this call, because the scroll range, the seats and
// the button all follow that list. A null entry still refreshes the row.
void ZQCPersonMutiAtSelectBar::deleteAtPersonInList(const std::shared_ptr<ZQCPeopleListItem>& entry) {
    delScrollViewAnimationGo();
    if (entry)
        entry->headerImageView()->removeFromSuperview();
    ui::ViewAnimation::animate(kAnimationSeconds, [this] { refreshPersonList(); });
}

// Seats follow the index in the list. This only moves avatars and never adds one to the row; that
// is left to addAtPersonInList().
void ZQCPersonMutiAtSelectBar::refreshPersonList() {
    for (size_t i = 0; i < personArray_.size(); ++i) {
        const auto& avatar = personArray_[i]->headerImageView();
        ui::Rect frame = avatar->frame();
        frame.origin = {kFirstSeatLeft + kSeatWidth * static_cast<double>(i), avatarTop(frame.height())};
        avatar->setFrame(frame);
    }
    // Tests the field because the getter would create a placeholder in a bar that never asked for
    // one.
    if (placeHolderHeaderView_)
        refreshPlaceHolderHeaderPosition();
    refreshComfirmButtonTitleAndState();
}

void ZQCPersonMutiAtSelectBar::refreshPlaceHolderHeaderPosition() {
    ui::Rect frame = placeHolderHeaderView()->frame();
    // The placeholder takes the first free seat: after two people it stands at 46 * 2 + 10 = 102.
    frame.origin.x = kSeatWidth * static_cast<double>(personArray_.size()) + kFirstSeatLeft;
    placeHolderHeaderView_->setFrame(frame);
}

void ZQCPersonMutiAtSelectBar::refreshComfirmButtonTitleAndState() {
    const auto count = static_cast<int>(personArray_.size());
    // The getter makes sure the button exists, and the next line reads the field, so an overriding
    // getter must fill confirmButton_ as well.
    confirmButton()->setTitle(base::format("完成 (%d)", count));
    confirmButton_->setEnabled(count > 0);
}

size_t ZQCPersonMutiAtSelectBar::countOfItemShowInBar() const {
    // A placeholder takes up a seat only while it is in the row; having been created is not
    // enough.
    const bool placeholderShown =
        placeHolderHeaderView_ && peopleListScrollView_ && placeHolderHeaderView_->superview() == peopleListScrollView_;
    return placeholderShown ? 4 : 5;
}

void ZQCPersonMutiAtSelectBar::addScrollViewAnimationGo() {
    scrollToLastSeat();
}

void ZQCPersonMutiAtSelectBar::delScrollViewAnimationGo() {
    scrollToLastSeat();
}

void ZQCPersonMutiAtSelectBar::scrollToLastSeat() {
    ui::ViewAnimation::animate(kAnimationSeconds, [this] {
        const auto& row = peopleListScrollView();
        const size_t seats = countOfItemShowInBar();
        const size_t count = personArray_.size();
        // With seven people and no placeholder, two seats are too many: extra is 46 * 2 = 92, and
        // an offset of 92 shows the right end of the widened content.
        if (count > seats) {
            const double extra = kSeatWidth * static_cast<double>(count - seats);
            row->setContentSize({row->frame().width() + extra, row->frame().height()});
            row->setContentOffset({extra, 0});
        } else {
            row->setContentSize(row->frame().size);
            row->setContentOffset({0, 0});
        }
    });
}

// A placeholder made here starts in the first seat; with people already picked it moves behind
// them at the next refresh.
void ZQCPersonMutiAtSelectBar::addPlaceHolderHeaderImageView() {
    peopleListScrollView()->addSubview(placeHolderHeaderView());
}

void ZQCPersonMutiAtSelectBar::selectConfirmButton() {
    // The block gets a reference to the live list, so a receiver that wants to keep the people
    // must copy it.
    if (selectConfirmBlock_)
        selectConfirmBlock_(personArray_);
}
