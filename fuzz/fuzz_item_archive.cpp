// Archived items, as the model caches read them back: bytes decode to
// objects of registered classes only (an unknown class name reads as
// nothing), and whatever decodes encodes again to bytes that decode to a
// value encoding to the same bytes.
#include "ScratchHome.h"
#include "app/shell/ZQCStartup.h"
#include "mxp/core/storage/MXPStorage.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Aborts unless every object in the tree is of the class registered under
// its name; objects are walked through every property of their class chain.
void expectRegisteredOnly(const base::Value& value, int depth) {
    if (depth > 2 * base::Archive::kMaxDepth)
        std::abort(); // a decoded tree is no deeper than the archive allows
    if (auto object = value.object()) {
        const base::ClassInfo& cls = object->classInfo();
        if (base::ClassRegistry::find(cls.name()) != &cls)
            std::abort();
        for (const base::ClassInfo* c = &cls; c; c = c->superclass())
            for (const base::PropertyInfo& property : c->ownProperties())
                expectRegisteredOnly(property.get(*object), depth + 1);
    } else if (auto array = value.array()) {
        for (size_t i = 0; i < array->count(); ++i)
            expectRegisteredOnly((*array)[i], depth + 1);
    } else if (auto dict = value.dictionary()) {
        for (const auto& key : dict->keys())
            expectRegisteredOnly(dict->get(key), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    // Registered at the first input rather than at static initialisation,
    // which may run before the registries' own statics exist.
    static const bool registered = (ZQCStartup::registerAreas(), true);
    if (!registered)
        return 0;
    const auto value = MXPStorage::parseCodingObject({data, size});
    if (value.isNothing())
        return 0;
    expectRegisteredOnly(value, 0);
    auto encoded = base::Archive::encode(value);
    if (!encoded)
        std::abort(); // decoded objects are of classes that support coding
    auto again = base::Archive::encode(MXPStorage::parseCodingObject(encoded.value()));
    if (!again || again.value() != encoded.value())
        std::abort();
    return 0;
}
