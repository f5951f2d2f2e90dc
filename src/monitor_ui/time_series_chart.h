#pragma once
// Lines over time for the monitor window, drawn from the readings the window keeps. Each
// redraw reduces the readings in view to the chart's pixel columns (the extremes of each
// stay, so a one-reading spike in a year is drawn); a missed reading breaks a line instead
// of dropping it to zero; the view follows the newest reading until the user zooms (the
// wheel zooms time, a dragged box both axes), and zooming or panning redraws at full detail.
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {

struct ChartLine {
    QString name;
    Quantity quantity;
    // Drawn instead of the quantity when set: a value per reading, NaN for none, living as
    // long as the chart (a moving average the window computes).
    const std::vector<float>* derived = nullptr;
    bool shown = true;
};

class TimeSeriesChart final : public QChartView {
    Q_OBJECT
public:
    TimeSeriesChart(const QString& title, std::vector<ChartLine> lines, QWidget* parent);

    // The readings to draw; they live as long as the chart. Call refresh() when they changed.
    void setSource(const RecordedColumns* readings);
    void refresh();
    // Dashed horizontal lines: the alarm threshold, the count rate's baseline. None hides one.
    enum class Level { Threshold, Baseline };
    void setLevel(Level level, std::optional<double> value);
    // Spans of time (seconds, UTC) tinted behind the lines: the rises of the count rate, each
    // with what its tooltip says.
    void setShaded(std::vector<std::pair<std::int64_t, std::int64_t>> spans, QStringList tips = {});
    QString shadedTip(std::int64_t seconds) const;  // of the span there, if any
    void setLineShown(std::size_t line, bool shown);
    void showAll();                                 // fit everything and follow the newest again
    bool following() const { return following_; }
    QString hint() const;  // what an empty chart says in place of its axes; empty once it has points
    QValueAxis* valueAxis() const { return valueAxis_; }
    // The seconds (UTC) in view.
    std::pair<std::int64_t, std::int64_t> visibleSeconds() const;

    // For tests and benchmarks: the points drawn of a line, stretch by stretch; a level line's
    // value; the tinted spans.
    std::vector<QList<QPointF>> stretches(int line) const;
    std::optional<double> level(Level level) const { return levels_[static_cast<std::size_t>(level)].value; }
    const std::vector<std::pair<std::int64_t, std::int64_t>>& shaded() const { return shaded_; }

signals:
    void viewChanged();  // zoomed, panned, or following new readings

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    bool viewportEvent(QEvent* event) override;  // a rise's tooltip

private:
    struct Line {
        ChartLine what;
        QColor color;
        std::vector<QLineSeries*> series;  // one per stretch, reused from draw to draw
        qsizetype drawn = 0;                // stretches in use
    };

    void draw(std::int64_t from, std::int64_t to, bool fitValues);
    QLineSeries* seriesFor(Line& line, std::size_t stretch);
    void fit();
    void showAxes(bool shown);
    void showLegend();
    void setTimeRange(std::int64_t from, std::int64_t to);
    int valueTicksWithRoom() const;
    void fitValueAxis(int ticks);

    std::vector<Line> lines_;
    const RecordedColumns* source_ = nullptr;
    QDateTimeAxis* timeAxis_;
    QValueAxis* valueAxis_;
    struct LevelLine {
        QLineSeries* series = nullptr;  // made when first set
        std::optional<double> value;
    };
    std::array<LevelLine, 2> levels_;
    std::vector<std::pair<std::int64_t, std::int64_t>> shaded_;
    QStringList shadedTips_;
    bool empty_ = true;
    bool following_ = true;
    bool settingRange_ = false;  // our own range change, not the user's
    std::optional<std::pair<double, double>> valueRange_;  // of the lines in view, padded
    int valueTicks_ = 0;
    int timeTicks_ = 6;  // as many as the width has room for
    bool redrawPending_ = false;
};

}  // namespace kestrion
