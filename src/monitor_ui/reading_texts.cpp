#include "monitor_ui/reading_texts.h"

#include <chrono>
#include <cmath>

#include "monitor/number_format.h"
#include "widgets/ui_language.h"

namespace kestrion {

QString number(std::optional<double> v, int decimals) {
    return v ? QString::fromStdString(formatNumber(*v, decimals)) : QStringLiteral("—");
}

QDateTime localTime(const Reading& r) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(r.time.time_since_epoch()).count());
}

QString shownTime(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString windowName(std::int64_t seconds) {
    return seconds < 3600 ? Texts::tr("%1 мин").arg(seconds / 60) : Texts::tr("%1 ч").arg(seconds / 3600);
}

QString doseText(const DoseStatistics& s) {
    return Texts::tr("%1 мкЗв (%2 мкР)").arg(number(s.dose_uR / 100, 4), number(s.dose_uR, 2));
}

QString uncoveredText(const DoseStatistics& s) {
    return s.uncoveredSeconds > 0 ? Texts::tr(", без показаний %1 с").arg(s.uncoveredSeconds, 0, 'f', 0) : QString();
}

QString climateText(const RiseClimate& c) {
    QStringList parts;
    const auto signedNumber = [](double v) {
        const QString text = number(v);
        return text.startsWith(QLatin1Char('-')) ? text : QStringLiteral("+") + text;
    };
    const auto part = [&](const QString& name, const std::optional<double>& before, const std::optional<double>& during,
                          const QString& unit) {
        QStringList changes;
        if (before) changes << Texts::tr("%1 %2 за 3 ч до роста").arg(signedNumber(*before), unit);
        if (during) changes << Texts::tr("%1 %2 за время роста").arg(signedNumber(*during), unit);
        if (!changes.isEmpty()) parts << name + QStringLiteral(" ") + changes.join(QStringLiteral(", "));
    };
    part(Texts::tr("давление"), c.pressureBefore, c.pressureDuring, Texts::tr("мм рт. ст."));
    part(Texts::tr("температура"), c.temperatureBefore, c.temperatureDuring, QStringLiteral("°C"));
    return parts.join(QStringLiteral("; "));
}

QString riseText(const RiseState& state) {
    const Rise& r = *state.rise;
    if (state.rising) {
        const QString climate = climateText(r.climate);
        return Texts::tr("Скорость счёта выросла: %1 имп/мин при обычных %2 (+%3 %), примерно с %4")
                   .arg(number(r.levelPerMinute), number(r.baselinePerMinute), QString::number(r.percentAbove(), 'f', 0),
                        shownTime(r.began)) +
               (climate.isEmpty() ? QString() : QStringLiteral("; ") + climate);
    }
    if (r.moved) {
        return Texts::tr("Фон сменился: %1 имп/мин вместо %2 примерно с %3; это теперь его обычный уровень")
            .arg(number(r.levelPerMinute), number(r.baselinePerMinute), shownTime(r.began));
    }
    if (r.away) {
        return Texts::tr("Прибор пропал во время роста скорости счёта (с %1 до %2 имп/мин), примерно в %3: чем кончился рост, неизвестно")
            .arg(number(r.baselinePerMinute), number(r.levelPerMinute), shownTime(r.ended.value_or(r.told)));
    }
    return Texts::tr("Скорость счёта вернулась к обычной (%1 имп/мин) примерно в %2")
        .arg(number(r.baselinePerMinute), shownTime(r.ended.value_or(r.told)));
}

QString healthText(const HealthState& state) {
    using News = HealthState::News;
    const double offset = state.clockOffsetSeconds.value_or(0);
    const QString clock = (offset < 0 ? Texts::tr("отстают на %1 с от часов компьютера")
                                      : Texts::tr("спешат на %1 с относительно часов компьютера"))
                              .arg(QString::number(std::abs(offset), 'f', 0));
    switch (state.news) {
    case News::None:
        return {};
    case News::ProblemBegan:
        if (state.problem == MeterProblem::CounterWentBack) {
            return Texts::tr("Счётчик импульсов прибора пошёл назад в %1: прибор сбросили?").arg(shownTime(state.problemSince));
        }
        return Texts::tr("Прибор отвечает, но не насчитал ни одного импульса с %1: исправен ли счётчик?")
            .arg(shownTime(state.problemSince));
    case News::ProblemEnded:
        return Texts::tr("Прибор снова считает импульсы");
    case News::ClockOff:
        return Texts::tr("Часы прибора %1").arg(clock);
    case News::ClockBack:
        return Texts::tr("Часы прибора снова идут верно");
    case News::ClockSet:
        return Texts::tr("Часы прибора %1, поставлены по компьютеру").arg(clock);
    }
    return {};
}

}  // namespace kestrion
