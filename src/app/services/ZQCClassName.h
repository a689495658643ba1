#pragma once

#include <string>
#include <typeinfo>

// The readable name of an object's dynamic class ("ZQCForumViewController",
// "ui::View"), as the trail records screens, views and cells.
std::string ZQCClassName(const std::type_info& type);

template <class T> std::string ZQCClassName(const T& object) {
    return ZQCClassName(typeid(object));
}
