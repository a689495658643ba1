#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

// What a group's name or introduction editor answers; the base shows
// nothing.
class ZQCIMGroupUpdateBaseView : public ui::View {
public:
    virtual std::optional<std::string> getContent() { return std::nullopt; }
    virtual void setContent(const std::string& /*content*/) {}
    virtual void viewWillAppear() {}
    virtual void hideKeyBoard() {}

protected:
    explicit ZQCIMGroupUpdateBaseView(const ui::Rect& frame);
};
