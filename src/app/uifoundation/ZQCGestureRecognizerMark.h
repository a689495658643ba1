#pragma once

namespace ui {
class GestureRecognizer;
}

// Recognisers whose target (a screen or a cell) may die before them are
// marked right after they are made, so that the owner's destruction can
// disable them. The rest of the gesture safety is the platform's own:
// recognisers hold their targets weakly, ignore a null target and do not
// begin once a target is gone.
namespace ZQCGestureRecognizerMark {

void identifyForGestureRecognizer(const ui::GestureRecognizer& recognizer);
bool isIdentifiedGestureRecognizer(const ui::GestureRecognizer& recognizer);

} // namespace ZQCGestureRecognizerMark
