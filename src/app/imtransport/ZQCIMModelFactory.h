#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class ZQCIMBaseModel;

// The shared responder model of a model id: 1000 online, 1002 create group,
// 1003 pulls, 1004 group messages, 1005 sent messages, 1006 group update,
// 1007 grade, 1008 member list, 1009 system-message delete, 1010 contacts.
// The models live in the areas above this one and register their shared
// instance at start-up; an id without a model (0, 1001, any other) answers
// nothing, so the answer goes to the asking object.
class ZQCIMModelFactory {
public:
    using Maker = std::function<std::shared_ptr<ZQCIMBaseModel>()>;

    // Ignored for an id outside the table.
    static void registerModel(int32_t modelID, Maker maker);
    static std::shared_ptr<ZQCIMBaseModel> createModel(int32_t modelID);
    static bool isModelID(int32_t modelID);

    static void resetForTesting();

    ZQCIMModelFactory() = delete;
};
