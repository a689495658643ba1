#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ImageView;
}

// The three stars of a grade, on the grade page's header and rows: the
// first g stars of grade g are yellow (all three from grade 3 on).
namespace ZQCGroupGradeStars {

constexpr size_t kStars = 3;

bool isYellow(long grade, size_t star);
// Changes the stars only for a non-empty grade.
void showGrade(const std::vector<std::shared_ptr<ui::ImageView>>& stars, const std::optional<std::string>& grade,
               const char* yellowKey, const char* greyKey);

} // namespace ZQCGroupGradeStars
