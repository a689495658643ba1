/*
 * Walks an array of dictionaries and adds one picture view per element, placed from left to right
 * at a fixed step chosen by the style number.
 */
#include "app/cells/ZQCMultipleImageView.h"

#include "app/cells/ZQCPlainPicture.h"
#include "app/widgets/ZQCImageView.h"

std::shared_ptr<ZQCMultipleImageView> ZQCMultipleImageView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCMultipleImageView>(new ZQCMultipleImageView(frame));
}

void ZQCMultipleImageView::bindImageArray(const std::shared_ptr<base::Array>& images, int64_t imageType) {
    struct PictureSize {
        double step, width, height;
    };
    // In both styles the step is the picture width plus a 3 pt gap.
    static constexpr PictureSize kSizes[] = {{96, 93, 139}, {85, 82, 122}};
    // Also keeps imageType a valid index into kSizes.
    if (!images || imageType < 0 || imageType > 1)
        return;
    const auto& size = kSizes[imageType];
    double x = 0;
    for (const auto& element : *images) {
        auto picture = ZQCPlainPicture::create({x, 0, size.width, size.height});
        // An element without a usable address still gets its view and its step, so later pictures
        // keep their places.
        std::optional<std::string> url;
        if (const auto* dictionary = element.dictionaryView())
            if (const auto* pic = dictionary->find("pic"); pic && pic->isString())
                url = *pic->string();
        picture->setImageWithURL(url);
        addSubview(picture);
        x += size.step;
    }
}
