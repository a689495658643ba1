/*
 * Asks ICU's alphabetic index for the current locale's bucket labels and turns them into the
 * titles of a list's section index; a title's place is also its section's number.
 */
#include "app/uifoundation/ZQCIndexedCollation.h"

#include "platform/base/Locale.h"

#include <unicode/alphaindex.h>
#include <unicode/locid.h>

namespace ZQCIndexedCollation {

std::vector<std::string> sectionIndexTitles() {
    UErrorCode status = U_ZERO_ERROR;
    icu::AlphabeticIndex index(icu::Locale(base::Locale::current().identifier().c_str()), status);
    std::vector<std::string> titles;
    bool overflow = false;
    while (U_SUCCESS(status) && index.nextBucket(status)) {
        switch (index.getBucketLabelType()) {
        case U_ALPHAINDEX_NORMAL: {
            std::string label;
            index.getBucketLabel().toUTF8String(label);
            titles.push_back(std::move(label));
            break;
        }
        case U_ALPHAINDEX_OVERFLOW:
            overflow = true;
            break;
        default:
            break;
        }
    }
    // The overflow bucket adds no label of its own, so "#" comes last; with no titles at all, as
    // when ICU fails at once, the list is just "#".
    if (overflow || titles.empty())
        titles.emplace_back("#");
    return titles;
}

long sectionForSectionIndexTitleAtIndex(long index) {
    return index;
}

} // namespace ZQCIndexedCollation
