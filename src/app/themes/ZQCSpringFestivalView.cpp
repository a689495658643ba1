// The festival prize card: its parts, the texts of a prize and the layout
// of each kind of prize.
#include "app/themes/ZQCSpringFestivalView.h"

#include "app/items/ZQCIMGroupResultItems.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/ui/MXPExtensionColor.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <string_view>
#include <vector>

namespace {

// Shared by the prize labels and the probe in festivalTextWidth; if they differed, the measured
// widths would not fit the labels.
constexpr double kFestivalFontSize = 16;
constexpr double kFestivalLineHeight = 20;
// With the inner width this gives the content the span from 15 to 245. The two buttons, 15 to 125
// and 135 to 245, fill it with a gap of 10.
constexpr double kFestivalSide = 15;
constexpr double kFestivalInnerWidth = 230;
constexpr double kFestivalButtonHeight = 40;
// Width of the lead-in label when kDefaultLeadIn is shown; a lead-in taken from the prize text is
// measured instead.
constexpr double kDefaultLeadInWidth = 80;
constexpr double kGreetingBannerHeight = 109;
constexpr const char* kCoupletColour = "0x660007";

// Every piece between the separators, empty ones too.
std::vector<std::string> festivalPieces(std::string_view text, std::string_view separator) {
    // The result has at least one piece: text without the separator comes back whole, and "a,,b"
    // cut at "," gives "a", "" and "b". The separator must not be empty, since start would then
    // never advance.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        // Steps over the whole separator, which matters for the full-width "！" of several bytes.
        start = end + separator.size();
    }
}

std::shared_ptr<ui::Label> festivalLabel(const ui::Rect& frame, double fontSize, const ui::Color& colour,
                                         ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<const ui::Image> festivalPicture(const char* key, const ui::EdgeInsets& caps) {
    // The caps are the edge strips that keep their size while the middle stretches, so one small
    // picture can fill a whole card or button.
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), caps);
}

double festivalTextWidth(const std::string& text) {
    // A throwaway label does the measuring, so the visible ones keep their text and frame. The
    // width limit of 1e6 is far beyond a prize text, which is therefore measured as one unwrapped
    // line.
    auto probe = ui::Label::create();
    probe->setFont(ui::Font::systemFont(kFestivalFontSize));
    probe->setText(text);
    return probe->sizeThatFits({1e6, kFestivalLineHeight}).width;
}

void moveTo(ui::View& view, double x, double y) {
    // Works on a copy of the frame, which must be set back for the view to move; the size stays.
    auto frame = view.frame();
    frame.origin = {x, y};
    view.setFrame(frame);
}

} // namespace

std::shared_ptr<ZQCSpringFestivalView> ZQCSpringFestivalView::create(const ui::Rect& frame) {
    // The card has its shared owner before setupUI runs, because the button handlers made there
    // need a weak pointer to it, which the constructor could not provide.
    std::shared_ptr<ZQCSpringFestivalView> card(new ZQCSpringFestivalView(frame));
    card->setupUI();
    return card;
}

ZQCSpringFestivalView::ZQCSpringFestivalView(const ui::Rect& frame) : ui::View(frame) {
}

void ZQCSpringFestivalView::setupUI() {
    backgroundImageView_ = ui::ImageView::create({0, 0, kCardSize, kCardSize});
    backgroundImageView_->setImage(festivalPicture("bg_content_card", {4, 4, 4, 4}));
    addSubview(backgroundImageView_);
    sendSubviewToBack(backgroundImageView_);

    springFestivalImageView_ = ui::ImageView::create({kFestivalSide, 20, kFestivalInnerWidth, 63});
    addSubview(springFestivalImageView_);

    // Taken from the stored hex text; if that does not parse, the colour looked up by the same key
    // is used.
    const auto b = MXPExtension::colourWithHexString(ZQCResColor::contColorHexForKey("B"))
                       .value_or(ZQCResColor::contColorForKey("B"));
    luckyLabel_ = festivalLabel({0, springFestivalImageView_->frame().maxY() + 10, kCardSize, kFestivalLineHeight},
                                kFestivalFontSize, b, ui::TextAlignment::Center);
    addSubview(luckyLabel_);
    const double prizeY = luckyLabel_->frame().maxY() + 8;
    // Half the window is only a starting width: preparePrizeInfo sets the width of a lead-in it
    // fills in and then moves this label and the next.
    prizeLabel_ = festivalLabel({kFestivalSide, prizeY, static_cast<double>(getZQCWindowWidth()) / 2,
                                 kFestivalLineHeight},
                                kFestivalFontSize, ZQCResColor::contColorForKey("B"), ui::TextAlignment::Right);
    addSubview(prizeLabel_);
    prizeResultLabel_ = festivalLabel({prizeLabel_->frame().maxX(), prizeY, 200, kFestivalLineHeight},
                                      kFestivalFontSize, ZQCResColor::linkTipColorForKey("D"),
                                      ui::TextAlignment::Left);
    addSubview(prizeResultLabel_);
    tipLabel_ = festivalLabel({0, prizeResultLabel_->frame().maxY() + 8, kCardSize, kFestivalLineHeight}, 14,
                              ZQCResColor::contColorForKey("C"), ui::TextAlignment::Center);
    addSubview(tipLabel_);
    separatorLine_ = ui::View::create({kFestivalSide, tipLabel_->frame().maxY() + 13, kFestivalInnerWidth, 1});
    separatorLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    addSubview(separatorLine_);

    const double buttonY = separatorLine_->frame().maxY() + 13;
    // The card holds its buttons and the buttons hold these handlers, so a strong pointer in them
    // would close a cycle and keep the card alive for good.
    const std::weak_ptr<ZQCSpringFestivalView> weak = base::weakFrom(*this);
    cancelButton_ = ui::Button::create(ui::ButtonType::Custom, {kFestivalSide, buttonY, 110, kFestivalButtonHeight});
    cancelButton_->setTitle(std::string(kKnownTitle));
    cancelButton_->setTitle(std::string(kKnownTitle), ui::ControlState::Highlighted);
    cancelButton_->setBackgroundImage(festivalPicture("btn_sign_n", {0, 6, 0, 6}));
    cancelButton_->setBackgroundImage(festivalPicture("btn_sign_s", {0, 6, 0, 6}), ui::ControlState::Highlighted);
    cancelButton_->setTitleColor(ZQCResColor::contColorForKey("F"));
    cancelButton_->setTitleColor(ZQCResColor::contColorForKey("F"), ui::ControlState::Highlighted);
    cancelButton_->titleLabel()->setFont(ui::Font::systemFont(kFestivalFontSize));
    cancelButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->onCancelPrize();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(cancelButton_);

    gotoButton_ = ui::Button::create(ui::ButtonType::Custom, {135, buttonY, 110, kFestivalButtonHeight});
    gotoButton_->setTitle(std::string(kKnownTitle));
    gotoButton_->setTag(kGotoButtonTag);
    gotoButton_->setBackgroundImage(festivalPicture("btn_content_buy_n", {4, 4, 4, 4}));
    gotoButton_->setBackgroundImage(festivalPicture("btn_content_buy_s", {4, 4, 4, 4}), ui::ControlState::Highlighted);
    gotoButton_->setBackgroundImage(festivalPicture("btn_content_buy_d", {4, 4, 4, 4}), ui::ControlState::Disabled);
    gotoButton_->setTitleColor(ZQCResColor::contColorForKey("G"));
    gotoButton_->titleLabel()->setFont(ui::Font::systemFont(kFestivalFontSize));
    gotoButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->onGotoPrize();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(gotoButton_);
}

const std::shared_ptr<ui::Label>& ZQCSpringFestivalView::springTopLine() {
    // Both couplet lines are made together on first use, so a card that shows no couplet never has
    // them. They lie at 55 to 75 and 76 to 96, over the enlarged greeting banner.
    if (!springTopLine_) {
        const auto colour = MXPExtension::colourWithHexString(kCoupletColour).value_or(ui::Color::black());
        springTopLine_ = festivalLabel({kFestivalSide, 55, kFestivalInnerWidth, kFestivalLineHeight}, 18, colour,
                                       ui::TextAlignment::Center);
        springTopLine_->setNumberOfLines(1);
        addSubview(springTopLine_);
        springBottomLine_ = festivalLabel({kFestivalSide, 76, kFestivalInnerWidth, kFestivalLineHeight}, 18, colour,
                                          ui::TextAlignment::Center);
        springBottomLine_->setNumberOfLines(1);
        addSubview(springBottomLine_);
    }
    return springTopLine_;
}

const std::shared_ptr<ui::Label>& ZQCSpringFestivalView::springBottomLine() {
    // Called for its side effect: it creates the bottom line along with the top one.
    springTopLine();
    return springBottomLine_;
}

void ZQCSpringFestivalView::onCancelPrize() {
    // Without a block the tap does nothing.
    if (cancelPrizeBlock_)
        cancelPrizeBlock_();
}

void ZQCSpringFestivalView::onGotoPrize() {
    if (gotoPrizeBlock_)
        gotoPrizeBlock_();
}

// The texts.

void ZQCSpringFestivalView::preparePrizeInfo() {
    // Null when there is no prize or the prize has no text; both then take the default texts
    // below.
    const std::string* abstract = prizeItem_ && prizeItem_->abstract ? &*prizeItem_->abstract : nullptr;
    const int32_t type = prizeItem_ ? base::integerValue(prizeItem_->type.value_or("")) : 0;
    // The comma is checked beforehand, so the split yields at least two pieces and both indices
    // exist. Pieces after the second are ignored.
    if (abstract && type == 4 && abstract->find(',') != std::string::npos) {
        const auto couplet = festivalPieces(*abstract, ",");
        springTopLine()->setText(couplet[0]);
        springBottomLine()->setText(couplet[1]);
    } else {
        // The half-width mark is looked for first, the full-width one only if the text has none. A
        // mark that is found yields at least two parts, so fewer than two means no text or no
        // mark.
        std::vector<std::string> parts;
        if (abstract && abstract->find('!') != std::string::npos)
            parts = festivalPieces(*abstract, "!");
        else if (abstract && abstract->find("！") != std::string::npos)
            parts = festivalPieces(*abstract, "！");
        if (parts.size() < 2) {
            luckyLabel_->setText(kDefaultLucky);
            prizeLabel_->setText(kDefaultLeadIn);
            auto frame = prizeLabel_->frame();
            frame.size.width = kDefaultLeadInWidth;
            prizeLabel_->setFrame(frame);
        } else {
            // The split removed the mark, and the full-width one is put back whichever was found.
            // For "好运!获得%x" the lucky line reads "好运！" and the rest is "获得%x", whose lead-in is
            // "获得".
            luckyLabel_->setText(parts[0] + "！");
            const std::string& rest = parts[1];
            if (!rest.empty() && rest.find('%') != std::string::npos) {
                auto pieces = festivalPieces(rest, "%");
                if (pieces.size() >= 2) {
                    prizeLabel_->setText(pieces[0]);
                    auto frame = prizeLabel_->frame();
                    // Fitted to the text, because the prize name is placed at the right edge of
                    // this label.
                    frame.size.width = festivalTextWidth(pieces[0]);
                    prizeLabel_->setFrame(frame);
                }
            }
        }
    }
    // The name comes from the prize item; what follows the "%" in the text is not shown.
    const std::string name = prizeItem_ ? prizeItem_->name.value_or("") : std::string();
    prizeResultLabel_->setText(name);
    // Lead-in and name are measured as one string and centred as one. If they take 100 points
    // together, the lead-in starts 50 points left of the card's middle.
    const double width = festivalTextWidth(prizeLabel_->text() + name);
    moveTo(*prizeLabel_, (kCardSize - width) / 2, prizeLabel_->frame().origin.y);
    // Reads the right edge of the lead-in after its move, so the two calls must keep this order.
    moveTo(*prizeResultLabel_, prizeLabel_->frame().maxX(), prizeResultLabel_->frame().origin.y);
}

// The layouts.

void ZQCSpringFestivalView::setBanner(const char* imageKey, bool greeting) {
    springFestivalImageView_->setImage(ZQCSkinImage::imageForKey(imageKey));
    // The greeting picture is taller: the bottom edge of the banner goes from 83 to 129, and
    // layouts that measure from it must call this first.
    if (greeting) {
        auto frame = springFestivalImageView_->frame();
        frame.size.height = kGreetingBannerHeight;
        springFestivalImageView_->setFrame(frame);
    }
}

// The three labels form one block of text and are shown or hidden together; the couplet layouts
// hide them.
void ZQCSpringFestivalView::showPrizeLine(bool shown) {
    luckyLabel_->setHidden(!shown);
    prizeLabel_->setHidden(!shown);
    prizeResultLabel_->setHidden(!shown);
}

void ZQCSpringFestivalView::showTip(const char* text) {
    // Shown again here because one layout hides the tip.
    tipLabel_->setHidden(false);
    tipLabel_->setText(text);
}

void ZQCSpringFestivalView::twoButtons(const char* cancelTitle, const char* gotoTitle) {
    // Undoes the hiding done by oneWideButton.
    cancelButton_->setHidden(false);
    cancelButton_->setTitle(std::string(cancelTitle));
    // The pressed state has a title of its own from setupUI, so changing only the normal one would
    // show the old title during a press.
    cancelButton_->setTitle(std::string(cancelTitle), ui::ControlState::Highlighted);
    gotoButton_->setTitle(std::string(gotoTitle));
    gotoButton_->setTitle(std::string(gotoTitle), ui::ControlState::Highlighted);
}

void ZQCSpringFestivalView::oneWideButton() {
    cancelButton_->setHidden(true);
    // Measured from the separator, so a layout that moves the separator must do so before this
    // call. With the separator at its first place the button spans 198 to 238.
    gotoButton_->setFrame({kFestivalSide, separatorLine_->frame().maxY() + 15, kFestivalInnerWidth,
                           kFestivalButtonHeight});
}

void ZQCSpringFestivalView::setCardHeight(double height) {
    auto frame = this->frame();
    frame.size.height = height;
    setFrame(frame);
    // The background is a subview with its own frame, so it is given the new height as well.
    auto background = backgroundImageView_->frame();
    background.size.height = height;
    backgroundImageView_->setFrame(background);
}

void ZQCSpringFestivalView::refreshUI() {
    // The texts come first; the layouts below then decide which of them are visible, and the
    // default one replaces the couplet.
    preparePrizeInfo();
    // Without a prize the type is 0, which leads to the default layout. The subtype counts only
    // for type 2.
    const int32_t type = prizeItem_ ? base::integerValue(prizeItem_->type.value_or("")) : 0;
    const int32_t subType = prizeItem_ ? base::integerValue(prizeItem_->subType.value_or("")) : 0;
    switch (type) {
    case 1:
        setBanner("spring_festival_bg_2", false);
        showPrizeLine(true);
        showTip(kMoreEggsTip);
        twoButtons(kKnownTitle, "点击领取");
        setCardHeight(kCardSize);
        return;
    case 2:
        setBanner("spring_festival_bg_2", false);
        showPrizeLine(true);
        switch (subType) {
        case 1:
            tipLabel_->setHidden(true);
            // With no tip the separator moves up to 141 + 12 = 153. The wide button then spans 169
            // to 209, which leaves 21 points below it in a card 230 high.
            moveTo(*separatorLine_, kFestivalSide, prizeLabel_->frame().maxY() + 12);
            oneWideButton();
            setCardHeight(230);
            return;
        case 2:
            showTip("(下载成功后才可以使用)");
            twoButtons("暂不下载", "前往下载");
            setCardHeight(kCardSize);
            return;
        case 3:
            showTip("(补签卡只能在电脑端使用)");
            oneWideButton();
            setCardHeight(kCardSize);
            return;
        case 4:
            showTip("(魔蛋只能在电脑端使用)");
            oneWideButton();
            setCardHeight(kCardSize);
            return;
        // Other subtypes change only the banner and the prize line.
        default:
            return;
        }
    case 3:
        setBanner("spring_festival_bg_2", false);
        showPrizeLine(true);
        showTip(kMoreEggsTip);
        oneWideButton();
        setCardHeight(kCardSize);
        return;
    case 4:
        setBanner("spring_festival_bg_1", true);
        showPrizeLine(false);
        showTip(kMoreEggsTip);
        // Each step measures from the one before: the banner ends at 129, the tip spans 141 to
        // 161, the separator 173 to 174 and the button 189 to 229, again 21 points above the
        // card's end at 250.
        moveTo(*tipLabel_, 0, springFestivalImageView_->frame().maxY() + 12);
        moveTo(*separatorLine_, kFestivalSide, tipLabel_->frame().maxY() + 12);
        oneWideButton();
        // oneWideButton leaves the title alone, so it is set here for both states.
        gotoButton_->setTitle(std::string(kKnownTitle));
        gotoButton_->setTitle(std::string(kKnownTitle), ui::ControlState::Highlighted);
        setCardHeight(250);
        return;
    default:
        setBanner("spring_festival_bg_1", true);
        // A type without a layout of its own shows a fixed couplet, and so does a card without a
        // prize. The accessor creates the lines if preparePrizeInfo did not need them.
        springTopLine()->setText(kFestivalTopLine);
        springBottomLine()->setText(kFestivalBottomLine);
        // preparePrizeInfo has filled these labels even without a prize, so they have to be hidden
        // here.
        showPrizeLine(false);
        tipLabel_->setText(kMoreEggsTip);
        oneWideButton();
        gotoButton_->setTitle(std::string(kKnownTitle));
        gotoButton_->setTitle(std::string(kKnownTitle), ui::ControlState::Highlighted);
        return;
    }
}
