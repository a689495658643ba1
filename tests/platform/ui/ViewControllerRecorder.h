#pragma once

#include "support/UiTestFixture.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// What happened, in order, as short texts.
class Journal {
public:
    void add(std::string entry) { entries_.push_back(std::move(entry)); }
    // The entries so far; the journal starts again empty.
    std::vector<std::string> take() { return std::exchange(entries_, {}); }

private:
    std::vector<std::string> entries_;
};

// A screen that writes its life cycle into a journal as "<name>.<event>".
// Appearance entries say when the screen is arriving in or leaving its
// parent, or being presented or dismissed.
class RecordingController : public ui::ViewController {
public:
    static std::shared_ptr<RecordingController> create(std::string name, std::shared_ptr<Journal> journal) {
        auto controller = std::make_shared<RecordingController>();
        controller->name_ = std::move(name);
        controller->journal_ = std::move(journal);
        controller->setTitle(controller->name_);
        return controller;
    }

    void loadView() override {
        log("loadView");
        ViewController::loadView();
    }
    void viewDidLoad() override { log("viewDidLoad"); }
    void viewWillAppear(bool animated) override { log("willAppear", animated); }
    void viewDidAppear(bool animated) override { log("didAppear", animated); }
    void viewWillDisappear(bool animated) override { log("willDisappear", animated); }
    void viewDidDisappear(bool animated) override { log("didDisappear", animated); }
    void viewWillLayoutSubviews() override {
        if (recordsLayout)
            log("willLayout");
    }
    void viewDidLayoutSubviews() override {
        if (recordsLayout)
            log("didLayout");
    }
    void didReceiveMemoryWarning() override { log("memoryWarning"); }
    void willMoveToParentViewController(const std::shared_ptr<ui::ViewController>& parent) override {
        log(parent ? "willMoveTo(" + parent->title() + ")" : "willMoveTo(null)");
    }
    void didMoveToParentViewController(const std::shared_ptr<ui::ViewController>& parent) override {
        log(parent ? "didMoveTo(" + parent->title() + ")" : "didMoveTo(null)");
    }

    const std::string& name() const { return name_; }

    // Layout passes come on the run loop's turns; most tests leave them out.
    bool recordsLayout = false;

private:
    void log(const std::string& event) { journal_->add(name_ + "." + event); }
    void log(const std::string& event, bool animated) {
        std::string entry = name_ + "." + event;
        if (animated)
            entry += " animated";
        if (isMovingToParentViewController())
            entry += " arriving";
        if (isMovingFromParentViewController())
            entry += " leaving";
        if (isBeingPresented())
            entry += " presented";
        if (isBeingDismissed())
            entry += " dismissed";
        journal_->add(std::move(entry));
    }

    std::string name_;
    std::shared_ptr<Journal> journal_;
};

// The shown window of UiTest with a fresh application and a journal.
class ScreenTest : public UiTest {
protected:
    std::shared_ptr<RecordingController> screen(std::string name) {
        return RecordingController::create(std::move(name), journal_);
    }
    // Makes `root` the window's root screen; the journal starts empty
    // afterwards.
    void show(const std::shared_ptr<ui::ViewController>& root) {
        window_->setRootViewController(root);
        window_->layoutIfNeeded();
        journal_->take();
    }

    struct FreshApplication {
        FreshApplication() { ui::Application::shared().resetForTesting(); }
        ~FreshApplication() { ui::Application::shared().resetForTesting(); }
    };

    FreshApplication freshApplication_;
    std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
};

} // namespace zqtest
