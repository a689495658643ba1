#pragma once

class ZQCFloorContentView;

// What a floor reply view tells its owner besides its blocks. Held weakly.
class MZQCFloorContentViewDelegate {
public:
    virtual ~MZQCFloorContentViewDelegate() = default;

    // Whether clickFloorContentView() is answered; the view sends it only then.
    virtual bool answersClickFloorContentView() const { return false; }
    // A tap on the reply that no link or mention took.
    virtual void clickFloorContentView(ZQCFloorContentView& /*view*/) {}
};
