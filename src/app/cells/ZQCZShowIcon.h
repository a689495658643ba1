#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

// The row of member decoration icons before a user's name. Each record is a
// ZQCMedalItem (its iconURL), a ZQCIMUserShowInfo (its icon) or a plain
// string that is the picture's address; anything else takes no icon slot
// but still counts in the width. The owner gives the row its height; the
// icons are square and 2 pt apart. Main thread.
class ZQCZShowIcon : public ui::View {
public:
    static constexpr double kGap = 2;
    static constexpr int64_t kMemberCenterCommand = 3000007;

    static std::shared_ptr<ZQCZShowIcon> create(const ui::Rect& frame = {});

    const std::shared_ptr<base::Array>& items() const { return items_; }
    const std::optional<std::string>& source() const { return source_; }

    // Replaces the icons with those of `items`, sets the row's width to
    // (height + 2) × the number of records and answers that width.
    double bindItem(const std::shared_ptr<base::Array>& items);
    // Makes the row open the member centre when tapped; `source` names the
    // screen showing it. Call once, at creation.
    void clickFrom(std::optional<std::string> source);
    // Opens the member centre on the application's main navigation stack.
    void clickIcon();

    // Whether a record takes an icon slot, and the picture address it gives.
    static bool isDecorationRecord(const base::Value& record);
    static std::optional<std::string> iconURLOfRecord(const base::Value& record);

protected:
    using ui::View::View;

private:
    std::shared_ptr<base::Array> items_;
    std::optional<std::string> source_;
};
