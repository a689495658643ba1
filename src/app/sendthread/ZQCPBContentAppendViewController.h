#pragma once

#include "app/sendthread/ZQCSendThreadViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MXPMessageManager;
class ZQCPBAddPostItem;
class ZQCPBListItem;
class ZQCPbAppendContentMessageDataConfig;
class ZQCAntiStat;
class ZQCPbReplayModel;

// Appends content to one's own thread: the composer without title or draft,
// with the thread's append state above the text, sent as a reply with
// "is_addition" "1".
class ZQCPBContentAppendViewController : public ZQCSendThreadViewController {
public:
    static constexpr int64_t kOpenCommand = 3000037;
    static constexpr const char* kNothingToSendText = "请输入合法内容";
    static constexpr const char* kAppendLeftText = "追加成功，还可以追加%d次";
    static constexpr const char* kAppendLimitText = "每个贴子仅可追加10次";
    static constexpr const char* kFirstAppendText = "第一次追加，请输入内容";
    static constexpr const char* kNthAppendText = "第%@次追加，请输入内容";

    static std::shared_ptr<ZQCPBContentAppendViewController> create();
    static void registerTasks(MXPMessageManager& bus);

    void takeAppendParameters(const ZQCPbAppendContentMessageDataConfig& config);

    // "一" to "十" for 1 to 10; "零" for any other number.
    static std::string convertDigit2Hanzi(int64_t number);
    // The time line: the creation date, and the last append's when there is one.
    static std::string timeText(const ZQCPBAddPostItem& item);

    // The send button is enabled with text, a photo or a ready clip.
    void updateSendButtonStatus();

    const std::shared_ptr<ui::Label>& appendTimeLabel() const { return appendTimeLabel_; }
    const std::shared_ptr<ui::Label>& appendTitleLabel() const { return appendTitleLabel_; }
    const std::shared_ptr<ZQCPbReplayModel>& pbReplyModel() const { return pbReplyModel_; }

    // ui::TextViewDelegate
    void didChange(ui::TextView& view) override;
    // The restriction alerts: "申请一键恢复" opens the account page, "不再提醒"
    // keeps the user from the verification-code alerts.
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;
    ZQCAntiStat& antiStat();

protected:
    ZQCPBContentAppendViewController();

    void viewDidLoad() override;
    void doSendThread() override;
    bool checkBeforeSending() override;

private:
    void layoutUI();
    void layoutData();
    void handleModel();
    void showRestrictionAlerts(bool succeeded);

    std::shared_ptr<ZQCPBListItem> pbListItem_;
    std::shared_ptr<ZQCPBAddPostItem> addPostItem_;
    std::function<void(const base::Value&)> onSendThreadSuccess_;
    std::shared_ptr<ZQCPbReplayModel> pbReplyModel_;
    std::shared_ptr<ZQCAntiStat> antiStat_;
    std::shared_ptr<ui::Label> appendTimeLabel_;
    std::shared_ptr<ui::Label> appendTitleLabel_;
};
