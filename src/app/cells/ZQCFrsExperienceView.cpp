/*
 * Builds the bubble in one pass: the view takes the picture's size, three labels are made and
 * measured, the view is widened if they need more, and they are set in a centred row. Only
 * createWithBgImage() does this; after a plain create() the picture and label pointers are still
 * null.
 */
#include "app/cells/ZQCFrsExperienceView.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

namespace {

std::shared_ptr<ui::Label> experienceBubbleLabel(std::string text, const ui::Color& colour) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(ZQCFrsExperienceView::kFontSize));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(colour);
    label->setText(std::move(text));
    return label;
}

} // namespace

std::shared_ptr<ZQCFrsExperienceView> ZQCFrsExperienceView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCFrsExperienceView>(new ZQCFrsExperienceView(frame));
}

std::shared_ptr<ZQCFrsExperienceView> ZQCFrsExperienceView::createWithBgImage(
    std::shared_ptr<const ui::Image> background, const std::string& currentValue, const std::string& upValue) {
    auto view = create();
    view->build(std::move(background), currentValue, upValue);
    return view;
}

void ZQCFrsExperienceView::build(std::shared_ptr<const ui::Image> background, const std::string& currentValue,
                                 const std::string& upValue) {
    // Without a picture the size starts at zero, and only the width grows to the text below.
    const ui::Size imageSize = background ? background->size() : ui::Size{};
    setFrame({0, 0, imageSize.width, imageSize.height});
    bgImageView_ = ui::ImageView::create(bounds());
    bgImageView_->setImage(background);
    addSubview(bgImageView_);

    const auto white = ui::Color::opaqueWhite();
    expLabel_ = experienceBubbleLabel("经验值: ", white);
    currentValueLabel_ = experienceBubbleLabel(currentValue, ui::Color::rgba(0.91, 0.25, 0.20));
    totoalValueLabel_ = experienceBubbleLabel("/" + upValue, white);
    // Compared as numbers, since as text "900" would not come before "1000".
    const bool belowNext = base::longLongValue(currentValue) < base::longLongValue(upValue);
    totoalValueLabel_->setHidden(!belowNext);
    // The text is emptied as well as hidden, so that it measures as zero and does not push the
    // other two labels off centre.
    if (!belowNext)
        totoalValueLabel_->setText("");

    const auto font = ui::Font::systemFont(kFontSize);
    auto* engine = ui::TextEngine::current().get();
    const auto e = engine->sizeOfText(expLabel_->text(), font);
    const auto c = engine->sizeOfText(currentValueLabel_->text(), font);
    const auto t = totoalValueLabel_->text().empty() ? ui::Size{} : engine->sizeOfText(totoalValueLabel_->text(), font);
    const double total = e.width + c.width + t.width;
    if (frame().width() < total) {
        setFrame({0, 0, total, frame().height()});
        // The insets keep their size, and the part between them stretches.
        if (background)
            bgImageView_->setImage(background->resizableImage({10, 10, 20, 10}));
        bgImageView_->setFrame(bounds());
    }
    // A picture 120 wide with 90 of text starts the row at 15; after widening, the row starts at
    // 0.
    double x = (frame().width() - total) / 2;
    for (auto [label, size] : {std::pair{expLabel_, e}, std::pair{currentValueLabel_, c},
                               std::pair{totoalValueLabel_, t}}) {
        // A label 14 high gets y = 13. The labels are added after the picture and so draw over it.
        label->setFrame({x, (kTextBandHeight - size.height) / 2, size.width, size.height});
        addSubview(label);
        x += size.width;
    }
}
