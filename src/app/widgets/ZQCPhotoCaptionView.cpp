/*
 * Lays a centred white caption over a black fade and reports the height the text needs. create()
 * stores the photo before setupCaption() reads its caption, and puts the fade in before the label
 * so that the text stays on top. sizeThatFits() measures with the same 20 points of side margin
 * that the label is given.
 */
#include "app/widgets/ZQCPhotoCaptionView.h"

#include "app/widgets/ZQCBrowserPhoto.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <cmath>

namespace {

// Black from transparent at the top to 0.8 at the bottom, in bands fine
// enough to read as a gradient.
class CaptionGradientView : public ui::View {
public:
    static std::shared_ptr<CaptionGradientView> create(const ui::Rect& frame) {
        return std::shared_ptr<CaptionGradientView>(new CaptionGradientView(frame));
    }
    void draw(ui::DrawingContext& context, const ui::Rect&) const override {
        constexpr int kBands = 46;
        auto size = bounds().size;
        double band = size.height / kBands;
        for (int i = 0; i < kBands; ++i) {
            // Each band takes the alpha at its middle, so the first is about 0.009 and the last
            // about 0.79.
            double alpha = 0.8 * (i + 0.5) / kBands;
            // Rounding the height up makes fractional bands overlap rather than leave gaps: a
            // height of 200 gives steps of about 4.35, each drawn 5 tall.
            context.canvas().fillRect({0, i * band, size.width, std::ceil(band)}, ui::Color::rgba(0, 0, 0, alpha));
        }
    }

protected:
    explicit CaptionGradientView(const ui::Rect& frame) : ui::View(frame) {}
};

} // namespace

std::shared_ptr<ZQCPhotoCaptionView> ZQCPhotoCaptionView::create(std::shared_ptr<ZQCBrowserPhotoProtocol> photo) {
    auto screen = ui::Screen::main().bounds().size;
    auto view = std::shared_ptr<ZQCPhotoCaptionView>(new ZQCPhotoCaptionView({0, 0, screen.width, kHeight}));
    view->photo_ = std::move(photo);
    view->setOpaque(false);
    view->setBackground();
    view->setupCaption();
    return view;
}

void ZQCPhotoCaptionView::setBackground() {
    // The fade begins 100 points above the view and reaches 130 below its top, past the 44-point
    // height, so it is already partly dark where the view starts.
    auto fade = CaptionGradientView::create({0, -100, 10000, 230});
    fade->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    insertSubview(fade, 0);
}

void ZQCPhotoCaptionView::setupCaption() {
    auto size = bounds().size;
    label_ = ui::Label::create({10, 0, size.width - 20, size.height});
    label_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    label_->setOpaque(false);
    label_->setBackgroundColor(ui::Color::clear());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label_->setNumberOfLines(kMaxLines);
    label_->setTextColor(ui::Color::opaqueWhite());
    label_->setFont(ui::Font::systemFont(17));
    // A photo that answers but has no caption gets a single space, which is not empty, so
    // sizeThatFits() still returns a height for it. A caption that is an empty string gives (0,
    // 0).
    if (photo_ && photo_->answersCaption())
        label_->setText(photo_->caption().value_or(" "));
    addSubview(label_);
}

ui::Size ZQCPhotoCaptionView::sizeThatFits(ui::Size size) const {
    if (label_->text().empty())
        return {0, 0};
    // 9999 stands in for no limit when the label's line count is 0. With three lines of 20 points
    // the limit is 60, so text needing 100 gives a height of 60 + 20 = 80.
    double limit = label_->numberOfLines() > 0 ? label_->font().lineHeight() * double(label_->numberOfLines()) : 9999;
    auto text = label_->sizeThatFits({size.width - 20, limit});
    return {size.width, std::min(text.height, limit) + 20};
}
