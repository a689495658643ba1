/*
 * Stacks a picture, a title and a button by frame arithmetic, each part placed from the bottom of
 * the one above. build() makes the parts with a default layout and colours them through
 * resSwitch(), which also runs on each skin change. A style then moves the whole stack from a
 * table row, and a long title re-lays itself and the button. Nothing is laid out again by itself,
 * so the part above must have its final frame before the one below is placed.
 */
#include "app/uifoundation/ZQCEmotionPromptView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kPromptTitleFontSize = 16;

// A style's arrangement; the second value of a pair holds on a large phone.
struct PromptStyle {
    // Tops are measured in the enclosing view: viewTop in the superview, pictureTop in this view.
    // Gaps run from the bottom of one part to the top of the next.
    double viewTop;
    double pictureTop, pictureTopLarge;
    // Without a value the picture keeps the height it has, 121 from build().
    std::optional<double> pictureHeight;
    double titleGap, titleGapLarge;
    double buttonGap, buttonGapLarge;
    bool showsButton;
};

// Style n is row n - 1; a null result tells the caller to leave the layout alone.
const PromptStyle* promptStyle(unsigned style) {
    static const PromptStyle kStyles[] = {
        {0, 100, 150, std::nullopt, 30, 30, 21, 21, true},  {0, 100, 150, std::nullopt, 30, 30, 21, 21, false},
        {40, 60, 110, std::nullopt, 30, 30, 21, 21, false}, {115, 60, 110, std::nullopt, 30, 30, 21, 21, false},
        {250, 20, 67, 140.0, 12.5, 20, 11.5, 17, true},
    };
    return style >= 1 && style <= 5 ? &kStyles[style - 1] : nullptr;
}

double promptBottomOf(const ui::View& view) {
    return view.frame().origin.y + view.frame().size.height;
}

void setPromptTop(ui::View& view, double top) {
    auto frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

} // namespace

std::shared_ptr<ZQCEmotionPromptView> ZQCEmotionPromptView::create() {
    auto view = std::shared_ptr<ZQCEmotionPromptView>(new ZQCEmotionPromptView());
    // Building waits until the shared pointer exists, because build() takes weak references to the
    // view.
    view->build();
    return view;
}

ZQCEmotionPromptView::ZQCEmotionPromptView() : View({}) {
}

ZQCEmotionPromptView::~ZQCEmotionPromptView() = default;

void ZQCEmotionPromptView::build() {
    auto width = static_cast<double>(ZQCScreenWidth());
    setBackgroundColor(ui::Color::clear());
    setFrame({0, 0, width, static_cast<double>(ZQCScreenHeight())});

    hintImageView_ = ui::ImageView::create({0, 0, width, 121});
    hintImageView_->setBackgroundColor(ui::Color::clear());
    hintImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);

    // The default stack puts the title at 121 + 30 = 151 and the button at 151 + 16 + 21 = 188.
    hintTitle_ = ui::Label::create({0, promptBottomOf(*hintImageView_) + 30, width, 16});
    hintTitle_->setBackgroundColor(ui::Color::clear());
    hintTitle_->setTextAlignment(ui::TextAlignment::Center);
    hintTitle_->setFont(ui::Font::systemFont(kPromptTitleFontSize));

    bool large = Hardware::isIphone6PlusNormal();
    double buttonWidth = large ? 280 : kButtonWidth;
    double buttonHeight = large ? 42 : kButtonHeight;
    // Rounding down keeps the left edge on a whole point: on a 375-point screen (375 - 270) / 2 =
    // 52.5 becomes 52.
    hintButton_ =
        ui::Button::create(ui::ButtonType::Custom, {std::floor((width - buttonWidth) / 2),
                                                    promptBottomOf(*hintTitle_) + 21, buttonWidth, buttonHeight});
    hintButton_->titleLabel()->setFont(ui::Font::systemFont(kPromptTitleFontSize));
    hintButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
    // The 5-point borders keep their size while the middle of the picture stretches to the
    // button's width.
    ui::EdgeInsets caps{5, 5, 5, 5};
    hintButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_share_blue_n"), caps));
    hintButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_share_blue_s"), caps),
        ui::ControlState::Highlighted);
    // Stays hidden until style 1 or 5 shows it.
    hintButton_->setHidden(true);
    hintButton_->addTarget(
        base::weakFrom(*this),
        [this](ui::Control&, const ui::Event&) {
            // The delegate is looked up at each click, so one set later is heard and one that is
            // gone is skipped.
            if (auto delegate = delegate_.lock())
                delegate->handleHintButtonClicked();
        },
        ui::ControlEvent::TouchUpInside);
    resSwitch();

    addSubview(hintImageView_);
    addSubview(hintTitle_);
    addSubview(hintButton_);
    base::NotificationCenter::defaultCenter().addObserverSafely(base::weakFrom(*this),
                                                                ZQCResColor::kResSwitchNotification, nullptr,
                                                                [this](const base::Notification&) { resSwitch(); });
}

void ZQCEmotionPromptView::setEmotionPromptStyle(unsigned style) {
    const PromptStyle* arrangement = promptStyle(style);
    if (!arrangement)
        return;
    bool large = Hardware::isIphone6PlusNormal();
    setPromptTop(*this, arrangement->viewTop);
    setPromptTop(*hintImageView_, large ? arrangement->pictureTopLarge : arrangement->pictureTop);
    // The height has to change before the title is placed, since the title's top is read from the
    // picture's bottom.
    if (arrangement->pictureHeight) {
        auto frame = hintImageView_->frame();
        frame.size.height = *arrangement->pictureHeight;
        hintImageView_->setFrame(frame);
    }
    // Style 1 on a smaller phone puts the picture at 100, the title at 100 + 121 + 30 = 251 and,
    // with a title 16 high, the button at 251 + 16 + 21 = 288. Style 5 gives 20 + 140 + 12.5 =
    // 172.5 for the title and 172.5 + 16 + 11.5 = 200 for the button.
    setPromptTop(*hintTitle_,
                 promptBottomOf(*hintImageView_) + (large ? arrangement->titleGapLarge : arrangement->titleGap));
    placeButtonBelowTitle(large ? arrangement->buttonGapLarge : arrangement->buttonGap);
    if (arrangement->showsButton)
        hintButton_->setHidden(false);
}

void ZQCEmotionPromptView::placeButtonBelowTitle(double gap) {
    setPromptTop(*hintButton_, promptBottomOf(*hintTitle_) + gap);
}

void ZQCEmotionPromptView::setEmotionPromptImage(const std::shared_ptr<const ui::Image>& image) {
    if (image)
        hintImageView_->setImage(image);
}

void ZQCEmotionPromptView::setHintTitleText(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return;
    hintTitle_->setText(*text);
    auto width = ZQCScreenWidth();
    // An estimate that takes every UTF-16 unit as one font size wide, which suits Chinese text and
    // overstates Latin letters. At 16 points on a 375-point screen, 23 units give 368 and stay on
    // one line, while 24 give 384 and wrap.
    double textWidth = static_cast<double>(base::utf16Length(*text)) * hintTitle_->font().pointSize();
    if (textWidth <= static_cast<double>(width))
        return;
    // Too long for one line: a left-aligned column in the middle.
    hintTitle_->setNumberOfLines(0);
    hintTitle_->setTextAlignment(ui::TextAlignment::Left);
    double top = hintTitle_->frame().origin.y;
    auto frame = hintTitle_->frame();
    frame.size.width = 240;
    // The width comes before sizeToFit(), which wraps the text to it and finds the height.
    hintTitle_->setFrame(frame);
    hintTitle_->setCenter({static_cast<double>(width / 2), top});
    hintTitle_->sizeToFit();
    // Reads the title's new bottom, so it must follow sizeToFit(). The gap is 21 here whatever the
    // style's own gap was.
    placeButtonBelowTitle(21);
}

void ZQCEmotionPromptView::setHintButtonTitleText(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        hintButton_->setHidden(true);
        return;
    }
    // Sets the text only; a button that is hidden stays hidden.
    hintButton_->setTitle(*text);
}

// The colour lasts until the next skin change, when resSwitch() puts the skin's own back.
void ZQCEmotionPromptView::setHintTitleColor(const std::optional<ui::Color>& color) {
    if (color)
        hintTitle_->setTextColor(*color);
}

// Needs the title and button to exist, so build() calls it only after making both.
void ZQCEmotionPromptView::resSwitch() {
    hintTitle_->setTextColor(ZQCResColor::contColorForKey("B"));
    hintButton_->setTitleColor(ZQCResColor::contColorForKey("I"));
}
