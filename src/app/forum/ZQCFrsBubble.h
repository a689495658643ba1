#pragma once

#include <cstdint>
#include <memory>
#include <string>

class MXPMessageListener;
class ZQCFrsDataListItem;
class ZQCFrsModel;

namespace base {
class Dictionary;
}

// The reply bubble of a forum page: the bubble picture the account's new
// threads carry, given by each forum answer and changed by the composer,
// which relays its choice on the message bus. Its end time is kept in the
// user defaults for the thread page. Main thread.
namespace ZQCFrsBubble {

inline constexpr int64_t kRelayCommand = 3001001;
inline constexpr const char* kExpireKey = "BubbleExpireDate";

// Keeps the answer's bubble end time, "0" when it has none; answers it.
std::string storeExpiry(const ZQCFrsDataListItem* answer);

// The composer's choice: the answer takes its address, format and end
// time, and the end time is kept.
void applyChoice(ZQCFrsDataListItem& answer, const std::shared_ptr<base::Dictionary>& dataInfo);

// Hears the composer's relay for the page tagged `pageTag` (its
// "fatherViewController"; the bus's dictionaries hold no screens, so the
// sender names the page by its message tag) and applies the choice to the
// model's answer. Choices for other pages are left alone.
std::shared_ptr<MXPMessageListener> listener(int64_t pageTag, std::weak_ptr<ZQCFrsModel> model);

} // namespace ZQCFrsBubble
