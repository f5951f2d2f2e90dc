#pragma once
// Each period's means to a public radiation map. Periods are counted in the monitor's slots,
// so a period holds the same readings whatever an attempt costs: a period of `periodSeconds`
// is that many seconds of slots of `intervalSeconds`, rounded, and at least one.
#include "exporters/http_courier.h"
#include "exporters/maps/map_services.h"
#include "exporters/maps/upload_pacing.h"
#include "monitor/monitor_output.h"

namespace kestrion {

class MapUploadOutput final : public MonitorOutput {
public:
    MapUploadOutput(MapAccount account, int periodSeconds, int intervalSeconds, Tell tell);

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure& failure) override;
    void finish(const FinishBound& bound) override;

private:
    void slotDone();
    void periodEnded(const PeriodMeans& means);

    MapAccount account_;
    int periodSlots_;
    int slots_ = 0;
    PeriodMeans means_;
    UploadPacing pacing_;
    Tell tell_;
    Courier courier_;  // last: its thread ends before the rest goes
};

}  // namespace kestrion
