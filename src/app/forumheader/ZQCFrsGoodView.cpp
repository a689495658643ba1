/*
 * Turns a list of good-area classes into a scrolling row of buttons and reports the one that is
 * tapped. bindData stores the list and asks for layout; the next layoutSubviews builds the buttons
 * from it. A button's tag is its index in goodList_, and that index ties together the button, the
 * class handed to the delegate and curIndex_.
 */
#include "app/forumheader/ZQCFrsGoodView.h"

#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGoodButtonHeight = 40;
const ui::Color kGoodSelectedTitle = ui::Color::rgba(0.25, 0.53, 0.88);

} // namespace

std::shared_ptr<ZQCFrsGoodView> ZQCFrsGoodView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsGoodView>(new ZQCFrsGoodView(frame));
    view->setBackgroundColor(ui::Color::clear());
    view->setClipsToBounds(false);
    view->scrollView_ = ui::ScrollView::create({0, 0, static_cast<double>(ZQCScreenWidth()), 36});
    view->scrollView_->setShowsHorizontalScrollIndicator(false);
    view->scrollView_->setShowsVerticalScrollIndicator(false);
    view->scrollView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    view->addSubview(view->scrollView_);
    // The caller's height is replaced by 44; position and width are kept.
    view->setFrame({frame.x(), frame.y(), frame.width(), 44});
    return view;
}

// A null array keeps the current list, while an empty one leaves the bar with just "全部". Values
// that hold no class item are skipped.
void ZQCFrsGoodView::bindData(const std::shared_ptr<base::Array>& data) {
    if (!data)
        return;
    data_ = data;
    goodList_.clear();
    for (const auto& value : *data) {
        auto item = value.objectAs<ZQCFrsGoodClassifyItem>();
        if (item && item->classId != "0")
            goodList_.push_back(item);
    }
    auto all = std::make_shared<ZQCFrsGoodClassifyItem>();
    all->classId = "0";
    all->className = "全部";
    // The front place matters: curIndex_ starts at 0, so this entry is the selected one until a
    // tap.
    goodList_.insert(goodList_.begin(), all);
    needsButtons_ = true;
    setNeedsLayout();
}

// Dividers and the filler share the scroll view with the buttons, so the cast picks the buttons
// out.
std::vector<std::shared_ptr<ui::Button>> ZQCFrsGoodView::buttons() const {
    std::vector<std::shared_ptr<ui::Button>> found;
    for (const auto& view : scrollView_->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
            found.push_back(button);
    return found;
}

void ZQCFrsGoodView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Making the buttons asks for another pass: only after a binding.
    if (!data_ || !needsButtons_)
        return;
    needsButtons_ = false;
    // Removing a view changes the scroll view's own list, so the loop walks a copy.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(scrollView_->subviews()))
        view->removeFromSuperview();
    const double count = static_cast<double>(goodList_.size());
    const auto area = scrollView_->frame();
    // The content is at least as wide as the bar: at 320 points, 3 classes (243) give 320, while 5
    // give 405 and scroll.
    scrollView_->setContentSize({std::floor(std::max(area.width(), count * kClassWidth)), area.height()});
    scrollView_->setScrollsToTop(false);
    for (size_t i = 0; i < goodList_.size(); ++i) {
        auto button = ui::Button::create(ui::ButtonType::Custom,
                                         {static_cast<double>(i) * kClassWidth, 0, kClassWidth, kGoodButtonHeight});
        button->titleLabel()->setFont(ui::Font::systemFont(13));
        button->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        button->setTitleColor(ZQCResColor::contColorForKey("C"));
        button->setTitleColor(kGoodSelectedTitle, ui::ControlState::Highlighted);
        button->setTitleColor(kGoodSelectedTitle, ui::ControlState::Selected);
        button->setBackgroundImage(ZQCSkinImage::imageForKey("but_frs_more_bar_n"));
        button->setBackgroundImage(ZQCSkinImage::imageForKey("but_frs_more_bar_s"), ui::ControlState::Highlighted);
        button->setBackgroundImage(ZQCSkinImage::imageForKey("but_frs_more_bar_s"), ui::ControlState::Selected);
        button->setTitle(goodList_[i]->className.value_or(""));
        button->setTag(static_cast<long>(i));
        button->addTarget(
            base::weakFrom(*this), [this](ui::Control& control, const ui::Event&) {
                click(static_cast<const ui::Button&>(control));
            },
            ui::ControlEvent::TouchUpInside);
        // The selection is kept by position, not by class id, so new data shows whichever class
        // now stands at curIndex_ as selected.
        button->setSelected(static_cast<int64_t>(i) == curIndex_);
        scrollView_->addSubview(button);
        auto divider = ui::ImageView::create({button->frame().maxX() - 1, 10, 1, 20});
        divider->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        scrollView_->addSubview(divider);
    }
    const double width = static_cast<double>(ZQCScreenWidth());
    // Classes narrower than the screen leave a gap, filled with the normal button picture: 3
    // classes on 320 points give a filler at 243, 77 wide.
    if (count * kClassWidth < width) {
        auto filler = ui::ImageView::create({count * kClassWidth, 0, width - count * kClassWidth, kGoodButtonHeight});
        filler->setImage(ZQCSkinImage::imageForKey("but_frs_more_bar_n"));
        scrollView_->addSubview(filler);
    }
}

// curIndex_ is set before the delegate hears of the tap, so curIndex() already gives the new class
// there. A tap on the selected class is reported again.
void ZQCFrsGoodView::click(const ui::Button& button) {
    const long tag = button.tag();
    if (tag >= 0) {
        curIndex_ = tag;
        auto delegate = delegate_.lock();
        // After bindData the old buttons stay until the next layout, so a tag can lie beyond a
        // list that has just become shorter.
        if (delegate && static_cast<size_t>(tag) < goodList_.size())
            delegate->goodClick(goodList_[static_cast<size_t>(tag)]);
    }
    for (const auto& each : buttons())
        each->setSelected(each->tag() == curIndex_);
}

void ZQCFrsGoodView::setBtnsEnabled(bool enabled) {
    for (const auto& each : buttons())
        each->setUserInteractionEnabled(enabled);
}
