#include "exporters/metrics/metrics_server.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// A station that fails to open another output ends at once, before its listener has begun to
// listen: the end must not wait for a stop that came too early.
TEST(MetricsServerTest, EndsAtOnceAfterItsStart) {
    for (int i = 0; i < 50; ++i) {
        MetricsServer server("127.0.0.1", 0, [] {});
        ASSERT_TRUE(server.listening());
    }
}

}  // namespace
}  // namespace kestrion
