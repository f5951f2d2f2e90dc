#include "monitor_ui/monitor_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "exporters/output_catalogue.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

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
      publishing(button(Texts::tr("Публикация…"), "publishing", *kOutputsLeftOut ? QStringLiteral("JSON lines")
                        : Texts::tr("JSON lines, /metrics, MQTT, InfluxDB, карты радиационного фона, оповещения"))),
      atLogin(new AtLoginBox),
      language(new QComboBox) {
    interval->setObjectName(QStringLiteral("interval"));
    interval->setRange(1, 3600);
    interval->setSuffix(Texts::tr(" с"));
    alarmOn->setObjectName(QStringLiteral("alarmOn"));
    threshold->setObjectName(QStringLiteral("threshold"));
    threshold->setRange(1, 1000000);

    auto* reading = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(Texts::tr("Порт:")), ports,
                                                      new QLabel(Texts::tr("Интервал:")), interval, startStop}) {
        reading->addWidget(w);
    }
    reading->addSpacing(24);
    reading->addWidget(alarmOn);
    reading->addWidget(threshold);
    reading->addStretch(1);
    for (QWidget* w : {showAll, clear, about}) reading->addWidget(w);
    auto* writing = new QHBoxLayout;
    writing->addWidget(recording, 1);
    for (QWidget* w : {open, exportView, publishing}) {
        if (w) writing->addWidget(w);
    }
    writing->addWidget(atLogin);
    writing->addWidget(language);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(reading);
    rows->addLayout(writing);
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

std::optional<double> MonitorControls::alarmThreshold() const {
    return alarmOn->isChecked() ? std::optional<double>(threshold->value()) : std::nullopt;
}

}  // namespace kestrion
