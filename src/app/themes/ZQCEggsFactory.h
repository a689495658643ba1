#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A festive effect over a chat: it plays its particle effect file and takes
// itself away after the delay it is given.
class ZQCEggsView final : public ui::View {
public:
    static std::shared_ptr<ZQCEggsView> create(const ui::Rect& frame, std::string effectFile);

    const std::string& effectFile() const { return effectFile_; }
    void stopAndRemoveFromSuperViewDelay(double delay);

private:
    ZQCEggsView(const ui::Rect& frame, std::string effectFile);

    std::string effectFile_;
};

// Makes the festive effect of a chat text.
class ZQCEggsFactory {
public:
    // The effect of the text's earliest festive words ("春节快乐" and
    // "新年快乐" the new-year effect, "恭喜发财" the money effect); nothing
    // when it holds none.
    static std::shared_ptr<ZQCEggsView> getTextChatEggsByText(std::string_view text);
    // The effect file of those words.
    static std::optional<std::string> effectFileForText(std::string_view text);
};
