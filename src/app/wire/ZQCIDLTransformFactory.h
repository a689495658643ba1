#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ZQCIDLBaseTransform;
class ZQCIDLTransform;

// Command number to a fresh transform of that command. The command table's
// rows are registered at start-up (registerCommandTransforms()); a row whose
// messages or result item class the program does not hold yet stays without
// a transform. Safe from any thread.
class ZQCIDLTransformFactory {
public:
    using Maker = std::function<std::shared_ptr<ZQCIDLTransform>()>;

    // Nothing for a command without a transform.
    static std::shared_ptr<ZQCIDLTransform> createIDLTransFormWith(int32_t cmd);
    // The reply side of the command's row alone: decodes its replies when the
    // program holds its reply message and item class, also while its request
    // message is missing (its request side then fills nothing). Nothing for a
    // command outside the table. Reply tests and fuzzing read through it.
    static std::shared_ptr<ZQCIDLBaseTransform> createReplyTransformWith(int32_t cmd);
    // Registers the transform of every row of the command table whose
    // messages are in the program's schema and whose item class is
    // registered; answers the numbers of the rows left out, in table order.
    static std::vector<int32_t> registerCommandTransforms();
    // Replaces the command's maker; answers the one it replaced, if any.
    static Maker registerTransform(int32_t cmd, Maker maker);
    static void unregisterTransform(int32_t cmd);

    ZQCIDLTransformFactory() = delete;
};
