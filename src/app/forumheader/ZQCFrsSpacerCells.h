#pragma once

#include "platform/base/Object.h"

#include <memory>

class ZQCTableViewCellClass;
class ZQCTableViewDataSource;

// The cells of the forum lists' spacer row (a ZQCBaOrgItem "topEmptyKey") and
// filler row (a ZQCForumGroupEmptyItem). They belong to the forum page, which
// stands above this area, so its registrations install them here; until then
// the lists of this area show those rows in the base cell.
namespace ZQCFrsSpacerCells {

void install(const ZQCTableViewCellClass* topSpacer, const ZQCTableViewCellClass* filler);
// The installed cell for a spacer or filler row; null for any other object
// or when none is installed.
const ZQCTableViewCellClass* cellClassFor(const base::Object* object);

// A new spacer row for the top of a list.
std::shared_ptr<base::Object> makeTopSpacer();
// Appends a filler of `height` points to the first section (made when there
// is none) unless that section already ends with one. A height of 0 or less
// adds nothing: a row never gets a negative height.
void appendFiller(ZQCTableViewDataSource& dataSource, double height);

} // namespace ZQCFrsSpacerCells
