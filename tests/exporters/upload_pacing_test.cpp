/*
 * Feeds hand-made verdicts to an UploadPacing and checks what it says. periodEnded() tells whether
 * an upload is due, and record() takes its verdict and returns the line to tell, empty when
 * nothing is new. The same verdict gives different lines depending on those before it, so the
 * order of calls matters.
 */
#include "exporters/upload_pacing.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

const UploadVerdict kSent{UploadVerdict::Sent, {}};
const UploadVerdict kFailed{UploadVerdict::Failed, "HTTP status 500"};

TEST(UploadPacing, FailuresToldAndPausedAfterThreeInARow) {
    UploadPacing pacing("radmon.org");
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(pacing.record(kFailed), "upload to radmon.org failed: HTTP status 500; tried again at the next period");
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(pacing.record(kSent), "upload to radmon.org works again");
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(pacing.record(kSent), "");

    // The successes above ended the first row, so its failure no longer counts: these two and the
    // next make three.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pacing.periodEnded());
        pacing.record(kFailed);
    }
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(pacing.record(kFailed),
              "upload to radmon.org failed: HTTP status 500; 3 failures in a row, so radmon.org is paused for 20 periods");
    // Each call uses up one paused period, so the 21st is the first to allow an upload.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(pacing.periodEnded()) << i;
    EXPECT_TRUE(pacing.periodEnded());
    // The count starts afresh after a pause: one more failure is not a new pause.
    EXPECT_NE(pacing.record(kFailed).find("tried again"), std::string::npos);
}

TEST(UploadPacing, RefusalStopsTheService) {
    UploadPacing pacing("Safecast");
    ASSERT_TRUE(pacing.periodEnded());
    EXPECT_EQ(pacing.record({UploadVerdict::Refused, "the API key was refused (HTTP 401): check ..."}),
              "Safecast refused the upload: the API key was refused (HTTP 401): check ...; no more uploads to "
              "Safecast in this run, the monitor goes on");
    // Fifty periods outlast the 20 of a pause, so this stop does not run out like one.
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(pacing.periodEnded());
}

TEST(UploadPacing, OnlyTheFirstSuccessIsTold) {
    UploadPacing pacing("gmcmap.com");
    EXPECT_EQ(pacing.record(kSent), "uploads to gmcmap.com work: the first period was taken");
    EXPECT_EQ(pacing.record(kSent), "");
}

}  // namespace
}  // namespace kestrion
