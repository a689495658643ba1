#pragma once

#include "app/cells/ZQCFrsCountView.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

// The like count of a forum-page thread row: a hand and the count ("1.2w"
// from 10,000 on), hidden when nobody liked the thread. Main thread.
class ZQCFrsFavorView : public ZQCFrsCountView {
public:
    static constexpr const char* kFavorCountKey = "kFavorCountKey";
    static constexpr const char* kFavoredKey = "kFavoredKey";

    static std::shared_ptr<ZQCFrsFavorView> create(const ui::Rect& frame = {});

    int64_t favorerCount() const { return favorerCount_; }
    bool favored() const { return favored_; }
    const std::shared_ptr<ui::Button>& favorButton() const { return button_; }
    const std::shared_ptr<ui::ImageView>& favorIcon() const { return icon_; }
    const std::shared_ptr<ui::Label>& favorBtnLabel() const { return label_; }

    // Takes the numbers under kFavorCountKey and kFavoredKey; anything else
    // hides the view.
    void bindData(const base::Value& data);
    std::string favorButtonTitle() const { return countTitle(favorerCount_); }
    static std::string favorButtonTitle(int64_t count) { return countTitle(count); }

protected:
    explicit ZQCFrsFavorView(const ui::Rect& frame);

private:
    int64_t favorerCount_ = 0;
    bool favored_ = false;
};
