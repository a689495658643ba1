#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class ZQCIDLTransform;

// Command number to a fresh transform of that command. The commands are
// registered at start-up by the wire schema's registration list. Safe from
// any thread.
class ZQCIDLTransformFactory {
public:
    using Maker = std::function<std::shared_ptr<ZQCIDLTransform>()>;

    // Nothing for a command without a transform.
    static std::shared_ptr<ZQCIDLTransform> createIDLTransFormWith(int32_t cmd);
    // Replaces the command's maker.
    static void registerTransform(int32_t cmd, Maker maker);
    static void unregisterTransform(int32_t cmd);

    ZQCIDLTransformFactory() = delete;
};
