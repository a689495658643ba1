#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class ZQCPeopleListItem;
class ZQCUserItem;

// A person chosen on the friend picker: a picked row, or a plain name.
using ZQCChosenPerson = std::variant<std::shared_ptr<ZQCPeopleListItem>, std::string>;

// Hears the person chosen on the person search screen, and the persons
// chosen on the friend picker (command 3000011) or its cancel.
class ZQCPersonSearchViewControllerDelegate {
public:
    virtual ~ZQCPersonSearchViewControllerDelegate() = default;
    virtual void selectedPerson(const std::shared_ptr<ZQCUserItem>& /*person*/) {}
    // `chosen` is missing when the picker gave no list; `listed` is every
    // person the picker showed.
    virtual void selectedPersons(const std::optional<std::vector<ZQCChosenPerson>>& /*chosen*/,
                                 const std::vector<std::shared_ptr<ZQCUserItem>>& /*listed*/) {}
    virtual void cancelSelectedPersons() {}
};

// The names shown for the chosen people (a row's shown name, or the plain
// name; rows without one are skipped), and for every person listed.
std::vector<std::string> ZQCChosenPersonNames(const std::vector<ZQCChosenPerson>& chosen);
std::vector<std::string> ZQCListedPersonNames(const std::vector<std::shared_ptr<ZQCUserItem>>& listed);
