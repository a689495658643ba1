#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <memory>

namespace ui {
class View;
}

// A view carried in the chat's notifications: their dictionaries hold
// objects of the object model only, which views are not.
class ZQCIMViewValue final : public base::Object {
public:
    explicit ZQCIMViewValue(std::shared_ptr<ui::View> view) : view_(std::move(view)) {}

    static base::Value of(std::shared_ptr<ui::View> view) {
        return base::Value(std::make_shared<ZQCIMViewValue>(std::move(view)));
    }
    // The view `value` carries; nothing for any other value.
    static std::shared_ptr<ui::View> viewOf(const base::Value& value) {
        auto box = value.objectAs<ZQCIMViewValue>();
        return box ? box->view_ : nullptr;
    }

private:
    std::shared_ptr<ui::View> view_;
};
