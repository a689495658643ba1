#pragma once

#include "platform/ui/text/Font.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A speech-bubble tip whose arrow points at a control from one side: one
// white text (a tap dismisses it) or a row of short texts with the second
// highlighted, optionally followed by an icon (its owner removes it).
//
// Orientation is the arrow's side: 0 top, 1 bottom, 2 left, 3 right. The
// margin places the arrow from the bubble's left end (top and bottom) or top
// end (left and right).
class MXPArrowTipView : public ui::View {
public:
    static constexpr const char* kArrowImageName = "btn_pop_float_top";
    static constexpr const char* kBubbleImageName = "btn_pop_float_above";
    static constexpr ui::EdgeInsets kBubbleCaps{17, 7, 17, 7};
    static constexpr double kRowFontSize = 14;
    static constexpr uint32_t kHighlightedTextColor = 0xf25824;

    static std::shared_ptr<MXPArrowTipView> create(const ui::Rect& frame, std::string text, const ui::Font& textFont,
                                                   double arrowMargin, int64_t arrowOrientation);
    // A `labelOrigin` other than 0, 0 gives every label of the row its x.
    static std::shared_ptr<MXPArrowTipView> create(const ui::Rect& frame, std::vector<std::string> textArray,
                                                   const ui::Font& textFont, double arrowMargin,
                                                   int64_t arrowOrientation, std::string rightIconName,
                                                   ui::Point labelOrigin = {});

    int64_t arrowOrientation() const { return arrowOrientation_; }
    double margin() const { return margin_; }
    const std::string& contentText() const { return contentText_; }
    const ui::Font& textFont() const { return textFont_; }
    const std::vector<std::string>& tipTextArray() const { return tipTextArray_; }
    const std::string& rightIconName() const { return rightIconName_; }
    ui::Point labelOrigin() const { return labelOrigin_; }

    const std::shared_ptr<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    const std::shared_ptr<ui::ImageView>& tipImageView() const { return tipImageView_; }
    // The single text's label, if any.
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    // The container of the row, if any.
    const std::shared_ptr<ui::View>& tipLabelView() const { return tipLabelView_; }

    void dismissTip();

protected:
    explicit MXPArrowTipView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void layoutTip();
    void buildRow();

    int64_t arrowOrientation_ = 0;
    double margin_ = 0;
    std::string contentText_;
    ui::Font textFont_;
    std::vector<std::string> tipTextArray_;
    std::string rightIconName_;
    ui::Point labelOrigin_;
    std::shared_ptr<ui::ImageView> arrowImageView_;
    std::shared_ptr<ui::ImageView> tipImageView_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::View> tipLabelView_;
};
