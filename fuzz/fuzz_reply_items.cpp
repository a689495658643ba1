// JSON reply text → result item: the first byte picks one of the registered
// item classes whose replies nest arrays of items, the rest is the reply.
// Whatever the reply holds, filling returns without crashing or throwing
// (an escaping exception ends the run as a crash).
#include "app/items/ZQCBaseItem.h"
#include "app/shell/ZQCStartup.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string_view>

namespace {

constexpr const char* kReplyClasses[] = {
    "ZQCPBListItem",      "ZQCPBCellItem",       "ZQCMyPostAndReplyItem",    "ZQCReplyItem",
    "ZQCGroupListIDL",    "ZQCContactsListIDL",  "ZQCForumCategoryListItem", "ZQCLikeBarListDataItem",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Registered at the first input rather than at static initialisation,
    // which may run before the registries' own statics exist.
    static const bool registered = (ZQCStartup::registerAreas(), true);
    if (!registered || size == 0)
        return 0;
    const char* className = kReplyClasses[data[0] % std::size(kReplyClasses)];
    const base::ClassInfo* cls = base::ClassRegistry::find(className);
    if (!cls)
        std::abort(); // the start-up list registers every class above
    auto item = std::dynamic_pointer_cast<ZQCBaseItem>(cls->create());
    if (!item)
        std::abort();
    const auto reply = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    item->setData(reply);
    return 0;
}
