#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>

class MXPProgressView;
class ZQCLevelIconView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The user's standing in a forum once the forum is liked: level badge, level
// name, experience bar and the membership speed-up icon. The forum header
// shows it in place of the like button. Main thread.
class ZQCFrsLevelView : public ui::View {
public:
    static constexpr double kUpdatedResetDelay = 1;

    static std::shared_ptr<ZQCFrsLevelView> create(const ui::Rect& frame);

    // A level record ("level_id", "level_name", "cur_score", "levelup_score",
    // "isUpdated", "can_use_accelerate"); anything but a dictionary is ignored.
    void bindData(const base::Value& record);
    // The bar's share for a record: current over next-level experience
    // within 0...1, 0 when the next level needs none.
    static double progressOf(const base::Dictionary& record);

    const std::shared_ptr<base::Dictionary>& dataInfo() const { return dataInfo_; }
    const std::shared_ptr<ui::Label>& levelName() const { return levelName_; }
    const std::shared_ptr<MXPProgressView>& levelProgress() const { return levelProgress_; }
    const std::shared_ptr<ZQCLevelIconView>& levelIconView() const { return levelIconView_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::ImageView>& speedIcon() const { return speedIcon_; }
    const std::shared_ptr<ui::ImageView>& dotImageView() const { return dotImageView_; }

protected:
    using ui::View::View;

private:
    void build();
    void applySkin();

    std::shared_ptr<ui::Label> levelName_;
    std::shared_ptr<MXPProgressView> levelProgress_;
    std::shared_ptr<base::Dictionary> dataInfo_;
    std::shared_ptr<ZQCLevelIconView> levelIconView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::ImageView> speedIcon_;
    std::shared_ptr<ui::ImageView> dotImageView_;
};
