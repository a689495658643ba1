#include "app/imtransport/ZQCIPHelper.h"

#include "platform/base/UserDefaults.h"

void ZQCIPHelper::addCurrentIPRefCount() {
    auto& defaults = base::UserDefaults::standard();
    if (!defaults.string(kAvailableIPKey))
        return;
    const int64_t starts = defaults.integer(kAvailableIPRefKey);
    if (starts < kMaxStartsPerAddress) {
        (void)defaults.setObject(kAvailableIPRefKey, base::Value(starts + 1));
    } else {
        defaults.removeObject(kAvailableIPKey);
        defaults.removeObject(kAvailableIPRefKey);
    }
    defaults.synchronize();
}
