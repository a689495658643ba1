/*
 * Shows suggested names as radio buttons with labels, either one per row under a heading (mode 0)
 * or flowing across the width, and reports the picked one to a weakly held delegate. create stores
 * names and mode before loadView, which builds the rows once and sets the view's final height.
 * Button and label of a name are tied together by tags built from the same index.
 */
#include "app/login/ZQCSuggestUNameListView.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNameLeft = 11;
constexpr double kRowGap = 10;
constexpr double kLabelGap = 4;
constexpr double kNextNameGap = 15;
constexpr double kFontSize = 13;
constexpr double kHeadingSize = 14;
constexpr double kHeadingHeight = 20;

// Wraps at characters over as many lines as needed, then rounds down: a fitted 52.6 x 15.5 becomes
// 52 x 15.
std::shared_ptr<ui::Label> suggestLabel(const std::string& text, double fontSize, double maxWidth) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setBackgroundColor(ui::Color::clear());
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setNumberOfLines(0);
    label->setText(text);
    auto size = label->sizeThatFits({maxWidth, 1000});
    label->setFrame(ui::Rect(0, 0, std::floor(std::min(size.width, maxWidth)), std::floor(size.height)));
    return label;
}

} // namespace

std::shared_ptr<ZQCSuggestUNameListView> ZQCSuggestUNameListView::create(const ui::Rect& frame,
                                                                         std::vector<std::string> names, int32_t mode) {
    auto view = std::shared_ptr<ZQCSuggestUNameListView>(new ZQCSuggestUNameListView(frame));
    view->arrayNames_ = std::move(names);
    view->mode_ = mode;
    view->loadView();
    return view;
}

void ZQCSuggestUNameListView::loadView() {
    setBackgroundColor(ui::Color::clear());
    const double width = frame().width();
    const auto radio = ZQCSkinImage::imageForKey("btn_choice_Friends_n");
    const ui::Size image = radio ? radio->size() : ui::Size{};
    double x = kNameLeft;
    double y = 0;
    double height = 0;
    for (size_t i = 0; i < arrayNames_.size(); ++i) {
        auto label = suggestLabel(arrayNames_[i], kFontSize, width);
        auto text = label->frame().size;
        // In flowing mode a name moves down when it doesn't fit the rest of the row. With width
        // 220, image 20 and text 60, names start at x = 11 and 110; the third would start at 209,
        // where 82 > 0, so it wraps.
        if (mode_ == 0 || text.width + image.width + 2 > width - x - kNameLeft) {
            const double rowHeight = std::max(text.height, image.height);
            // y advances before placing, so in mode 0 the first row leaves room for the heading.
            // With 20-point rows they start at 30, 60 and 90.
            y += rowHeight + kRowGap;
            label = suggestLabel(arrayNames_[i], kFontSize, width - 2 * kNameLeft);
            text = label->frame().size;
            x = kNameLeft;
        }
        auto button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, y, image.width, image.height));
        button->setTag(kButtonTag + static_cast<long>(i));
        button->setBackgroundImage(radio);
        button->addTarget(
            base::weakFrom(*this),
            [this](ui::Control& sender, auto&&...) {
                if (auto* tapped = dynamic_cast<ui::Button*>(&sender))
                    nameButtonClick(*tapped);
            },
            ui::ControlEvent::TouchUpInside);
        addSubview(button);
        // Centres the text on the image; taller text gets a negative offset and starts above it.
        label->setFrame(ui::Rect(x + image.width + kLabelGap, y + std::floor((image.height - text.height) / 2),
                                 text.width, text.height));
        label->setTag(kLabelTag + static_cast<long>(i));
        addSubview(label);
        // Overwritten on each pass, so it ends as the bottom of the last name.
        height = y + std::max(text.height, image.height);
        x = label->frame().minX() + text.width + kNextNameGap;
    }
    if (mode_ == 0 && !arrayNames_.empty()) {
        auto heading = suggestLabel(kHeading, kHeadingSize, static_cast<double>(getZQCScreenWidth()) - 16);
        heading->setNumberOfLines(1);
        heading->setTextColor(ui::Color::rgb255(51, 51, 51));
        auto box = heading->frame();
        heading->setFrame(ui::Rect(23, 10, box.width(), box.height()));
        heading->setTag(kHeadingTag);
        addSubview(heading);
        height += kHeadingHeight;
    }
    auto box = frame();
    // ZQCRegisterView shifts its lower rows by this height; no names means no shift.
    box.size.height = arrayNames_.empty() ? 0 : height;
    setFrame(box);
}

void ZQCSuggestUNameListView::nameButtonClick(ui::Button& tapped) {
    const auto selected = ZQCSkinImage::imageForKey("btn_choice_Friends_s");
    for (const auto& child : subviews()) {
        auto* button = dynamic_cast<ui::Button*>(child.get());
        // The radio background stays on each button; the selected image lies over the tapped one
        // and is cleared from the rest, which keeps the choice single.
        if (button && button->tag() >= kButtonTag)
            button->setImage(button == &tapped ? selected : nullptr);
    }
    // The label's tag is 1000 below its button's, so the two tag bases must keep that distance.
    auto label = std::dynamic_pointer_cast<ui::Label>(viewWithTag(tapped.tag() - 1000));
    auto delegate = delegate_.lock();
    if (label && delegate)
        delegate->onSelectedNameChanged(label->text());
}
