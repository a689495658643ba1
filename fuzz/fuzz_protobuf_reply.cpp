// Protobuf reply bytes → result dictionary: the first byte picks one of the
// commands whose replies the program reads, the rest is the reply. Decoding
// either fails cleanly or gives the error record and an item of the command's
// class (none for a reply read for its error alone), and the item survives
// the archive the model caches keep it in.
#include "ScratchHome.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/shell/ZQCStartup.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/core/storage/MXPStorage.h"
#include "platform/base/Archive.h"
#include "platform/base/Error.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <span>

namespace {

// Commands with their messages and item classes in the program; keep in
// step with make-seeds.py, whose seeds start with the index.
constexpr int32_t kCommands[] = {
    302001, 303005, 303012, 303024, 301001, 301002, 303011, 303021, 301003, 301005, 301007, 303006, 301004, 303013,
    103002, 302002, 303002, 303017, 303018, 303113, 307001, 307005, 307007, 303010, 303111, 307003, 307008, 303007,
    1002, 104001, 104101, 104102, 202003, 202004, 202101, 208003, 303040, 305001, 305101, 305102, 305103, 305104,
    // The groups, their activities and the random chat rooms.
    103003, 103004, 103005, 103006, 103007, 103009, 103010, 103011, 103012, 103013, 103015, 103101, 103102, 103103,
    103104, 103110, 103111, 103112, 103120, 103121, 106001, 106101, 106102, 106103};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    static const bool registered = (ZQCStartup::registerAreas(), true);
    if (!registered || size == 0)
        return 0;
    const int32_t cmd = kCommands[data[0] % std::size(kCommands)];
    // Some of these commands read replies before their request message exists.
    auto transform = ZQCIDLTransformFactory::createReplyTransformWith(cmd);
    if (!transform)
        std::abort(); // the program holds each one's reply and item class
    auto result = transform->getMessageWithData(std::span(data + 1, size - 1));
    if (!result)
        return 0;
    if (!result->lookup("error").objectAs<ZQCIMErrorItem>())
        std::abort();
    auto item = result->lookup("data").object();
    if (!transform->row().itemClass) {
        if (item)
            std::abort();
        return 0;
    }
    if (!item || &item->classInfo() != transform->row().itemClass)
        std::abort();
    auto archived = base::Archive::encode(base::Value(item));
    if (!archived) {
        if (archived.error().code() == base::Error::kUnsupported)
            std::abort();
        return 0;
    }
    const auto restored = MXPStorage::parseCodingObject(archived.value());
    if (!restored.object() || &restored.object()->classInfo() != transform->row().itemClass)
        std::abort();
    return 0;
}
