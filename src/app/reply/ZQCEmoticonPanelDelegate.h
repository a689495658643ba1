#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>

class ZQCEmoticonInfo;

// What the emoticon keyboard tells its owner. Every operation is optional:
// an owner that does not answer one is simply not told.
class ZQCEmoticonPanelDelegate {
public:
    virtual ~ZQCEmoticonPanelDelegate() = default;

    // A built-in emoticon, as its markup "#(" + name + ")".
    virtual void selectEmoticonWithSymbol(const std::string& /*symbol*/) {}
    // A downloaded (funEmojiType -1) or fun (0 finger guessing, 1 dice) emoticon.
    virtual void selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& /*info*/) {}
    // A large emoticon is held: show its animated picture in a 110 × 120
    // bubble whose top-left corner is `point`, in window coordinates.
    virtual void showBubbleViewAtPoint(ui::Point /*point*/, const std::string& /*imagePath*/) {}
    virtual void removeBubbleImageView() {}
    virtual void deleteEmoticon() {}
    virtual void onSend() {}
};
