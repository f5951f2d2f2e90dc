#include "monitor_ui/time_series_chart.h"

#include <QFontMetrics>
#include <QLegendMarker>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QPen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "monitor/analysis/min_max_reduction.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

constexpr double kZoomStep = 1.25;

const QColor kColors[] = {QColor(0, 90, 200), QColor(200, 80, 0), QColor(0, 140, 60), QColor(140, 0, 140)};

QDateTime at(std::int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

// Ends on round numbers and a step of 1, 2 or 5 times a power of ten, with no more than
// `most` ticks (Qt's own rounding may add one, for which there may be no room). Three ticks
// are always found: a step as wide as the range crosses at most two round numbers.
struct NiceAxis {
    double min, max;
    int ticks;
};
NiceAxis niceAxis(double low, double high, int most) {
    most = std::max(most, 3);
    const double rough = std::max(high - low, 1e-9) / std::max(1, most - 1);
    for (double power = std::pow(10.0, std::floor(std::log10(rough))); std::isfinite(power); power *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double step = m * power;
            const double min = std::floor(low / step) * step;
            const double max = std::max(std::ceil(high / step) * step, min + step);
            const int ticks = static_cast<int>(std::lround((max - min) / step)) + 1;
            if (ticks <= most) return {min, max, ticks};
        }
    }
    return {low, high, 3};  // values beyond any round number (none that a meter gives)
}

}  // namespace

TimeSeriesChart::TimeSeriesChart(const QString& title, std::vector<ChartLine> lines, QWidget* parent)
    : QChartView(new QChart, parent), timeAxis_(new QDateTimeAxis), valueAxis_(new QValueAxis) {
    chart()->setTitle(title);
    timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
    timeAxis_->setTickCount(6);
    chart()->addAxis(timeAxis_, Qt::AlignBottom);
    chart()->addAxis(valueAxis_, Qt::AlignLeft);
    for (std::size_t i = 0; i < lines.size(); ++i) lines_.push_back({lines[i], kColors[i % 4], {}, 0});
    showLegend();
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    setMinimumHeight(160);
    showAxes(false);
    // A chart made smaller or larger gets fewer or more value ticks, once its plot is laid out.
    // A range the user zoomed to stays as it is.
    connect(chart(), &QChart::plotAreaChanged, this, [this] {
        const int ticks = valueTicksWithRoom();
        if (ticks == valueTicks_) return;
        if (following_) {
            fitValueAxis(ticks);
        } else {
            valueTicks_ = ticks;
            valueAxis_->setTickCount(ticks);
        }
    });
    // Zoomed or panned by the user: drawn again at the detail of the new view, once per turn.
    connect(timeAxis_, &QDateTimeAxis::rangeChanged, this, [this] {
        if (settingRange_ || redrawPending_) return;
        redrawPending_ = true;
        QTimer::singleShot(0, this, [this] {
            redrawPending_ = false;
            const auto [from, to] = visibleSeconds();
            draw(from, to, false);
            emit viewChanged();
        });
    });
}

QString TimeSeriesChart::hint() const {
    if (!empty_) return {};
    // Readings there are, but none with this chart's values (a recording without its columns).
    if (source_ && !source_->empty()) return Texts::tr("нет данных в записи");
    return Texts::tr("Выберите порт и нажмите «Старт» или откройте запись");
}

// An empty chart says what to do instead of showing axes with nothing on them.
void TimeSeriesChart::showAxes(bool shown) {
    timeAxis_->setVisible(shown);
    valueAxis_->setVisible(shown);
    viewport()->update();
}

void TimeSeriesChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    if (!empty_) {
        const QRectF plot = chart()->plotArea();
        const auto x = [this](std::int64_t seconds) {
            return chart()->mapToPosition(QPointF(static_cast<double>(seconds) * 1000, 0)).x();
        };
        for (const auto& [from, to] : shaded_) {
            const QRectF span = QRectF(QPointF(x(from), plot.top()), QPointF(x(to), plot.bottom())).intersected(plot);
            if (span.width() > 0) painter->fillRect(span, QColor(0xf0, 0xb0, 0x00, 60));
        }
        return;
    }
    painter->save();
    painter->setPen(palette().color(QPalette::PlaceholderText));
    painter->drawText(chart()->plotArea(), Qt::AlignCenter | Qt::TextWordWrap, hint());
    painter->restore();
}

void TimeSeriesChart::setSource(const RecordedColumns* readings) {
    source_ = readings;
    following_ = true;
    refresh();
}

void TimeSeriesChart::refresh() {
    if (following_) {
        fit();
        return;
    }
    const auto [from, to] = visibleSeconds();
    draw(from, to, false);
}

std::pair<std::int64_t, std::int64_t> TimeSeriesChart::visibleSeconds() const {
    return {timeAxis_->min().toSecsSinceEpoch(), timeAxis_->max().toSecsSinceEpoch()};
}

QLineSeries* TimeSeriesChart::seriesFor(Line& line, std::size_t stretch) {
    if (stretch < line.series.size()) return line.series[stretch];
    auto* series = new QLineSeries;
    series->setName(line.what.name);
    series->setPen(QPen(line.color, 2));
    chart()->addSeries(series);
    series->attachAxis(timeAxis_);
    series->attachAxis(valueAxis_);
    // One legend entry per line, however many stretches it has.
    if (stretch > 0) {
        for (auto* marker : chart()->legend()->markers(series)) marker->setVisible(false);
    }
    line.series.push_back(series);
    return series;
}

// The readings timed in [from, to], reduced to the plot's width; with `fitValues` the value
// axis is fitted to them.
void TimeSeriesChart::draw(std::int64_t from, std::int64_t to, bool fitValues) {
    const int slices = std::max(100, static_cast<int>(chart()->plotArea().width()));
    std::optional<double> low, high;
    bool any = false;
    for (auto& line : lines_) {
        std::vector<std::vector<PlotPoint>> stretches;
        if (source_ && line.what.shown) {
            stretches = line.what.derived ? minMaxReduction(*source_, *line.what.derived, from, to, slices)
                                          : minMaxReduction(*source_, line.what.quantity, from, to, slices);
        }
        for (std::size_t s = 0; s < stretches.size(); ++s) {
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(stretches[s].size()));
            for (const auto& p : stretches[s]) {
                points.append({static_cast<double>(p.seconds) * 1000, p.value});
                low = std::min(low.value_or(p.value), p.value);
                high = std::max(high.value_or(p.value), p.value);
            }
            QLineSeries* series = seriesFor(line, s);
            series->setPointsVisible(points.size() == 1);  // a line of one reading would draw nothing
            series->replace(points);
        }
        for (std::size_t s = stretches.size(); s < static_cast<std::size_t>(line.drawn); ++s) line.series[s]->clear();
        line.drawn = static_cast<qsizetype>(stretches.size());
        any = any || !stretches.empty();
    }
    if (fitValues) {
        empty_ = !any;
        showAxes(any);
    }
    if (!fitValues || !low) return;
    for (const auto& level : levels_) {  // a level in view with the lines
        if (!level.value) continue;
        low = std::min(*low, *level.value);
        high = std::max(*high, *level.value);
    }
    // Room around the lines; a flat series (a battery at 4100 mV) gets whole units around it.
    const double pad = std::max({2.0, (*high - *low) * 0.1, std::abs(*high) * 0.005});
    const double top = *high + pad;
    // Readings that are never negative (a dose rate, a voltage) get no negative axis.
    const double bottom = *low >= 0 ? std::max(0.0, *low - pad) : *low - pad;
    valueRange_ = {bottom, top};
    fitValueAxis(valueTicksWithRoom());
}

// As many value ticks as have room for a line of text each: where they have less, Qt cuts
// the labels to "…".
int TimeSeriesChart::valueTicksWithRoom() const {
    const double line = QFontMetrics(valueAxis_->labelsFont()).height() * 1.5;
    return std::clamp(static_cast<int>(chart()->plotArea().height() / line) + 1, 3, 5);
}

// The value axis over the lines' range on round numbers, with as many decimals as the step
// between ticks needs, so that the labels are short enough to fit.
void TimeSeriesChart::fitValueAxis(int ticks) {
    if (!valueRange_) return;
    valueTicks_ = ticks;
    const NiceAxis nice = niceAxis(valueRange_->first, valueRange_->second, ticks);
    valueAxis_->setRange(nice.min, nice.max);
    valueAxis_->setTickCount(nice.ticks);
    const double step = (nice.max - nice.min) / (nice.ticks - 1);
    const int decimals = step >= 1 ? 0 : std::min(3, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    valueAxis_->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

void TimeSeriesChart::setTimeRange(std::int64_t from, std::int64_t to) {
    settingRange_ = true;
    timeAxis_->setFormat(to - from > 86400 ? QStringLiteral("dd.MM HH:mm") : QStringLiteral("HH:mm:ss"));
    // No more ticks than seconds in the span, whose labels would repeat one time.
    timeAxis_->setTickCount(static_cast<int>(std::clamp<std::int64_t>(std::min<std::int64_t>(timeTicks_, to - from + 1), 2, 6)));
    timeAxis_->setRange(at(from), at(std::max(to, from + 1)));
    settingRange_ = false;
    for (const auto& level : levels_) {
        if (!level.value) continue;
        level.series->replace({{static_cast<double>(from) * 1000, *level.value},
                               {static_cast<double>(std::max(to, from + 1)) * 1000, *level.value}});
    }
}

void TimeSeriesChart::fit() {
    const bool none = !source_ || source_->empty();
    const std::int64_t from = none ? 0 : source_->seconds(0);
    const std::int64_t to = none ? 0 : std::max(from, source_->seconds(source_->size() - 1));
    setTimeRange(from, to);
    draw(from, to, true);
    emit viewChanged();
}

void TimeSeriesChart::setLevel(Level which, std::optional<double> value) {
    LevelLine& level = levels_[static_cast<std::size_t>(which)];
    if (level.value == value) return;
    level.value = value;
    if (!level.series) {
        level.series = new QLineSeries;
        const bool threshold = which == Level::Threshold;
        level.series->setName(threshold ? Texts::tr("порог") : Texts::tr("обычный фон"));
        level.series->setPen(QPen(threshold ? QColor(Qt::red) : QColor(0x20, 0x80, 0x20), 1, Qt::DashLine));
        chart()->addSeries(level.series);
        level.series->attachAxis(timeAxis_);
        level.series->attachAxis(valueAxis_);
    }
    level.series->setVisible(value.has_value());
    if (following_) fit();
}

void TimeSeriesChart::setShaded(std::vector<std::pair<std::int64_t, std::int64_t>> spans, QStringList tips) {
    shaded_ = std::move(spans);
    shadedTips_ = std::move(tips);
    viewport()->update();
}

QString TimeSeriesChart::shadedTip(std::int64_t seconds) const {
    for (std::size_t i = 0; i < shaded_.size() && i < static_cast<std::size_t>(shadedTips_.size()); ++i) {
        if (shaded_[i].first <= seconds && seconds <= shaded_[i].second) return shadedTips_[static_cast<qsizetype>(i)];
    }
    return {};
}

bool TimeSeriesChart::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip || empty_) return QChartView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPointF at = chart()->mapToValue(help->pos());
    const QString tip = chart()->plotArea().contains(help->pos()) ? shadedTip(static_cast<std::int64_t>(at.x() / 1000)) : QString();
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void TimeSeriesChart::setLineShown(std::size_t line, bool shown) {
    lines_[line].what.shown = shown;
    showLegend();
    refresh();
}

// A legend once there is more than one line to tell apart.
void TimeSeriesChart::showLegend() {
    const auto shown = std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.what.shown; });
    chart()->legend()->setVisible(shown > 1);
    for (const auto& line : lines_) {
        if (line.series.empty()) continue;
        for (auto* marker : chart()->legend()->markers(line.series.front())) marker->setVisible(line.what.shown);
    }
}

void TimeSeriesChart::showAll() {
    following_ = true;
    fit();
}

// As many time ticks as have room for their labels, so a narrow chart shows whole times.
void TimeSeriesChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    const int label = fontMetrics().horizontalAdvance(QStringLiteral("00.00 00:00")) * 2;
    timeTicks_ = std::clamp(width() / std::max(label, 1), 2, 6);
    timeAxis_->setTickCount(timeTicks_);
    refresh();  // as many slices as the new width has pixels
}

// The wheel zooms time around the pointer; the values are fitted to what is then in view.
void TimeSeriesChart::wheelEvent(QWheelEvent* event) {
    following_ = false;
    event->accept();
    if (empty_) return;
    const auto [from, to] = visibleSeconds();
    const double factor = event->angleDelta().y() > 0 ? 1 / kZoomStep : kZoomStep;
    const double pointer = std::clamp(chart()->mapToValue(event->position()).x() / 1000, static_cast<double>(from),
                                      static_cast<double>(to));
    const auto newFrom = static_cast<std::int64_t>(pointer - (pointer - static_cast<double>(from)) * factor);
    const auto newTo = std::max(newFrom + 1, static_cast<std::int64_t>(pointer + (static_cast<double>(to) - pointer) * factor));
    setTimeRange(newFrom, newTo);
    draw(newFrom, newTo, true);
    emit viewChanged();
}

void TimeSeriesChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) following_ = false;  // a dragged box zooms
    QChartView::mouseReleaseEvent(event);
}

std::vector<QList<QPointF>> TimeSeriesChart::stretches(int line) const {
    std::vector<QList<QPointF>> out;
    const auto& l = lines_[static_cast<std::size_t>(line)];
    for (qsizetype s = 0; s < l.drawn; ++s) out.push_back(l.series[static_cast<std::size_t>(s)]->points());
    return out;
}

}  // namespace kestrion
