#pragma once
// How the monitor window words its figures: numbers, times, doses and averages.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "monitor/analysis/dose_statistics.h"
#include "monitor/analysis/meter_health.h"
#include "monitor/analysis/rise_detector.h"
#include "monitor/reading.h"

namespace kestrion {

QString number(std::optional<double> v, int decimals = 1);  // "—" for no value
QDateTime localTime(const Reading& r);
QString shownTime(std::int64_t seconds);  // "dd.MM.yyyy HH:mm:ss"
QString windowName(std::int64_t seconds);  // "1 мин", "10 мин", "1 ч"
QString doseText(const DoseStatistics& s);  // "0.0123 мкЗв (1.23 мкР)"
// ", без показаний 7210 с", or nothing when the readings cover the span.
QString uncoveredText(const DoseStatistics& s);
// What a rise of the count rate that began or ended says: its level against the baseline,
// and what the pressure and temperature did before and during it.
QString riseText(const RiseState& state);
QString climateText(const RiseClimate& climate);  // empty where the sensors were not read
// What news of the meter's health says: a tube that counts no more, a counter gone back, a
// clock off.
QString healthText(const HealthState& state);

}  // namespace kestrion
