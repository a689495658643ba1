#pragma once

namespace ui {

class GestureRecognizer;
class Touch;

// Answers a recogniser's questions; every default is the platform's answer
// for a delegate that does not implement the operation.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;

    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& /*recognizer*/) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& /*recognizer*/, const Touch& /*touch*/) {
        return true;
    }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& /*recognizer*/,
                                                                GestureRecognizer& /*other*/) {
        return false;
    }
    // `recognizer` waits for `other` to fail before it begins.
    virtual bool gestureRecognizerShouldRequireFailureOf(GestureRecognizer& /*recognizer*/,
                                                         GestureRecognizer& /*other*/) {
        return false;
    }
    // `other` waits for `recognizer` to fail before it begins.
    virtual bool gestureRecognizerShouldBeRequiredToFailBy(GestureRecognizer& /*recognizer*/,
                                                           GestureRecognizer& /*other*/) {
        return false;
    }
};

} // namespace ui
