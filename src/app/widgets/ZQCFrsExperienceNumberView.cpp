/*
 * Shows an experience value as a row of three labels: a fixed caption, the current value and the
 * next level's mark. The labels are made once at creation, and each new value rewrites the last
 * two, measures the three texts and resizes the view around them. The view's origin returns to 0,
 * 0 each time, so an owner has to position it after setting a value.
 */
#include "app/widgets/ZQCFrsExperienceNumberView.h"

#include "app/themes/ZQCResColor.h"

#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

namespace {

std::shared_ptr<ui::Label> experienceNumberLabel(const ui::Color& colour) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::boldSystemFont(ZQCFrsExperienceNumberView::kFontSize));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

std::shared_ptr<ZQCFrsExperienceNumberView> ZQCFrsExperienceNumberView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFrsExperienceNumberView> view(new ZQCFrsExperienceNumberView(frame));
    view->myInit();
    return view;
}

void ZQCFrsExperienceNumberView::myInit() {
    expLabel_ = experienceNumberLabel(ZQCResColor::contColorForKey("D"));
    expLabel_->setText("经验值: ");
    currentValueLabel_ = experienceNumberLabel(ZQCResColor::linkTipColorForKey("D"));
    totoalValueLabel_ = experienceNumberLabel(ZQCResColor::contColorForKey("D"));
    addSubview(expLabel_);
    addSubview(currentValueLabel_);
    addSubview(totoalValueLabel_);
}

// For 103 and 200 the row reads "103/200"; for 200 and 200 the mark is already reached and only
// "200" stays.
void ZQCFrsExperienceNumberView::setCurrentValue(int64_t current, int64_t upValue) {
    currentValueLabel_->setText(std::to_string(current));
    totoalValueLabel_->setText("/" + std::to_string(upValue));
    const bool belowNext = current < upValue;
    totoalValueLabel_->setHidden(!belowNext);
    // Hiding alone is not enough, since the widths below are measured from the text whether the
    // label shows or not.
    if (!belowNext)
        totoalValueLabel_->setText("");

    auto* engine = ui::TextEngine::current().get();
    // Has to match the font given in experienceNumberLabel, or the frames would not fit the drawn
    // text.
    const auto font = ui::Font::boldSystemFont(kFontSize);
    const auto e = engine->sizeOfText(expLabel_->text(), font);
    const auto c = engine->sizeOfText(currentValueLabel_->text(), font);
    const auto t = engine->sizeOfText(totoalValueLabel_->text(), font);
    setFrame({0, 0, e.width + c.width + t.width + 7, e.height});
    expLabel_->setFrame({0, 0, e.width, e.height});
    currentValueLabel_->setFrame({e.width, 0, c.width, c.height});
    totoalValueLabel_->setFrame({e.width + c.width, 0, t.width, t.height});
}
