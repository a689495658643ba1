#pragma once

#include <memory>
#include <string>

class ZQCRecommendItem;

// The owner of the recommended-forums block (the forum page): it dismisses
// the block, opens and follows the forums offered. Every operation has a
// do-nothing default. Held weakly.
class ZQCRecommendHeaderViewDelegate {
public:
    virtual ~ZQCRecommendHeaderViewDelegate() = default;

    // The title row was tapped.
    virtual void recommendHeaderViewHidden() {}
    // A forum row was tapped; rows log the tap only for an owner that opens
    // forums.
    virtual bool answersGotoFRS() const { return false; }
    virtual void gotoFRS(const std::string& /*forumName*/) {}
    // A row's follow button was tapped.
    virtual void attentionFRSWithItem(const std::shared_ptr<ZQCRecommendItem>& /*item*/) {}
};
