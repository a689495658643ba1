#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ImageView;
}

// What the tool panel drives on the reply box's input bar: its text, its
// send button and inputs, the "@" mentions and the marks it mirrors. The
// input bar belongs to the reply area, above this one.
class ZQCInputPanelInputBar {
public:
    virtual ~ZQCInputPanelInputBar() = default;

    virtual std::string contentString() const = 0;
    virtual void setActive(bool active) = 0;
    virtual void setInputEnable(bool enable) = 0;
    virtual void beginEditting() = 0;
    // Mentions for `chosen` in, those of listed people no longer chosen out.
    virtual void atFriends(const std::vector<std::string>& chosen, const std::vector<std::string>& listed) = 0;
    // Back to the text from before a typed "@".
    virtual void fitNuvexInput() = 0;
    // The text with an "@" appended.
    virtual void cancelAtFriend() = 0;

    virtual const std::shared_ptr<ui::ImageView>& dotImageForAudio() const = 0;
    virtual const std::shared_ptr<ui::ImageView>& dotImageForBubble() const = 0;
    virtual const std::shared_ptr<ui::ImageView>& dotImageForTail() const = 0;
    virtual const std::shared_ptr<ui::ImageView>& dotImageForXiaoYing() const = 0;
};
