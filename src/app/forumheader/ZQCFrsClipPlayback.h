#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class XiaoYingSourceURLDelegate;

namespace ui {
class ViewController;
}

// How a forum screen plays a thread row's clip: the video kit resolves the
// clip's page address under the progress HUD, then the clip plays over the
// screen. Main thread.
namespace ZQCFrsClipPlayback {

inline constexpr const char* kClipUnresolved = "视频解析错误，请稍后再试";

// Asks the kit for the clip's playable address, answered to `screen`;
// false (nothing asked) when the device cannot play the kit's clips, the
// value is no clip with a page address, or the network is poor (the kit's
// manager warns the user itself).
bool requestSource(const base::Value& clip, std::weak_ptr<XiaoYingSourceURLDelegate> screen);
// The kit's answer: the clip plays over `screen`, or the error HUD says it
// could not be resolved.
void playSource(int32_t result, const std::optional<std::string>& sourceURL,
                const std::shared_ptr<ui::ViewController>& screen);

} // namespace ZQCFrsClipPlayback
