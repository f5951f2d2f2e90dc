#pragma once
// Lines over time for the monitor window. A missing value breaks its line instead of
// dropping to zero; old points are thinned so a week at one reading a second stays light;
// the view follows the newest point until the user zooms (wheel or a dragged box).
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <optional>
#include <vector>

namespace kestrion {

class TimeSeriesChart final : public QChartView {
    Q_OBJECT
public:
    TimeSeriesChart(const QString& title, const QStringList& lineNames, QWidget* parent);

    // One value per line at `time`; a missing one ends that line's current stretch.
    void append(const QDateTime& time, const std::vector<std::optional<double>>& values);
    void clear();
    void setThreshold(std::optional<double> value);  // a dashed horizontal line; none hides it
    void showAll();                                 // fit everything and follow the newest again
    bool following() const { return following_; }
    QString hint() const;  // what an empty chart says in place of its axes; empty once it has points
    QValueAxis* valueAxis() const { return valueAxis_; }

    // For tests and benchmarks: the points of a line, stretch by stretch.
    std::vector<QList<QPointF>> stretches(int line) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    struct Line {
        QString name;
        QColor color;
        std::vector<QLineSeries*> stretches;
        bool broken = true;  // the next value starts a new stretch
        qsizetype points = 0;
    };

    void addPoint(Line& line, const QPointF& point);
    void thin(Line& line);
    void fit();
    void showAxes(bool shown);

    std::vector<Line> lines_;
    QDateTimeAxis* timeAxis_;
    QValueAxis* valueAxis_;
    QLineSeries* threshold_ = nullptr;
    std::optional<double> thresholdValue_;
    double first_ = 0, last_ = 0;  // ms since the epoch of the oldest and newest points
    double low_ = 0, high_ = 0;
    bool empty_ = true;
    bool following_ = true;
};

}  // namespace kestrion
