#pragma once

// The guide that hosts the interest step: told when the user leaves it.
class ZQCInterestSelectViewDelegate {
public:
    virtual ~ZQCInterestSelectViewDelegate() = default;
    virtual void disMissNewUserGuidView() = 0;
};
