#include "app/uifoundation/ZQCGestureRecognizerMark.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/view/GestureRecognizer.h"

#include <map>
#include <memory>

namespace ZQCGestureRecognizerMark {

namespace {

// The marked recognisers, held weakly: an address whose recogniser is gone
// (and may be reused by a new one) no longer counts.
std::map<const ui::GestureRecognizer*, std::weak_ptr<const ui::GestureRecognizer>>& marks() {
    static std::map<const ui::GestureRecognizer*, std::weak_ptr<const ui::GestureRecognizer>> marked;
    return marked;
}

} // namespace

void identifyForGestureRecognizer(const ui::GestureRecognizer& recognizer) {
    std::erase_if(marks(), [](const auto& entry) { return entry.second.expired(); });
    marks()[&recognizer] = base::weakFrom(recognizer);
}

bool isIdentifiedGestureRecognizer(const ui::GestureRecognizer& recognizer) {
    auto found = marks().find(&recognizer);
    return found != marks().end() && found->second.lock().get() == &recognizer;
}

} // namespace ZQCGestureRecognizerMark
