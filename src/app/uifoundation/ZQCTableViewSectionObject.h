#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Object;
}

// The row objects of a section, in display order; usually
// ZQCTableViewItems, but any object may stand in a row.
using ZQCTableItems = std::vector<std::shared_ptr<base::Object>>;

// One section of a list.
class ZQCTableViewSectionObject {
public:
    static std::shared_ptr<ZQCTableViewSectionObject> create() { return std::make_shared<ZQCTableViewSectionObject>(); }

    // The platform's section titles; an empty footer title counts as none.
    std::optional<std::string> headerTitle;
    std::optional<std::string> footerTitle;
    // For screens that build their own section views.
    std::optional<std::string> headerText;
    std::optional<std::string> footerText;
    // The key sectionForIdentifier() finds the section by.
    std::optional<std::string> identifier;

    // Created empty on first use.
    ZQCTableItems& items();
    const std::shared_ptr<ZQCTableItems>& sharedItems();
    // Held, not copied: the caller may keep filling the same list.
    void setItems(std::shared_ptr<ZQCTableItems> items) { items_ = std::move(items); }
    // The row count, without creating the list.
    size_t itemCount() const { return items_ ? items_->size() : 0; }

private:
    std::shared_ptr<ZQCTableItems> items_;
};
