#pragma once

#include "platform/ui/controls/SearchBar.h"

#include <memory>

// The application's skinned search bar: the clear icon 5 points further in,
// the text 5 points further out, and the skin's two pictures, applied again
// when the skin changes.
class ZQCSearchBar : public ui::SearchBar {
public:
    static std::shared_ptr<ZQCSearchBar> create(const ui::Rect& frame = {});

    void resetResource();

protected:
    explicit ZQCSearchBar(const ui::Rect& frame) : ui::SearchBar(frame) {}
};
