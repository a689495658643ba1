/*
 * Keeps a bounded list of strings and rebuilds the crash reporter's text after each append.
 * Screens and requests share one way in, so the limit and the refresh apply to both.
 */
#include "app/services/ZQCUILog.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/request/ZQCRequestTrail.h"
#include "app/services/ZQCClassName.h"

#include "mxp/core/MXPExtensionCollections.h"

#include "platform/services/CrashReporter.h"
#include "platform/ui/application/ViewController.h"

ZQCUILog& ZQCUILog::sharedInstance() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static auto* instance = new ZQCUILog();
    return *instance;
}

void ZQCUILog::installAsRequestTrail() {
    ZQCRequestTrail::install([](const std::string& entry) { sharedInstance().appendOtherInfo(entry); });
}

void ZQCUILog::viewDidAppear(const ui::ViewController& screen) {
    appendOtherInfo(ZQCClassName(screen));
}

void ZQCUILog::appendOtherInfo(const std::string& info) {
    // Room is made first: of 21 entries the oldest goes, and the new one makes 21 again.
    if (uiNameArray_->count() >= kMaxEntries)
        MXPExtension::popHead(uiNameArray_);
    MXPExtension::pushTail(uiNameArray_, info);
    updateLog();
}

void ZQCUILog::updateLog() {
    services::CrashReporter::setCustomApplicationText(logText());
}

std::string ZQCUILog::logText() const {
    std::string text;
    for (size_t i = 0; i < uiNameArray_->count(); ++i)
        text += std::string(i ? "->" : "") + (*uiNameArray_)[i].stringOr();
    // Read afresh for each text. Entries A and B with user 7 give "A->B=>7".
    auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    return text + "=>" + (uid && !uid->empty() ? *uid : kUnknownUser);
}

void ZQCUILog::resetForTesting() {
    uiNameArray_ = base::Array::create();
}
