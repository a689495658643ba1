// The login record another application of the maker left in the shared
// keychain item: any bytes read as nothing or as a model of texts, never
// from more than the size bound, and complete only with every text there.
#include "ScratchHome.h"
#include "app/account/ZQCPassportLogin.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const auto model = ZQCPassportLogin::fromRecord(base::Data(data, data + size));
    if (!model)
        return 0;
    if (size > ZQCPassportLogin::kMaxRecordBytes)
        std::abort();
    const bool allThere = model->uid && !model->uid->empty() && model->uname && !model->uname->empty() &&
                          model->nxuss && !model->nxuss->empty() && model->ptoken && !model->ptoken->empty();
    if (ZQCPassportLogin::isComplete(*model) != allThere)
        std::abort();
    return 0;
}
