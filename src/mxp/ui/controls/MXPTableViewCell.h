/*
 * Passes style and reuse identifier straight to ui::TableViewCell and adds no behaviour.
 */
#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

// The framework's base cell; screens derive their cells from it.
class MXPTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<MXPTableViewCell> create(ui::TableViewCellStyle style, std::string reuseIdentifier) {
        // std::make_shared could not reach the protected constructor, hence the plain new.
        return std::shared_ptr<MXPTableViewCell>(new MXPTableViewCell(style, std::move(reuseIdentifier)));
    }

protected:
    MXPTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
        : ui::TableViewCell(style, std::move(reuseIdentifier)) {}
};
