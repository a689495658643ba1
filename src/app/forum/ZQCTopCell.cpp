/*
 * Builds the top row of the forum page as a stack of tappable title lines, and works out how tall
 * that row must be. Measuring and drawing both go through frsTopCellHeightForText, so a change to
 * the title font or width reaches both. setData empties the content view, then has addRow place
 * one button after another, each call returning the height by which the next one moves down. A tap
 * travels from the button through touchEndTopView to the weakly held delegate and carries just the
 * row's tag.
 */
#include "app/forum/ZQCTopCell.h"

#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsTopNotice.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

namespace {

double topScreenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

ui::Font topTitleFont() {
    return ZQCResFont::fontForKey(Hardware::isIphone6PlusNormal() ? "D" : "E");
}

// Used both to measure a title and to size its label. Added to topTextLeft, it ends 2 points short
// of the right edge in either layout: on a 320-point screen, 18 + 300 = 318.
double topTextWidth() {
    return topScreenWidth() - (Hardware::isIphone6PlusNormal() ? 30 : 20);
}

double topTextLeft() {
    return Hardware::isIphone6PlusNormal() ? 28 : 18;
}

// One device pixel in points: a scale of 2 gives 0.5. A scale of 0 or less falls back to 1 point,
// which avoids dividing by zero.
double onePixel() {
    const double scale = ui::Screen::main().scale();
    return scale > 0 ? 1 / scale : 1;
}

} // namespace

std::shared_ptr<ZQCTopCell> ZQCTopCell::create(const std::string& reuseIdentifier) {
    // The cast is unchecked, so it relies on cellClass() making a ZQCTopCell.
    auto cell = std::static_pointer_cast<ZQCTopCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
    cell->setBackgroundColor(ui::Color::clear());
    cell->contentView()->setBackgroundColor(ui::Color::clear());
    return cell;
}

// A missing text still measures the prefix, so an untitled row under kTitlePrefix keeps its line.
// The result is cut to 0 only when prefix and text are both empty.
double ZQCTopCell::frsTopCellHeightForText(const std::optional<std::string>& text, const std::string& prefix) {
    const std::string joined = prefix + text.value_or("");
    if (joined.empty())
        return 0;
    return ui::TextEngine::current()
        ->sizeOfText(joined, topTitleFont(), {topTextWidth(), kRowPadding}, ui::LineBreakMode::CharWrap)
        .height;
}

double ZQCTopCell::topNoticeHeight(const std::shared_ptr<ZQCFrsTopNotice>& notice) {
    return notice ? frsTopCellHeightForText(notice->title, kTitlePrefix) + kRowPadding : 0;
}

// With a notice and two threads whose titles measure 17 each, the sum is 3 * (17 + 18) + 12 = 117.
// With neither it is exactly kBottomStrip, the value layoutSubviews tests for.
double ZQCTopCell::topCellHeight(const std::shared_ptr<base::Array>& threads,
                                 const std::shared_ptr<ZQCFrsTopNotice>& notice) {
    double height = topNoticeHeight(notice) + kBottomStrip;
    if (threads) {
        for (const auto& entry : *threads) {
            auto thread = entry.objectAs<ZQCFrsDataItem>();
            height += frsTopCellHeightForText(thread ? thread->tTitle : std::nullopt, kTitlePrefix) + kRowPadding;
        }
    }
    return height;
}

double ZQCTopCell::addRow(double top, int64_t tag, const std::string& title, bool read, const char* background,
                          const std::string& icon, bool notice, bool separator) {
    const double width = topScreenWidth();
    const double textHeight = frsTopCellHeightForText(title, kTitlePrefix);
    const double height = textHeight + kRowPadding;
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, top, width, height});
    if (notice)
        button->setBackgroundImage(ZQCSkinImage::imageForKey("bg_frs_list_middle_n"));
    button->setBackgroundImage(ZQCSkinImage::imageForKey(background), ui::ControlState::Highlighted);
    button->setBackgroundColor(ui::Color::clear());
    button->setTag(tag);
    // The cell holds the button through its content view, so a strong pointer in the handler would
    // form a cycle. Once the cell is gone, the lock fails and the tap does nothing.
    auto weak = base::weakFrom(*this);
    button->addTarget(
        weak, [weak](ui::Control& control, const ui::Event&) {
            if (auto cell = weak.lock())
                cell->touchEndTopView(static_cast<const ui::Button&>(control));
        },
        ui::ControlEvent::TouchUpInside);

    auto label = ui::Label::create({topTextLeft(), 9, topTextWidth(), textHeight});
    label->setNumberOfLines(1);
    label->setFont(topTitleFont());
    label->setText(kTitlePrefix + title);
    label->setTag(notice ? kNoticeLabelTag : 1000 + tag);
    label->setUserInteractionEnabled(false);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(ZQCResColor::contColorForKey(read ? "D" : "B"));
    button->addSubview(label);

    if (separator) {
        const bool wide = Hardware::isIphone6PlusNormal();
        const double inset = notice ? (wide ? 20 : 10) : (wide ? 20 : 10);
        const double lineWidth = notice ? width - 14 : width - (wide ? 40 : 20);
        auto line = ui::View::create({inset, height - onePixel(), lineWidth, onePixel()});
        line->setTag(kSeparatorTag);
        line->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        button->addSubview(line);
    }
    // The icon lies over the blank prefix of the title: a thread's text starts at 18 and its icon
    // spans 10 to 37 in the narrow layout.
    auto iconView = ui::ImageView::create({topTextLeft() - (notice ? 6 : 8), notice ? 9.0 : 7.0, 27, 18});
    iconView->setImage(ZQCSkinImage::imageForKey(icon));
    button->addSubview(iconView);
    contentView()->addSubview(button);
    return height;
}

void ZQCTopCell::setData(const std::shared_ptr<base::Array>& threads, const std::shared_ptr<ZQCFrsTopNotice>& notice,
                         bool showShadow) {
    // A copy of the list, because removing a view changes the content view's own list during the
    // loop.
    const auto shown = contentView()->subviews();
    for (const auto& view : shown)
        view->removeFromSuperview();
    const auto& read = *FrsReaderRecord::sharedFrsReaderRecord();
    const bool hasThreads = threads && !threads->empty();
    double y = 0;
    if (notice) {
        y += addRow(y, kNoticeTag, notice->title.value_or(""), read.hasRead(notice->reserveID.value_or("")),
                    "bg_frs_list_middle_s", "icon_announcement", true, hasThreads);
    }
    if (threads) {
        for (size_t i = 0; i < threads->count(); ++i) {
            auto thread = (*threads)[i].objectAs<ZQCFrsDataItem>();
            if (!thread)
                continue;
            // The tag comes from the index in the array, not from the rows drawn, so a skipped
            // entry does not shift the tags after it and tag - 100 still finds the thread.
            y += addRow(y, kThreadTagBase + static_cast<int64_t>(i), thread->tTitle.value_or(""),
                        read.hasRead(thread->tID.value_or("")), "bg_frs_list_middle_s",
                        ZQCFrsDataItemHelper::iconName(ZQCFrsDataItemHelper::topType(*thread)), false,
                        i + 1 < threads->count());
        }
    }
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    // A notice alone gets no shadow, so this can be false even when the caller asked for one.
    showsShadow_ = hasThreads && showShadow;
    if (showsShadow_) {
        const double width = topScreenWidth();
        // The strip starts 1 point up, over the last row's edge, and ends at y - 1 + 13 = y + 12,
        // which fills kBottomStrip. The shadow is added later and so lies on top of it.
        auto strip = ui::View::create({0, y - 1, width, 13});
        strip->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        contentView()->addSubview(strip);
        auto shadow = ui::ImageView::create({0, y - 1, width, 7});
        shadow->setImage(ZQCSkinImage::imageForKey("bg_frs_touying"));
        contentView()->addSubview(shadow);
    }
}

void ZQCTopCell::touchEndTopView(const ui::Button& button) {
    if (auto owner = controller())
        owner->topCellLabelClick(button.tag());
}

void ZQCTopCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    // A cell with nothing to show is only the bottom strip: fully clear.
    if (frame().size.height == kBottomStrip) {
        setBackgroundColor(ui::Color::clear());
        contentView()->setBackgroundColor(ui::Color::clear());
    }
}
