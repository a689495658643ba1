// JSON reply text → result item: the first byte picks one of the registered
// item classes whose replies nest arrays of items, the rest is the reply.
// Whatever the reply holds, filling returns without crashing or throwing
// (an escaping exception ends the run as a crash), and the filled item
// survives the archive the model caches keep it in.
#include "ScratchHome.h"
#include "ReplyItemClasses.h"
#include "app/items/ZQCBaseItem.h"
#include "app/shell/ZQCStartup.h"
#include "mxp/core/storage/MXPStorage.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/Error.h"
#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    // Registered at the first input rather than at static initialisation,
    // which may run before the registries' own statics exist.
    static const bool registered = (ZQCStartup::registerAreas(), true);
    if (!registered || size == 0)
        return 0;
    const char* className = zqfuzz::kReplyItemClasses[data[0] % std::size(zqfuzz::kReplyItemClasses)];
    const base::ClassInfo* cls = base::ClassRegistry::find(className);
    if (!cls)
        std::abort(); // the start-up list registers every class of the list
    auto item = std::dynamic_pointer_cast<ZQCBaseItem>(cls->create());
    if (!item)
        std::abort();
    const auto reply = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    item->setData(reply);

    // A filled item is what the model caches keep: it archives, unless the
    // reply nests deeper than an archive may, and reads back as its class.
    auto archived = base::Archive::encode(base::Value(item));
    if (!archived) {
        if (archived.error().code() == base::Error::kUnsupported)
            std::abort(); // filling left an object that cannot be cached
        return 0;
    }
    const auto restored = MXPStorage::parseCodingObject(archived.value());
    if (!restored.object() || &restored.object()->classInfo() != cls)
        std::abort();
    return 0;
}
