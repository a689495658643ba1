#include "app/wire/ZQCIDLTransformFactory.h"

#include "app/wire/ZQCIDLCommandTable.h"
#include "app/wire/ZQCWireSchema.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<int32_t, ZQCIDLTransformFactory::Maker> makers;
};

Registry& registry() {
    static auto* instance = new Registry();
    return *instance;
}

// The row's reply message and item class, when the program holds both; the
// request message is left to the caller.
std::optional<ZQCIDLBaseTransform::Row> resolveReplyRow(const ZQCIDLCommandRow& command, const ZQCWireSchema& schema) {
    const std::string package = command.package;
    const std::string word = package.substr(package.rfind('.') + 1);
    ZQCIDLBaseTransform::Row row;
    row.reply = schema.findMessage(package + "." + word + "ResIdl");
    row.variant = command.variant;
    row.name = command.transform;
    if (row.reply == nullptr)
        return std::nullopt;
    if (command.itemClass != nullptr) {
        row.itemClass = base::ClassRegistry::find(command.itemClass);
        if (row.itemClass == nullptr)
            return std::nullopt;
    }
    return row;
}

// The row's messages and item class, when the program holds all of them.
std::optional<ZQCIDLBaseTransform::Row> resolveCommandRow(const ZQCIDLCommandRow& command,
                                                          const ZQCWireSchema& schema) {
    auto row = resolveReplyRow(command, schema);
    if (!row)
        return std::nullopt;
    const std::string package = command.package;
    row->request = schema.findMessage(package + "." + package.substr(package.rfind('.') + 1) + "ReqIdl");
    if (row->request == nullptr)
        return std::nullopt;
    return row;
}

} // namespace

std::shared_ptr<ZQCIDLTransform> ZQCIDLTransformFactory::createIDLTransFormWith(int32_t cmd) {
    Maker maker;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto found = r.makers.find(cmd);
        if (found == r.makers.end())
            return nullptr;
        maker = found->second;
    }
    return maker();
}

std::shared_ptr<ZQCIDLBaseTransform> ZQCIDLTransformFactory::createReplyTransformWith(int32_t cmd) {
    const ZQCWireSchema& schema = ZQCWireSchema::shared();
    for (const ZQCIDLCommandRow& command : ZQCIDLCommandTable()) {
        if (command.cmd != cmd)
            continue;
        auto row = resolveReplyRow(command, schema);
        return row ? std::make_shared<ZQCIDLBaseTransform>(schema, *row) : nullptr;
    }
    return nullptr;
}

std::vector<int32_t> ZQCIDLTransformFactory::registerCommandTransforms() {
    const ZQCWireSchema& schema = ZQCWireSchema::shared();
    std::vector<int32_t> pending;
    for (const ZQCIDLCommandRow& command : ZQCIDLCommandTable()) {
        auto row = resolveCommandRow(command, schema);
        if (!row) {
            pending.push_back(command.cmd);
            continue;
        }
        registerTransform(command.cmd,
                          [row = *row] { return std::make_shared<ZQCIDLBaseTransform>(ZQCWireSchema::shared(), row); });
    }
    return pending;
}

ZQCIDLTransformFactory::Maker ZQCIDLTransformFactory::registerTransform(int32_t cmd, Maker maker) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    Maker previous;
    if (auto found = r.makers.find(cmd); found != r.makers.end())
        previous = std::move(found->second);
    r.makers[cmd] = std::move(maker);
    return previous;
}

void ZQCIDLTransformFactory::unregisterTransform(int32_t cmd) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.makers.erase(cmd);
}
