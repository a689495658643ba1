#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <vector>

// Searches of a view tree, the root included, in depth-first pre-order: a
// view before its subviews, subviews from back to front.
namespace FMExtension {

using ViewPredicate = std::function<bool(const std::shared_ptr<ui::View>&)>;

std::shared_ptr<ui::View> viewMatchingPredicate(const std::shared_ptr<ui::View>& root, const ViewPredicate& predicate);
std::vector<std::shared_ptr<ui::View>> viewsMatchingPredicate(const std::shared_ptr<ui::View>& root,
                                                              const ViewPredicate& predicate);

std::vector<std::shared_ptr<ui::View>> viewsWithTag(const std::shared_ptr<ui::View>& root, long tag);
// The view holding the input focus.
std::shared_ptr<ui::View> firstResponder(const std::shared_ptr<ui::View>& root);

// Views of type T or a subclass, optionally with a tag.
template <class T> std::shared_ptr<T> viewOfType(const std::shared_ptr<ui::View>& root) {
    return std::dynamic_pointer_cast<T>(
        viewMatchingPredicate(root, [](const auto& view) { return dynamic_cast<T*>(view.get()) != nullptr; }));
}

template <class T> std::vector<std::shared_ptr<T>> viewsOfType(const std::shared_ptr<ui::View>& root) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& view : viewsMatchingPredicate(root, [](const auto& v) { return dynamic_cast<T*>(v.get()); }))
        found.push_back(std::dynamic_pointer_cast<T>(view));
    return found;
}

template <class T> std::shared_ptr<T> viewWithTag(const std::shared_ptr<ui::View>& root, long tag) {
    return std::dynamic_pointer_cast<T>(viewMatchingPredicate(
        root, [tag](const auto& view) { return view->tag() == tag && dynamic_cast<T*>(view.get()) != nullptr; }));
}

template <class T> std::vector<std::shared_ptr<T>> viewsWithTag(const std::shared_ptr<ui::View>& root, long tag) {
    std::vector<std::shared_ptr<T>> found;
    auto matches = [tag](const auto& view) {
        return view->tag() == tag && dynamic_cast<T*>(view.get()) != nullptr;
    };
    for (const auto& view : viewsMatchingPredicate(root, matches))
        found.push_back(std::dynamic_pointer_cast<T>(view));
    return found;
}

} // namespace FMExtension
