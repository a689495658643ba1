#pragma once

#include <memory>

namespace ui {
class Image;
}

// Paints the framed background of the account forms' input rows from the
// skin's top, middle and bottom pieces, at scale 1.
namespace ZQCGridImageUtility {

// `rowCount` rows (two or more), every piece in its error look when
// `ifError` is set.
std::shared_ptr<const ui::Image> gridViewImageWithRowCount(int rowCount, bool ifError);

// One row in its error look (`errorRowIndex`, −1 for none) and one row
// (`expandRowIndex`, −1 for none) taller by `expandHeight`.
std::shared_ptr<const ui::Image> gridViewImageWithRowCount(int rowCount, int errorRowIndex, int expandRowIndex,
                                                           double expandHeight);

} // namespace ZQCGridImageUtility
