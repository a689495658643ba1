/*
 * Builds a form background as one bitmap by stacking a top piece, a run of middle pieces and an
 * under piece, and returns null when a needed piece or the bitmap context is missing. The first
 * overload switches the whole frame between normal and error art. The second marks a single row
 * and can open extra height below a row, shifting what lies under it. Both take the width from the
 * top piece and the heights from the pieces themselves.
 */
#include "app/login/ZQCGridImageUtility.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/Image.h"

#include <cmath>

namespace ZQCGridImageUtility {

namespace {

struct Pieces {
    std::shared_ptr<const ui::Image> top;
    std::shared_ptr<const ui::Image> middle;
    std::shared_ptr<const ui::Image> under;
};

// The passed height replaces the piece's own, which lets a middle piece stretch to fill an
// expanded gap; a null piece draws nothing.
void drawPiece(ui::BitmapContext& context, const std::shared_ptr<const ui::Image>& piece, double y, double height) {
    if (piece)
        context.drawImage(*piece, ui::Rect(0, y, piece->size().width, height));
}

} // namespace

std::shared_ptr<const ui::Image> gridViewImageWithRowCount(int rowCount, bool ifError) {
    const Pieces pieces = ifError ? Pieces{ZQCSkinImage::imageForKey("Pass_input_topwrong.png"),
                                           ZQCSkinImage::imageForKey("Pass_input_middlewrong.png"),
                                           ZQCSkinImage::imageForKey("Pass_input_underwrong.png")}
                                  : Pieces{ZQCSkinImage::imageForKey("Pass_input_top.png"),
                                           ZQCSkinImage::imageForKey("Pass_input_middle.png"),
                                           ZQCSkinImage::imageForKey("Pass_input_under.png")};
    if (!pieces.top || !pieces.middle || !pieces.under)
        return nullptr;
    const double top = pieces.top->size().height;
    const double middle = pieces.middle->size().height;
    const double under = pieces.under->size().height;
    // The top and under pieces are rows themselves, so 5 rows need 3 middles; the max keeps the
    // loop empty for fewer than two.
    const int middles = std::max(rowCount - 2, 0);
    auto context = ui::BitmapContext::create({pieces.top->size().width, top + middles * middle + under}, /*scale=*/1);
    if (!context)
        return nullptr;
    drawPiece(*context, pieces.top, 0, top);
    for (int i = 0; i < middles; ++i)
        drawPiece(*context, pieces.middle, top + i * middle, middle);
    drawPiece(*context, pieces.under, top + middles * middle, under);
    return context->makeImage();
}

std::shared_ptr<const ui::Image> gridViewImageWithRowCount(int rowCount, int errorRowIndex, int expandRowIndex,
                                                           double expandHeight) {
    Pieces pieces{ZQCSkinImage::imageForKey("Pass_input_top.png"), ZQCSkinImage::imageForKey("Pass_input_middle.png"),
                  ZQCSkinImage::imageForKey("Pass_input_under.png")};
    if (errorRowIndex == 0)
        pieces.top = ZQCSkinImage::imageForKey("Pass_input_topwrong.png");
    else if (errorRowIndex == rowCount - 1)
        pieces.under = ZQCSkinImage::imageForKey("Pass_input_underwrong.png");
    const auto middleWrong = ZQCSkinImage::imageForKey("Pass_input_middlewrong.png");
    if (!pieces.top || !pieces.middle || !pieces.under)
        return nullptr;
    const double top = pieces.top->size().height;
    const double middle = pieces.middle->size().height;
    const double under = pieces.under->size().height;
    const int middles = std::max(rowCount - 2, 0);
    // An index outside the rows adds no height, so the bitmap does not grow for -1.
    const double extra = expandRowIndex >= 0 && expandRowIndex < rowCount ? expandHeight : 0;
    const bool grows = expandRowIndex != -1 && expandHeight > 0;
    auto context =
        ui::BitmapContext::create({pieces.top->size().width, top + middles * middle + under + extra}, /*scale=*/1);
    if (!context)
        return nullptr;
    drawPiece(*context, pieces.top, 0, top);
    if (expandRowIndex == 0)
        drawPiece(*context, pieces.middle, top, extra);
    // Middle piece i is row i + 1. With 5 rows and row 2 expanded, i = 0 and i = 1 keep their
    // places, the filler starts at top + 2 * middle, and i = 2 starts below it by the extra
    // height.
    for (int i = 0; i < middles; ++i) {
        double y = top + i * middle;
        if (grows && i >= expandRowIndex)
            y += extra;
        // Flooring starts the row on a whole pixel, as the bitmap has scale 1.
        drawPiece(*context, i == errorRowIndex - 1 ? middleWrong : pieces.middle, std::floor(y), middle);
        if (grows && i == expandRowIndex - 1)
            drawPiece(*context, pieces.middle, top + expandRowIndex * middle, extra);
    }
    drawPiece(*context, pieces.under, extra + top + middles * middle, under);
    return context->makeImage();
}

} // namespace ZQCGridImageUtility
