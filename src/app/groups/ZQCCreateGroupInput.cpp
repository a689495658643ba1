/*
 * Places a picture and the input background under it on a page, and strips blanks from the ends of
 * entered text. The positions come from the page's width at the time of the call, so the page
 * needs its final width before that.
 */
#include "app/groups/ZQCCreateGroupInput.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

#include <cmath>

namespace ZQCCreateGroupInput {

namespace {

constexpr double kInputPictureTop = 20;
constexpr double kInputGap = 18;
constexpr double kInputWidth = 290;
constexpr ui::EdgeInsets kInputCaps{20, 5, 20, 5};

} // namespace

std::shared_ptr<ui::ImageView> addInputBelowPicture(ui::View& page, const char* pictureKey, double height) {
    const double width = page.bounds().width();
    auto pictureImage = ZQCSkinImage::imageForKey(pictureKey);
    // Without a skin image the picture is 0 by 0, and the input then starts at 20 + 0 + 18 = 38.
    const ui::Size size = pictureImage ? pictureImage->size() : ui::Size{};
    auto picture = ui::ImageView::create(pictureImage);
    picture->setFrame({std::floor((width - size.width) / 2), kInputPictureTop, size.width, size.height});
    page.addSubview(picture);

    auto inputImage = ZQCSkinImage::imageForKey("bg_group_input");
    auto input = ui::ImageView::create(inputImage ? inputImage->resizableImage(kInputCaps) : nullptr);
    input->setFrame({std::floor((width - kInputWidth) / 2), picture->frame().maxY() + kInputGap, kInputWidth, height});
    input->setUserInteractionEnabled(true);
    page.addSubview(input);
    return input;
}

std::string trimSpacesAndTabs(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    // In " \tab " first is 2 and last is 3, so 3 - 2 + 1 = 2 characters stay: "ab".
    return std::string(text.substr(first, last - first + 1));
}

} // namespace ZQCCreateGroupInput
