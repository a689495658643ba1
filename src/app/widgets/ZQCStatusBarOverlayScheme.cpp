/*
 * Picks and applies the look of the status bar overlay, dark or light. usesDarkScheme() decides
 * from the bar style, the device idiom and the status bar's length.
 * setStatusBarBackgroundForStyle() then fills the bar with a flat colour or a silver image drawn
 * here pixel by pixel, and setColorSchemeForStatusBarStyle() colours the text, spinner, detail
 * view and progress cover. Neither calls the other, so a full change of style needs both.
 */
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/Layer.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>

namespace {

constexpr ui::Color kSchemeGrey = ui::Color::white(0.749);
// A status bar longer than this is not a phone's.
constexpr double kPhoneStatusBarLength = 480;
// The silver bar: a vertical gradient above a dark bottom line.
constexpr ui::Color kSilverTop = ui::Color::rgb255(239, 246, 249);
constexpr ui::Color kSilverBottom = ui::Color::rgb255(189, 197, 201);
constexpr ui::Color kSilverLine = ui::Color::rgb255(92, 99, 104);

bool usesDarkScheme(ui::StatusBarStyle style) {
    // The longer side counts, so a frame lying on its side gives the same answer: 20 × 480 and 480
    // × 20 both yield 480, which is not over the limit, while 568 forces the dark scheme.
    auto bar = ui::Application::shared().statusBarFrame();
    return style != ui::StatusBarStyle::Default || ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad ||
           std::max(bar.width(), bar.height()) > kPhoneStatusBarLength;
}

ui::Color mix(const ui::Color& from, const ui::Color& to, double t) {
    return ui::Color::rgba(from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
                           from.blue + (to.blue - from.blue) * t);
}

// 5 × 20 points; the end columns are a shade darker (the left one only for
// the full bar).
std::shared_ptr<const ui::Image> silverBar(bool darkLeftEnd) {
    const int scale = ui::Screen::main().scale() == 1 ? 1 : 2;
    const int width = 5 * scale;
    const int height = 20 * scale;
    auto bitmap = ui::Bitmap::create(width, height);
    if (!bitmap)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        bool line = y >= height - scale;
        // The divisor is the index of the last gradient row, so t runs from exactly 0 to 1: at
        // scale 2, rows 0 to 37 are gradient and rows 38 and 39 the line.
        auto row = line ? kSilverLine : mix(kSilverTop, kSilverBottom, static_cast<double>(y) / (height - scale - 1));
        for (int x = 0; x < width; ++x) {
            bool corner = (x < scale && darkLeftEnd) || x >= width - scale;
            bitmap->setPixel(x, y, corner && !line ? mix(row, kSilverLine, 0.35) : row);
        }
    }
    // Two points at either side keep their width and the single middle point stretches, so the
    // darker end columns stay one point wide on a bar of any length.
    return ui::Image::create(std::move(*bitmap), scale)->resizableImage(ui::EdgeInsets{0, 2, 0, 2});
}

} // namespace

std::shared_ptr<const ui::Image> ZQCStatusBarOverlay::defaultStatusBarImage() { return silverBar(true); }

std::shared_ptr<const ui::Image> ZQCStatusBarOverlay::defaultStatusBarImageShrinked() { return silverBar(false); }

void ZQCStatusBarOverlay::setStatusBarBackgroundForStyle(ui::StatusBarStyle style) {
    window();
    if (usesDarkScheme(style)) {
        statusBarBackgroundImageView_->setImage(nullptr);
        statusBarBackgroundImageView_->setBackgroundColor(blackStatusStyleBackgroundColor_);
        return;
    }
    // The image depends on the width at the time of the call, so shrinking or expanding must call
    // this again, as setShrinked() does.
    statusBarBackgroundImageView_->setImage(isShrinked() ? defaultStatusBarImageShrinked() : defaultStatusBarImage());
    statusBarBackgroundImageView_->setBackgroundColor(ui::Color::clear());
}

void ZQCStatusBarOverlay::setColorSchemeForStatusBarStyle(ui::StatusBarStyle style, int32_t /*messageType*/) {
    // The views below do not exist until window() has built them.
    window();
    bool dark = usesDarkScheme(style);
    for (const auto& label : {statusLabel1_, statusLabel2_, finishedLabel_})
        label->setTextColor(dark ? kSchemeGrey : ui::Color::black());
    activityIndicator_->setActivityIndicatorViewStyle(dark ? ui::ActivityIndicatorViewStyle::White
                                                           : ui::ActivityIndicatorViewStyle::Gray);
    activityIndicator_->setColor(dark ? std::nullopt : std::optional(ui::Color::black()));
    // The detail view is black in both schemes, which is why its text stays light in both.
    detailView_->setBackgroundColor(ui::Color::black());
    detailView_->layer().setBorderColor(dark ? ui::Color::opaqueWhite() : ui::Color::darkGray());
    historyTableView_->setSeparatorColor(dark ? ui::Color::opaqueWhite() : ui::Color::darkGray());
    detailTextView_->setTextColor(dark ? ui::Color::opaqueWhite() : kSchemeGrey);
    if (dark) {
        progressView_->setBackgroundColor(ui::Color::black());
        progressView_->setImage(nullptr);
    } else {
        progressView_->setBackgroundColor(ui::Color::clear());
        progressView_->setImage(defaultStatusBarImageShrinked());
    }
}
