/*
 * Turns a grade text into a yellow or grey picture for each star in a row, with the picture keys
 * supplied by the caller.
 */
#include "app/groups/ZQCGroupGradeStars.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/utils/NSStringUtils.h"

#include "platform/ui/image/ImageView.h"

namespace ZQCGroupGradeStars {

// Stars count from 0: grade 2 makes 0 and 1 yellow. The cast keeps the comparison signed.
bool isYellow(long grade, size_t star) {
    return grade >= 1 && static_cast<long>(star) <= grade - 1;
}

void showGrade(const std::vector<std::shared_ptr<ui::ImageView>>& stars, const std::optional<std::string>& grade,
               const char* yellowKey, const char* greyKey) {
    if (!grade || grade->empty())
        return;
    const long value = NSStringUtils::getIntValue(base::Value(*grade));
    for (size_t i = 0; i < stars.size(); ++i)
        stars[i]->setImage(ZQCSkinImage::imageForKey(isYellow(value, i) ? yellowKey : greyKey));
}

} // namespace ZQCGroupGradeStars
