#pragma once

#include <string_view>

// An item with scalar properties left unset when the answer leaves their
// field out, for the few where an absent value means something other than
// 0 or an empty text.
class ZQCAbsenceKeeping {
public:
    virtual bool keepsAbsence(std::string_view property) const = 0;

protected:
    ~ZQCAbsenceKeeping() = default;
};
