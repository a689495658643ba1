#pragma once

#include <string>
#include <vector>

// The section index of lists sorted by name, from the collation of the
// current locale: its letters ("A" to "Z" for Chinese and English), then
// "#" for everything after them.
namespace ZQCIndexedCollation {

std::vector<std::string> sectionIndexTitles();
// The section that an index title stands for: the same place here.
long sectionForSectionIndexTitleAtIndex(long index);

} // namespace ZQCIndexedCollation
