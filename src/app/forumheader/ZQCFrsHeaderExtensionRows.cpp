/*
 * Builds two kinds of header rows: the chat groups entry, a fixed set of views whose count is
 * filled in later, and the star activity list, whose rows are rebuilt from scratch on each
 * binding. Both register a skin callback at creation that runs restyle, which fetches colours and
 * pictures by key again. Star activity taps travel from the button's tag through goToStartActivity
 * to the block.
 */
#include "app/forumheader/ZQCFrsHeaderExtensionRows.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"

#include "app/items/ZQCStarActivityItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageColor.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

std::shared_ptr<ui::Label> extensionLabel(const ui::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(14));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    label->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    return label;
}

} // namespace

// The count label starts hidden and with no width; setGroupData measures and shows it. The final
// restyle supplies the pictures and the button's backgrounds, which are not set while the views
// are made.
std::shared_ptr<ZQCFrsGroupView> ZQCFrsGroupView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsGroupView>(new ZQCFrsGroupView(frame));
    const double width = frame.width();
    view->groupBtmView_ = ui::View::create({0, 0, width, 46});
    view->groupBtn_ = ui::Button::create(ui::ButtonType::Custom, view->groupBtmView_->frame());
    view->groupBtn_->setBackgroundColor(ui::Color::clear());
    view->groupView_ = ui::ImageView::create({10, 8, 27, 27});
    view->arrowView_ = ui::ImageView::create({width - 20, 14, 12, 17});
    view->arrowView_->setTag(100001);
    view->arrowView_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    view->titleLabel_ = extensionLabel({view->groupView_->frame().maxX() + 3, 10, 85, 25}, "本吧群组");
    view->titleLabel_->setTag(40);
    view->groupLabel_ = extensionLabel({90, 0, 0, 25}, "");
    view->groupLabel_->setTag(kCountTag);
    view->groupLabel_->setHidden(true);
    // The button goes in first, so the icon, arrow and labels are drawn over its background.
    for (const std::shared_ptr<ui::View>& sub :
         {std::shared_ptr<ui::View>(view->groupBtn_), std::shared_ptr<ui::View>(view->groupView_),
          std::shared_ptr<ui::View>(view->arrowView_), std::shared_ptr<ui::View>(view->titleLabel_),
          std::shared_ptr<ui::View>(view->groupLabel_)})
        view->groupBtmView_->addSubview(sub);
    view->addSubview(view->groupBtmView_);
    view->restyle();
    // The callback holds the view weakly, so it does not keep the view alive and does nothing once
    // the view is gone.
    ZQCFrsHeaderSkin::observe(view, [weak = std::weak_ptr(view)] {
        if (auto self = weak.lock())
            self->restyle();
    });
    return view;
}

// Data that is no dictionary, or has no "group_count", leaves the label as it was, including a
// count shown earlier.
void ZQCFrsGroupView::setGroupData(const base::Value& data) {
    auto info = data.dictionary();
    const auto count = info ? info->get("group_count") : base::Value();
    if (!count)
        return;
    // The count may come as text or as a number: "12" and 12 both show as " （12）".
    const int64_t number = count.isString() ? base::longLongValue(count.stringOr()) : count.int64Value();
    groupLabel_->setText(" （" + std::to_string(number) + "）");
    groupLabel_->setHidden(false);
    // The very large width lets the text be measured on one line; the label is then made exactly
    // that wide.
    const double width = groupLabel_->sizeThatFits({1e6, 25}).width;
    groupLabel_->setFrame({90, 10, width, 25});
}

void ZQCFrsGroupView::restyle() {
    groupBtn_->setBackgroundImage(MXPExtension::imageWithColor(ZQCResColor::bgLineColorForKey("G")),
                                  ui::ControlState::Highlighted);
    groupBtn_->setBackgroundImage(MXPExtension::imageWithColor(ZQCResColor::bgLineColorForKey("F")));
    groupView_->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_all"));
    groupLabel_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    titleLabel_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    arrowView_->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
}

std::shared_ptr<ZQCStarActivityView> ZQCStarActivityView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCStarActivityView>(new ZQCStarActivityView(frame));
    ZQCFrsHeaderSkin::observe(view, [weak = std::weak_ptr(view)] {
        if (auto self = weak.lock())
            self->restyle();
    });
    return view;
}

// Rebuilds every row from the array, which is also kept for heightOfView. A null array leaves no
// rows and a height of 0. The view's own frame is not resized here, so the owner has to place it
// by heightOfView.
void ZQCStarActivityView::bindStarActivities(const std::shared_ptr<base::Array>& activities) {
    starActivities_ = activities;
    // The rows of an earlier list go: a shorter list leaves none behind.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(subviews()))
        view->removeFromSuperview();
    viewArrays_.clear();
    if (!activities)
        return;
    const double width = frame().width();
    const double hairline = ui::Screen::main().hairline();
    for (size_t i = 0; i < activities->count(); ++i) {
        // An entry of another type gives a null item, yet still gets a row with an empty title.
        // That keeps each row's index equal to the entry's index in the array.
        auto item = (*activities)[i].objectAs<ZQCStarActivityItem>();
        // Rows are placed by index: row 2 starts at 92, so its icon is at 100 and its title at
        // 102.
        const double y = kRowHeight * static_cast<double>(i);
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, y, ZQCFrsHeaderSkin::fullWidth(), kRowHeight});
        button->setTag(static_cast<long>(i));
        button->setBackgroundColor(ui::Color::clear());
        button->addTarget(
            base::weakFrom(*this), [this](ui::Control& control, const ui::Event&) { goToStartActivity(control.tag()); },
            ui::ControlEvent::TouchUpInside);
        auto icon = ZQCImageView::create({10, y + 8, 27, 27}, 4);
        icon->setImageWithURL(item ? item->icon : std::nullopt);
        auto title = extensionLabel({icon->frame().maxX() + 3, y + 10, width - 60, 25}, item ? item->title.value_or("") : "");
        auto arrow = ui::ImageView::create({width - 20, y + 14, 12, 17});
        arrow->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
        // The divider lies inside the row, against its bottom edge, so it adds nothing to the row
        // height.
        auto line = ui::View::create({10, y + kRowHeight - hairline, width - 20, hairline});
        for (const std::shared_ptr<ui::View>& sub :
             {std::shared_ptr<ui::View>(button), std::shared_ptr<ui::View>(icon), std::shared_ptr<ui::View>(title),
              std::shared_ptr<ui::View>(arrow), line}) {
            addSubview(sub);
            // restyle chooses by class what to set, and would give the activity's icon the arrow
            // picture or the divider colour. The icon is therefore kept out of viewArrays_.
            if (sub != icon)
                viewArrays_.push_back(sub);
        }
    }
    // The new buttons, arrows and dividers have no skin pictures or colours until this call.
    restyle();
}

// Without a block the tap is neither logged nor passed on. The log entry is written before the
// block runs.
void ZQCStarActivityView::goToStartActivity(long index) {
    if (!starActivityBlock_)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStat("star_new", 2);
    starActivityBlock_(index);
}

// Computed from the number of activities, not from the frame: 3 activities give 138.
int64_t ZQCStarActivityView::heightOfView() const {
    return starActivities_ ? static_cast<int64_t>(starActivities_->count()) * static_cast<int64_t>(kRowHeight) : 0;
}

// The class of each view decides its styling: labels get the text colour, buttons their two
// backgrounds, image views the arrow. Whatever remains is treated as a divider, so a new kind of
// view in viewArrays_ needs its own branch.
void ZQCStarActivityView::restyle() {
    for (const auto& view : viewArrays_) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
            label->setTextColor(ZQCResColor::linkTipColorForKey("C"));
        } else if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            button->setBackgroundImage(MXPExtension::imageWithColor(ZQCResColor::bgLineColorForKey("G")),
                                       ui::ControlState::Highlighted);
            button->setBackgroundImage(MXPExtension::imageWithColor(ZQCResColor::bgLineColorForKey("F")));
        } else if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) {
            image->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
        } else {
            view->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        }
    }
}
