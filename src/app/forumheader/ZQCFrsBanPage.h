#pragma once

#include <optional>
#include <string>

class ZQCBaseViewController;
class ZQCFrsDataItem;

// The ban page for a thread's author, as the forum pages' manager sheets open
// it: the author's shown name, the forum, the thread and its first post; a
// small manager gets the page's small-manager form.
namespace ZQCFrsBanPage {

void open(const ZQCBaseViewController& page, const ZQCFrsDataItem& thread, const std::optional<std::string>& forumName,
          const std::optional<std::string>& forumId, bool smallManager);

} // namespace ZQCFrsBanPage
