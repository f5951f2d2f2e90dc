#include "exporters/maps/upload_pacing.h"
#include "exporters/maps/map_words.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

const UploadVerdict kSent{UploadVerdict::Sent, {}};
const UploadVerdict kFailed{UploadVerdict::Failed, {.kind = UploadProblem::Kind::Status, .status = 500}};

TEST(UploadPacing, FailuresToldAndPausedAfterThreeInARow) {
    UploadPacing pacing("radmon.org");
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(describeNews(pacing.record(kFailed)), "upload to radmon.org failed: HTTP status 500; tried again at the next period");
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(describeNews(pacing.record(kSent)), "upload to radmon.org works again");
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(describeNews(pacing.record(kSent)), "");

    ASSERT_TRUE(pacing.periodEnded());
    pacing.record(kFailed);
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(pacing.record(kFailed).state, OutputNews::State::Failing);
    ASSERT_TRUE(pacing.periodEnded());
    const OutputNews paused = pacing.record(kFailed);
    EXPECT_EQ(paused.state, OutputNews::State::Paused);
    EXPECT_EQ(describeNews(paused),
              "upload to radmon.org failed: HTTP status 500; 3 failures in a row, so radmon.org is paused for 20 periods");
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(pacing.periodEnded()) << i;
    EXPECT_TRUE(pacing.periodEnded());
    // The count starts afresh after a pause: one more failure is not a new pause.
    EXPECT_NE(describeNews(pacing.record(kFailed)).find("tried again"), std::string::npos);
}

TEST(UploadPacing, RefusalStopsTheService) {
    UploadPacing pacing("Safecast");
    ASSERT_TRUE(pacing.periodEnded());
    const OutputNews refused = pacing.record({UploadVerdict::Refused, {.kind = UploadProblem::Kind::Own, .status = 401, .words = &kKeyRefused}});
    EXPECT_EQ(refused.state, OutputNews::State::Refused);
    EXPECT_EQ(describeNews(refused),
              "Safecast refused the upload: the API key was refused (HTTP 401): check --safecast-key-file or "
              "KESTRION_SAFECAST_KEY; the key comes with an account at api.safecast.org; no more uploads to "
              "Safecast in this run, the monitor goes on");
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(pacing.periodEnded());
}

TEST(UploadPacing, OnlyTheFirstSuccessIsTold) {
    UploadPacing pacing("gmcmap.com");
    EXPECT_EQ(describeNews(pacing.record(kSent)), "uploads to gmcmap.com work: the first period was taken");
    const OutputNews again = pacing.record(kSent);
    EXPECT_EQ(describeNews(again), "");  // but still a success, for the time of the last one
    EXPECT_EQ(again.state, OutputNews::State::Working);
}

}  // namespace
}  // namespace kestrion
