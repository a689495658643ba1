#include "app/forumheader/ForumHeaderPeerFixture.h"

#include "app/forumheader/ZQCBarOrgManagerModel.h"
#include "app/forumheader/ZQCBarOrgManagerViewController.h"

#include "app/items/ZQCBarOrgManagerListItem.h"

#include <gtest/gtest.h>

namespace {

class ZQCBarOrgManagerModelTest : public zqtest::ForumHeaderPeerFixture {};

TEST_F(ZQCBarOrgManagerModelTest, TheTeamBecomesOneSectionPerRoleWithMembers) {
    int completions = 0;
    auto model = ZQCBarOrgManagerModel::create();
    model->setForumID("81570");
    model->setCompletionBlock([&] { ++completions; });
    model->getBarOrgManagerData();
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    ASSERT_TRUE(model->barOrgListData());
    auto sections = ZQCBarOrgManagerViewController::sectionsOf(*model->barOrgListData());
    ASSERT_FALSE(sections.empty());
    EXPECT_TRUE(sections[0]->headerTitle.has_value());
    EXPECT_GT(sections[0]->itemCount(), 0u);

    auto kept = model->barOrgListData();
    scriptReply("/c/f/forum/getBawuInfo", 301007, R"({"error": {"errorno": 0}, "data": {}})");
    model->getBarOrgManagerData();
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
    EXPECT_EQ(model->barOrgListData(), kept) << "an empty team is not taken";
    EXPECT_FALSE(model->isLoading());
}

} // namespace
