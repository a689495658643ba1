#pragma once

#include <memory>

class ZQCAntiStat;
class ZQCFrsCommitModule;

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// What the forum header and its rows ask of the forum page that owns them.
// The forum page lives above this area and implements it; every operation
// has a do-nothing default. Held weakly.
class ZQCFrsHeaderController {
public:
    virtual ~ZQCFrsHeaderController() = default;

    // The page's screen: pages are pushed onto its navigation controller and
    // in-application links open from it.
    virtual std::shared_ptr<ui::ViewController> headerViewController() const { return nullptr; }
    std::shared_ptr<ui::NavigationController> headerNavigationController() const;
    // The page's posting-restriction state, for the sign-in alert.
    virtual std::shared_ptr<ZQCAntiStat> antiStat() const { return nullptr; }
    // The screen below the forum page is the forum square.
    virtual bool isAboveForumSquare() const { return false; }

    // The header's arrow entry: the page opens the forum detail when it
    // answers intoBarDetail.
    virtual bool answersIntoBarDetail() const { return false; }
    virtual void intoBarDetail() {}
    // A sign-in succeeded: the page keeps the continuous and missed counts
    // and the signed flag of the answer in its reply model.
    virtual void signSuccessUpDateFrsModelWith(const ZQCFrsCommitModule&) {}
    // Taps on the extension rows' groups and ticket entries.
    virtual bool answersGroupCellClick() const { return false; }
    virtual void groupCellClick() {}
    virtual bool answersTicketViewClick() const { return false; }
    virtual void ticketViewClick() {}
    // Star activities of the extension rows open their links only from a
    // page that answers this.
    virtual bool answersStarActivityLinks() const { return false; }
    // The in-forum search page lies over the page: while it does, the page
    // neither slides back nor scrolls to the top on a status-bar tap.
    virtual void searchPageCovers(bool /*covers*/) {}
};
