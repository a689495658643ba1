#pragma once

#include <string>
#include <string_view>
#include <vector>

// The picture names a source text asks for, read the way a person would find
// them: every text given to a picture look-up (imageForKey, imageNamed, ...),
// and every text that is named like a picture ("icon_...", "btn_...", ...)
// wherever it stands, since many names reach the look-up through tables,
// members and helpers. Comments are skipped, as are texts compared with ==
// or != (a condition choosing between two names is not itself a name).
namespace pictures {

struct NameUse {
    std::string name;
    // A text the code completes (followed by + or holding a format
    // directive): the set must hold some longer name that starts with it.
    bool prefix = false;
    int line = 0;
};

// `lookupsOnly` leaves out the names found by their look alone: the sources
// of wire records and statistics use such words as keys.
std::vector<NameUse> pictureNamesIn(std::string_view source, bool lookupsOnly = false);

// Whether the set (names without ".svg") holds a picture for the use.
bool setHolds(const std::vector<std::string>& set, const NameUse& use);

} // namespace pictures
