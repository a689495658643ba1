/*
 * Reduces people to their shown names in the order given. People without a name are dropped, so
 * the result can be shorter than the input and positions need not match.
 */
#include "app/uifoundation/ZQCPersonSearchViewControllerDelegate.h"

#include "app/items/ZQCUserItem.h"
#include "app/widgets/ZQCPeopleListItem.h"

std::vector<std::string> ZQCChosenPersonNames(const std::vector<ZQCChosenPerson>& chosen) {
    std::vector<std::string> names;
    for (const auto& person : chosen) {
        // Without a string the variant holds a row, whose pointer may be null and is tested before
        // use. A plain name is kept even when empty.
        if (const auto* name = std::get_if<std::string>(&person)) {
            names.push_back(*name);
        } else if (const auto& row = std::get<std::shared_ptr<ZQCPeopleListItem>>(person);
                   row && row->userItem() && row->userItem()->uNameShow) {
            names.push_back(*row->userItem()->uNameShow);
        }
    }
    return names;
}

std::vector<std::string> ZQCListedPersonNames(const std::vector<std::shared_ptr<ZQCUserItem>>& listed) {
    std::vector<std::string> names;
    for (const auto& person : listed) {
        if (person && person->uNameShow)
            names.push_back(*person->uNameShow);
    }
    return names;
}
