#include "monitor_ui/time_series_chart.h"

#include <QLegendMarker>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>
#include <algorithm>

namespace kestrion {
namespace {

// Above this many points a line's older half is thinned to every second point.
constexpr qsizetype kMaxPointsPerLine = 4000;
constexpr double kZoomStep = 1.25;

const QColor kColors[] = {QColor(0, 90, 200), QColor(200, 80, 0), QColor(0, 140, 60), QColor(140, 0, 140)};

}  // namespace

TimeSeriesChart::TimeSeriesChart(const QString& title, const QStringList& lineNames, QWidget* parent)
    : QChartView(new QChart, parent), timeAxis_(new QDateTimeAxis), valueAxis_(new QValueAxis) {
    chart()->setTitle(title);
    chart()->legend()->setVisible(lineNames.size() > 1);
    timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
    timeAxis_->setTickCount(6);
    chart()->addAxis(timeAxis_, Qt::AlignBottom);
    chart()->addAxis(valueAxis_, Qt::AlignLeft);
    for (int i = 0; i < lineNames.size(); ++i) lines_.push_back({lineNames[i], kColors[i % 4], {}, true, 0});
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    setMinimumHeight(160);
    showAxes(false);
}

QString TimeSeriesChart::hint() const {
    return empty_ ? QStringLiteral("Выберите порт и нажмите «Старт» или откройте запись") : QString();
}

// An empty chart says what to do instead of showing axes with nothing on them.
void TimeSeriesChart::showAxes(bool shown) {
    timeAxis_->setVisible(shown);
    valueAxis_->setVisible(shown);
    viewport()->update();
}

void TimeSeriesChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    if (!empty_) return;
    painter->save();
    painter->setPen(palette().color(QPalette::PlaceholderText));
    painter->drawText(chart()->plotArea(), Qt::AlignCenter | Qt::TextWordWrap, hint());
    painter->restore();
}

void TimeSeriesChart::append(const QDateTime& time, const std::vector<std::optional<double>>& values) {
    const double x = static_cast<double>(time.toMSecsSinceEpoch());
    for (std::size_t i = 0; i < lines_.size() && i < values.size(); ++i) {
        if (!values[i]) {
            lines_[i].broken = true;
            continue;
        }
        addPoint(lines_[i], {x, *values[i]});
        low_ = empty_ ? *values[i] : std::min(low_, *values[i]);
        high_ = empty_ ? *values[i] : std::max(high_, *values[i]);
        if (empty_) {
            first_ = x;
            showAxes(true);
        }
        empty_ = false;
    }
    last_ = std::max(last_, x);
    if (following_) fit();
}

void TimeSeriesChart::addPoint(Line& line, const QPointF& point) {
    if (line.broken) {
        auto* series = new QLineSeries;
        series->setName(line.name);
        series->setPen(QPen(line.color, 2));
        chart()->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(valueAxis_);
        // One legend entry per line, however many stretches it has.
        if (!line.stretches.empty()) {
            const auto markers = chart()->legend()->markers(series);
            for (auto* marker : markers) marker->setVisible(false);
        }
        line.stretches.push_back(series);
        line.broken = false;
    }
    line.stretches.back()->append(point);
    if (++line.points > kMaxPointsPerLine) thin(line);
}

// Every second point of the older half goes: old data keeps its shape at lower detail.
void TimeSeriesChart::thin(Line& line) {
    qsizetype budget = line.points / 2;
    line.points = 0;
    for (auto* series : line.stretches) {
        QList<QPointF> points = series->points();
        if (budget > 0) {
            const qsizetype older = std::min(budget, points.size());
            QList<QPointF> kept;
            kept.reserve(points.size());
            for (qsizetype k = 0; k < older; k += 2) kept.append(points[k]);
            kept.append(points.mid(older));
            budget -= older;
            points = kept;
            series->replace(points);
        }
        line.points += points.size();
    }
}

void TimeSeriesChart::clear() {
    for (auto& line : lines_) {
        for (auto* series : line.stretches) {
            chart()->removeSeries(series);
            delete series;
        }
        line.stretches.clear();
        line.broken = true;
        line.points = 0;
    }
    empty_ = true;
    last_ = 0;
    following_ = true;
    showAxes(false);
}

void TimeSeriesChart::setThreshold(std::optional<double> value) {
    thresholdValue_ = value;
    if (!threshold_) {
        threshold_ = new QLineSeries;
        threshold_->setName(tr("порог"));
        threshold_->setPen(QPen(Qt::red, 1, Qt::DashLine));
        chart()->addSeries(threshold_);
        threshold_->attachAxis(timeAxis_);
        threshold_->attachAxis(valueAxis_);
    }
    threshold_->setVisible(value.has_value());
    fit();
}

void TimeSeriesChart::showAll() {
    following_ = true;
    fit();
}

void TimeSeriesChart::fit() {
    if (empty_) return;
    const double pad = std::max(1.0, (high_ - low_) * 0.1);
    double high = high_ + pad, low = low_ - pad;
    if (thresholdValue_) high = std::max(high, *thresholdValue_ + pad);
    valueAxis_->setRange(low, high);
    valueAxis_->applyNiceNumbers();
    const double right = std::max(last_, first_ + 1000);
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first_)),
                        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(right)));
    if (threshold_ && thresholdValue_) threshold_->replace({{first_, *thresholdValue_}, {right, *thresholdValue_}});
}

// As many time ticks as have room for their labels, so a narrow chart shows whole times.
void TimeSeriesChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    const int label = fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) * 2;
    timeAxis_->setTickCount(std::clamp(width() / std::max(label, 1), 2, 6));
}

void TimeSeriesChart::wheelEvent(QWheelEvent* event) {
    following_ = false;
    chart()->zoom(event->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep);
    event->accept();
}

void TimeSeriesChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) following_ = false;  // a dragged box zooms
    QChartView::mouseReleaseEvent(event);
}

std::vector<QList<QPointF>> TimeSeriesChart::stretches(int line) const {
    std::vector<QList<QPointF>> out;
    for (const auto* series : lines_[static_cast<std::size_t>(line)].stretches) out.push_back(series->points());
    return out;
}

}  // namespace kestrion
