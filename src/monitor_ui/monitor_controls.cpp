#include "monitor_ui/monitor_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "monitor_ui/station_settings.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

// The button has no parent yet; it gets one when its row joins the widget's layout. A null name
// leaves the object name unset.
QPushButton* button(const QString& text, const char* name, const QString& toolTip = {}) {
    auto* b = new QPushButton(text);
    if (name) b->setObjectName(QLatin1String(name));
    b->setToolTip(toolTip);
    return b;
}

}  // namespace

MonitorControls::MonitorControls(SerialChannel& probe, QWidget* parent)
    : QWidget(parent),
      ports(new PortChoice(probe)),
      interval(new QSpinBox),
      startStop(button(Texts::tr("Старт"), "startStop")),
      alarmOn(new QCheckBox(Texts::tr("Сигнал при фоне от, мкР/ч:"))),
      threshold(new QSpinBox),
      showAll(button(Texts::tr("Показать всё"), "showAll")),
      clear(button(Texts::tr("Очистить"), "clear", Texts::tr("Убрать с графиков все показания и начать сначала"))),
      about(button(Texts::tr("О программе"), "about")),
      recording(new RecordingChoice),
      open(button(Texts::tr("Открыть запись…"), "open")),
      exportView(button(Texts::tr("Экспорт…"), nullptr, Texts::tr("Показания на графике в CSV или графики в PNG"))),
      publishing(button(Texts::tr("Публикация…"), "publishing", shownOutputNames())),
      sample(button(Texts::tr("Проба…"), "sample", Texts::tr("Сравнить счёт импульсов пробы с фоном"))),
      atLogin(new AtLoginBox),
      language(new QComboBox), portLabel_(new QLabel(Texts::tr("Порт:"))), intervalLabel_(new QLabel(Texts::tr("Интервал:"))) {
    interval->setObjectName(QStringLiteral("interval"));
    interval->setRange(1, 3600);
    interval->setSuffix(Texts::tr(" с"));
    alarmOn->setObjectName(QStringLiteral("alarmOn"));
    threshold->setObjectName(QStringLiteral("threshold"));
    threshold->setRange(1, 1000000);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    // The window's own width decides the rows, not the widest of them.
    rows->setSizeConstraint(QLayout::SetNoConstraint);
    for (auto*& row : rows_) rows->addLayout(row = new QHBoxLayout);
    arrange(true);
    connect(alarmOn, &QCheckBox::toggled, threshold, &QSpinBox::setEnabled);

    // Each language named in itself, so that a reader of either finds their own.
    language->setObjectName(QStringLiteral("language"));
    language->addItems({QStringLiteral("Русский"), QStringLiteral("English")});
    language->setCurrentIndex(uiLanguage() == Language::English ? 1 : 0);
    language->setToolTip(Texts::tr("Язык окна; меняется при следующем запуске"));
    connect(language, &QComboBox::activated, this, [this](int index) {
        MonitorSettings::saveLanguage(index == 1 ? Language::English : Language::Russian);
        QMessageBox::information(this, Texts::tr("Язык"), Texts::tr("Язык сменится при следующем запуске программы."));
    });
}

void MonitorControls::arrange(bool wide) {
    for (QBoxLayout* row : rows_) {
        while (QLayoutItem* item = row->takeAt(0)) delete item;  // the widgets stay
    }
    auto [first, second, third] = rows_;
    for (QWidget* w : std::initializer_list<QWidget*>{portLabel_, ports, intervalLabel_, interval, startStop}) {
        first->addWidget(w);
    }
    first->addSpacing(24);
    first->addWidget(alarmOn);
    first->addWidget(threshold);
    first->addStretch(1);
    for (QWidget* w : {showAll, clear, about}) (wide ? first : second)->addWidget(w);
    QBoxLayout* files = wide ? second : third;
    files->addWidget(recording, 1);
    for (QWidget* w : {open, exportView, publishing, sample}) {
        if (w) files->addWidget(w);
    }
    if (!wide) second->addStretch(1);
    second->addWidget(atLogin);
    second->addWidget(language);
    wide_ = wide;
    updateGeometry();
}

// Once the widgets have their style and font, each arrangement's least width.
bool MonitorControls::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        for (QWidget* child : findChildren<QWidget*>()) child->ensurePolished();
        const bool wide = wide_;
        for (const bool measured : {false, true}) {
            arrange(measured);
            layout()->invalidate();
            (measured ? wideWidth_ : narrowWidth_) = layout()->minimumSize().width();
        }
        arrange(wide);
    }
    return handled;
}

QSize MonitorControls::minimumSizeHint() const {
    return {narrowWidth_, layout()->minimumSize().height()};
}

void MonitorControls::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((width() >= wideWidth_) != wide_) arrange(!wide_);
}

void MonitorControls::restore(const MonitorSettings& saved) {
    if (!saved.port.isEmpty()) ports->choose(saved.port);  // kept while its meter is unplugged
    interval->setValue(saved.interval);
    threshold->setValue(saved.threshold);
    alarmOn->setChecked(saved.alarmOn);
    threshold->setEnabled(saved.alarmOn);
    recording->restore(saved);
}

void MonitorControls::keepIn(MonitorSettings& saved) const {
    saved.port = ports->currentText();
    saved.interval = interval->value();
    saved.threshold = threshold->value();
    saved.alarmOn = alarmOn->isChecked();
    recording->keepIn(saved);
}

// An empty result means that no alarm is wanted; a value is at least 1, the lower end of the spin
// box's range.
std::optional<double> MonitorControls::alarmThreshold() const {
    return alarmOn->isChecked() ? std::optional<double>(threshold->value()) : std::nullopt;
}

}  // namespace kestrion
