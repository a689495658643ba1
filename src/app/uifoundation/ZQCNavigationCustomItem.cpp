/*
 * Builds buttons for the navigation bar from a title, a skin picture or a given view, and puts
 * them in the left, right or title place of a navigation item. The factories fill the item's
 * button, and the installing step reads the stored type to choose the place. An item may have no
 * button, after an unknown title type or a null view; installing it then changes nothing. The
 * combined functions build and install in one call and return the item so that the caller can
 * reach its button.
 */
#include "app/uifoundation/ZQCNavigationCustomItem.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// The width of a title button before the bar centres it.
constexpr double kBarTitleWidth = 70;
// What a title leaves on each side for the bar's buttons.
constexpr double kBarSideRoom = 70;

std::shared_ptr<ui::Button> makeBarButton(const ui::Rect& frame) {
    return ui::Button::create(ui::ButtonType::Custom, frame);
}

} // namespace

std::shared_ptr<ZQCNavigationCustomItem> ZQCNavigationCustomItem::itemWithTitle(const std::string& title,
                                                                                unsigned itemType) {
    auto item = std::shared_ptr<ZQCNavigationCustomItem>(new ZQCNavigationCustomItem(itemType));
    double halfWidth = static_cast<double>(ZQCScreenWidth() / 2);
    std::shared_ptr<ui::Button> button;
    switch (itemType) {
    case ZQCNavigationItemTypeLeft:
        button = makeBarButton({3, 0, 44, 44});
        button->setTitleColor(ZQCResColor::colorForKey("G", ZQCResColor::ColorType::LinkTip));
        button->setTitleColor(ZQCResColor::colorForKey("A", ZQCResColor::ColorType::LinkTip),
                              ui::ControlState::Highlighted);
        button->titleLabel()->setFont(ui::Font::systemFont(15));
        break;
    case ZQCNavigationItemTypeTitle:
    case ZQCNavigationItemTypePlainTitle:
        // Both title types share this frame, whose width is only a start: the text is measured
        // further down, once the font it depends on is set.
        button = makeBarButton({halfWidth, 7, kBarTitleWidth, 30});
        button->setTitleColor(ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content));
        button->titleLabel()->setFont(itemType == ZQCNavigationItemTypeTitle ? ui::Font::boldSystemFont(18)
                                                                             : ui::Font::systemFont(18));
        break;
    case ZQCNavigationItemTypeRight:
        // The button ends 5 points before the screen's edge: on a 375-point screen it runs from
        // 310 to 370. The right inset of 5 below moves the text a further 5 points in.
        button = makeBarButton({static_cast<double>(ZQCScreenWidth()) - 65, 6, 60, 32});
        button->setTitleColor(ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content));
        button->setTitleColor(ZQCResColor::colorForKey("A", ZQCResColor::ColorType::LinkTip),
                              ui::ControlState::Highlighted);
        button->titleLabel()->setFont(ui::Font::systemFont(15));
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
        button->setContentEdgeInsets({0, 0, 0, 5});
        break;
    // An unknown type returns here, before the code below uses the button, which is still null.
    default:
        return item;
    }
    button->setTitle(title);
    if (itemType == ZQCNavigationItemTypeTitle || itemType == ZQCNavigationItemTypePlainTitle) {
        // A longer title widens the button to its text, within the room the
        // bar's side buttons leave, instead of being cut to a few characters.
        const double textWidth = ui::TextEngine::current()->sizeOfText(title, button->titleLabel()->font()).width;
        // On a 375-point screen the room is 375 - 140 = 235.
        const double room = static_cast<double>(ZQCScreenWidth()) - 2 * kBarSideRoom;
        auto frame = button->frame();
        // Rounding up keeps a fraction of a point from cutting the text. With a room of 235, a
        // text of 120.3 gives 121, one of 20 gives 70 and one of 400 gives 235. The minimum of 70
        // is applied last, so it wins on a screen whose room is smaller.
        frame.size.width = std::max(kBarTitleWidth, std::min(std::ceil(textWidth), room));
        button->setFrame(frame);
    }
    item->contentBarItem_ = std::move(button);
    return item;
}

// Only the left and right types place the picture and move the button. Any other type, unknown
// ones included, still gets a button at the origin, and its image view keeps the frame it was
// created with.
std::shared_ptr<ZQCNavigationCustomItem> ZQCNavigationCustomItem::itemWithImage(const std::string& imageKey,
                                                                                unsigned itemType) {
    auto item = std::shared_ptr<ZQCNavigationCustomItem>(new ZQCNavigationCustomItem(itemType));
    auto button = makeBarButton({0, 0, 44, 44});
    auto imageView = ui::ImageView::create();
    if (itemType == ZQCNavigationItemTypeLeft) {
        imageView->setFrame({6, 7, 30, 30});
        button->setFrame({5, 0, 44, 44});
    } else if (itemType == ZQCNavigationItemTypeRight) {
        imageView->setFrame({13, 7, 30, 30});
        button->setFrame({static_cast<double>(ZQCScreenWidth()) - 65, 0, 44, 44});
        button->setContentEdgeInsets({0, 0, 0, 5});
    }
    // An empty key skips the skin lookup and leaves the button without a picture.
    if (!imageKey.empty())
        imageView->setImage(ZQCSkinImage::imageForKey(imageKey));
    button->addSubview(imageView);
    item->contentBarItem_ = std::move(button);
    return item;
}

std::shared_ptr<ZQCNavigationCustomItem>
ZQCNavigationCustomItem::itemWithCustomeView(const std::shared_ptr<ui::View>& view, unsigned itemType) {
    auto item = std::shared_ptr<ZQCNavigationCustomItem>(new ZQCNavigationCustomItem(itemType));
    if (!view)
        return item;
    // This must come first: it creates the button that the view goes into, and it clears the
    // custom-view fields, so setting them earlier would lose them.
    item->customItemWithType(itemType, view->frame().size);
    item->isCustomView_ = true;
    item->customView_ = view;
    // Taking the button's bounds drops the origin the view came with but keeps its size;
    // afterwards only x moves, to 7.
    view->setFrame(item->contentBarItem_->bounds());
    item->contentBarItem_->addSubview(view);
    auto frame = view->frame();
    frame.origin.x = 7;
    view->setFrame(frame);
    return item;
}

// The old button is replaced, not changed, so actions added to it do not carry over, and a
// navigation item that shows it keeps it until this item is installed again.
void ZQCNavigationCustomItem::customItemWithType(unsigned itemType, ui::Size size) {
    isCustomView_ = false;
    customView_.reset();
    itemType_ = itemType;
    ui::Rect frame(0, 0, size.width, size.height);
    if (itemType == ZQCNavigationItemTypeTitle || itemType == ZQCNavigationItemTypePlainTitle) {
        frame.origin.x = static_cast<double>(ZQCScreenWidth() / 2);
        frame.origin.y = 7;
    }
    contentBarItem_ = makeBarButton(frame);
}

void ZQCNavigationCustomItem::setItemContentWithType(unsigned itemType) {
    // For a custom view this means x = 5, in place of the 7 it was built with; for a plain button
    // it means a right inset of 5.
    if (itemType == ZQCNavigationItemTypeRight)
        setOffset(5);
}

void ZQCNavigationCustomItem::setOffset(double offset) {
    if (isCustomView_ && customView_) {
        auto frame = customView_->frame();
        frame.origin.x = offset;
        customView_->setFrame(frame);
    } else if (contentBarItem_) {
        // All four insets are replaced, so earlier ones on the other sides go back to 0. An item
        // without a button is left alone.
        contentBarItem_->setContentEdgeInsets({0, 0, 0, offset});
    }
}

void ZQCNavigationCustomItem::setItemWithNavigationItem(ui::NavigationItem& navigationItem) const {
    if (!contentBarItem_)
        return;
    // The place follows the type given at creation or in the last customItemWithType call.
    switch (itemType_) {
    case ZQCNavigationItemTypeLeft:
        navigationItem.setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(contentBarItem_));
        break;
    case ZQCNavigationItemTypeRight:
        navigationItem.setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(contentBarItem_));
        break;
    case ZQCNavigationItemTypeTitle:
    case ZQCNavigationItemTypePlainTitle:
        navigationItem.setTitleView(contentBarItem_);
        break;
    default:
        break;
    }
}

// The returned item is not null even for an unknown type, but its contentBarItem() then is, so
// check that before adding an action.
std::shared_ptr<ZQCNavigationCustomItem> ZQCNavigationCustomItem::setItemWithTitle(ui::NavigationItem& navigationItem,
                                                                                   const std::string& title,
                                                                                   unsigned itemType) {
    auto item = itemWithTitle(title, itemType);
    item->setItemWithNavigationItem(navigationItem);
    return item;
}

std::shared_ptr<ZQCNavigationCustomItem> ZQCNavigationCustomItem::setItemWithImage(ui::NavigationItem& navigationItem,
                                                                                   const std::string& imageKey,
                                                                                   unsigned itemType) {
    auto item = itemWithImage(imageKey, itemType);
    item->setItemWithNavigationItem(navigationItem);
    return item;
}

std::shared_ptr<ZQCNavigationCustomItem>
ZQCNavigationCustomItem::setItemWithCustomView(ui::NavigationItem& navigationItem,
                                               const std::shared_ptr<ui::View>& view, unsigned itemType) {
    // A null view gives an item without a button, and the bar keeps what it had.
    auto item = itemWithCustomeView(view, itemType);
    item->setItemWithNavigationItem(navigationItem);
    return item;
}
