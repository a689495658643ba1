#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The forum-game row: a game icon, "本吧游戏" with the game's name after it,
// and an arrow.
class ZQCFrsGameView final : public ui::View {
public:
    static constexpr const char* kTitle = "本吧游戏";

    static std::shared_ptr<ZQCFrsGameView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& gameLabel() const { return gameLabel_; }
    // A name that is missing or empty shows the plain title.
    void setGameName(const std::optional<std::string>& name);

private:
    explicit ZQCFrsGameView(const ui::Rect& frame) : ui::View(frame) {}
    void build();

    std::shared_ptr<ui::ImageView> gameIcon_;
    std::shared_ptr<ui::Label> gameLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
};
