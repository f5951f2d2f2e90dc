#include "monitor_ui/sample_dialog.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "monitor/recording/sample_history.h"
#include "monitor_ui/reading_texts.h"
#include "monitor_ui/wrapping_label.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

QString perMinute(double perSecond) { return number(perSecond * 60, 1); }

QString duration(double seconds) {
    const auto s = static_cast<long long>(seconds + 0.5);
    return Texts::tr("%1 мин %2 с").arg(s / 60).arg(s % 60);
}

QString verdictWords(bool detected) {
    return detected ? Texts::tr("Проба выше фона") : Texts::tr("Выше фона не обнаружено");
}

}  // namespace

SampleDialog::SampleDialog(QWidget* parent)
    : QDialog(parent), name_(new QLineEdit), backgroundMinutes_(new QSpinBox), sampleMinutes_(new QSpinBox),
      begin_(new QPushButton(Texts::tr("Начать"))), next_(new QPushButton(Texts::tr("Дальше"))),
      stop_(new QPushButton(Texts::tr("Прервать"))), step_(new WrappingLabel(QStringLiteral("step"))),
      progress_(new QProgressBar), counted_(new WrappingLabel(QStringLiteral("counted"))),
      verdict_(new WrappingLabel(QStringLiteral("verdict"))), figures_(new WrappingLabel(QStringLiteral("figures"))),
      history_(new QTreeWidget) {
    setWindowTitle(Texts::tr("Проба"));
    name_->setObjectName(QStringLiteral("sampleName"));
    name_->setPlaceholderText(Texts::tr("например, плитка из ванной"));
    for (auto [box, name] : {std::pair{backgroundMinutes_, "backgroundMinutes"}, std::pair{sampleMinutes_, "sampleMinutes"}}) {
        box->setObjectName(QLatin1String(name));
        box->setRange(1, 24 * 60);
        box->setValue(10);
        box->setSuffix(Texts::tr(" мин"));
    }
    begin_->setObjectName(QStringLiteral("beginSample"));
    next_->setObjectName(QStringLiteral("samplePlaced"));
    stop_->setObjectName(QStringLiteral("stopSample"));
    progress_->setObjectName(QStringLiteral("sampleProgress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    QFont big = verdict_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    verdict_->setFont(big);
    QFont bold = step_->font();
    bold.setBold(true);
    step_->setFont(bold);
    history_->setObjectName(QStringLiteral("sampleHistory"));
    history_->setRootIsDecorated(false);
    history_->setHeaderLabels({Texts::tr("Время"), Texts::tr("Проба"), Texts::tr("Итог"), Texts::tr("Фон, имп/мин"),
                               Texts::tr("С пробой, имп/мин"), Texts::tr("Разность, имп/мин")});
    history_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* save = new QPushButton(Texts::tr("Сохранить историю…"));
    save->setObjectName(QStringLiteral("saveSamples"));

    auto* form = new QFormLayout;
    form->addRow(Texts::tr("Что измеряем:"), name_);
    auto* times = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(Texts::tr("Фон:")), backgroundMinutes_,
                                                      new QLabel(Texts::tr("с пробой:")), sampleMinutes_}) {
        times->addWidget(w);
    }
    times->addStretch(1);
    form->addRow(Texts::tr("Считать:"), times);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {begin_, next_, stop_}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(new QLabel(Texts::tr("Прежние пробы:")));
    saveRow->addStretch(1);
    saveRow->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    for (QWidget* w : std::initializer_list<QWidget*>{step_, progress_, counted_, verdict_, figures_}) layout->addWidget(w);
    layout->addLayout(saveRow);
    layout->addWidget(history_, 1);
    resize(640, 560);

    connect(begin_, &QPushButton::clicked, this, &SampleDialog::begin);
    connect(next_, &QPushButton::clicked, this, &SampleDialog::placed);
    connect(stop_, &QPushButton::clicked, this, &SampleDialog::stop);
    connect(save, &QPushButton::clicked, this, &SampleDialog::saveHistoryAs);
    step_->setText(Texts::tr("Уберите пробу подальше от прибора и нажмите «Начать»: сначала считается фон."));
    showRun();
    showHistory();
}

QString SampleDialog::historyPath() const {
    return QDir(folder ? folder() : QString()).filePath(QString::fromLatin1(kSampleHistoryName.data(), kSampleHistoryName.size()));
}

void SampleDialog::begin() {
    const QString refused = readingsWanted ? readingsWanted() : QString();
    if (!refused.isEmpty()) {
        step_->setText(Texts::tr("Опрос не начат: ") + refused);
        return;
    }
    run_.emplace(backgroundMinutes_->value() * 60.0, sampleMinutes_->value() * 60.0);
    verdict_->clear();
    figures_->clear();
    step_->setText(Texts::tr("Уберите пробу подальше от прибора: считается фон."));
    showRun();
}

void SampleDialog::placed() {
    if (!run_) return;
    run_->placed();
    step_->setText(Texts::tr("Проба у прибора: считаются импульсы с пробой."));
    showRun();
}

void SampleDialog::stop() {
    if (!run_) return;
    if (run_->phase() == SampleRun::Phase::Sample && run_->judged()) return finish(false);
    run_.reset();
    step_->setText(Texts::tr("Прервано. Уберите пробу подальше от прибора и нажмите «Начать»."));
    showRun();
    if (readingsDone) readingsDone();
}

void SampleDialog::taken(const Reading& reading) {
    if (!run_) return;
    const auto before = run_->phase();
    run_->taken(reading);
    if (before == SampleRun::Phase::Background && run_->phase() == SampleRun::Phase::Placing) {
        step_->setText(Texts::tr("Фон сосчитан. Положите пробу к прибору и нажмите «Дальше»."));
    }
    if (run_->phase() == SampleRun::Phase::Done) return finish(true);
    showRun();
}

void SampleDialog::missed(const QString& cause) {
    if (run_) counted_->setText(counted_->text() + Texts::tr(" Нет показания: ") + cause + Texts::tr("; счёт продолжается."));
}

void SampleDialog::showRun() {
    const bool counting = run_.has_value();
    begin_->setEnabled(!counting);
    next_->setEnabled(counting && run_->phase() == SampleRun::Phase::Placing);
    stop_->setEnabled(counting);
    for (QWidget* w : std::initializer_list<QWidget*>{name_, backgroundMinutes_, sampleMinutes_}) w->setEnabled(!counting);
    progress_->setValue(counting ? static_cast<int>(run_->progress() * 1000) : 0);
    if (!counting) return;
    QString text;
    for (const auto& [span, words] : {std::pair{run_->background(), Texts::tr("Фон")}, std::pair{run_->sample(), Texts::tr("С пробой")}}) {
        if (span.seconds <= 0) continue;
        if (!text.isEmpty()) text += QStringLiteral("; ");
        text += Texts::tr("%1: %2 имп. за %3, %4 имп/мин").arg(words).arg(span.pulses).arg(duration(span.seconds), perMinute(span.rate()));
    }
    counted_->setText(text.isEmpty() ? Texts::tr("Ждём показаний прибора…") : text);
}

void SampleDialog::finish(bool complete) {
    showRun();  // the whole count
    const SampleVerdict v = run_->verdict();
    const auto dose = [&](double rate) {
        return v.microRPerRate ? Texts::tr(" (%1 мкР/ч)").arg(number(rate * *v.microRPerRate, 2)) : QString();
    };
    verdict_->setText((complete ? QString() : Texts::tr("Прервано, по сосчитанному: ")) + verdictWords(v.detected));
    if (v.detected) {
        figures_->setText(Texts::tr("С пробой на %1 ± %2 имп/мин больше фона%3, в %4 раза больше; порог решения %5 имп/мин.")
                              .arg(perMinute(v.net), perMinute(2 * v.uncertainty), dose(v.net),
                                   number(v.background > 0 ? v.gross / v.background : 0, 2), perMinute(v.decisionThreshold)));
    } else {
        figures_->setText(Texts::tr("Превышение меньше %1 имп/мин%2 над фоном за это время не заметить; разность %3 ± %4 имп/мин.")
                              .arg(perMinute(v.detectionLimit), dose(v.detectionLimit), perMinute(v.net), perMinute(2 * v.uncertainty)));
    }
    const SampleRecord record = sampleRecord(QDateTime::currentDateTime().toString(Qt::ISODate).toStdString(),
                                             name_->text().toStdString(), run_->background(), run_->sample(), v, complete);
    QDir().mkpath(QFileInfo(historyPath()).absolutePath());
    QFile file(historyPath());
    const bool fresh = !file.exists() || file.size() == 0;
    if (file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        // A last line cut short (a full disk, a crash) stays a line of its own, not the start of this one.
        const bool cut = !fresh && file.seek(file.size() - 1) && file.read(1) != "\n";
        file.seek(file.size());
        file.write(QByteArray::fromStdString((fresh ? sampleHistoryHeader() + "\n" : cut ? "\n" : std::string()) +
                                             sampleHistoryRow(record) + "\n"));
    }
    step_->setText(file.error() == QFileDevice::NoError
                       ? Texts::tr("Готово. Уберите пробу; записано в ") + QDir::toNativeSeparators(historyPath())
                       : Texts::tr("Готово, но не записано в %1: %2").arg(QDir::toNativeSeparators(historyPath()), file.errorString()));
    file.close();
    run_.reset();
    showRun();
    progress_->setValue(progress_->maximum());
    showHistory();
    if (readingsDone) readingsDone();
}

void SampleDialog::showHistory() {
    history_->clear();
    QFile file(historyPath());
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray text = file.readAll();
    const auto records = readSampleHistory(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    for (auto r = records.rbegin(); r != records.rend(); ++r) {  // the newest first
        const QDateTime when = QDateTime::fromString(QString::fromStdString(r->time), Qt::ISODate).toLocalTime();
        const auto rate = [](const CountedSpan& s) { return perMinute(s.rate()); };
        auto* item = new QTreeWidgetItem(history_, {when.toString(QStringLiteral("dd.MM.yyyy HH:mm")), QString::fromStdString(r->name),
                                                    verdictWords(r->detected) + (r->complete ? QString() : Texts::tr(" (прервано)")),
                                                    rate(r->background), rate(r->sample),
                                                    number(r->netPerMinute, 1) + QStringLiteral(" ± ") + number(2 * r->uncertaintyPerMinute, 1)});
        item->setToolTip(1, item->text(1));
    }
}

void SampleDialog::saveHistoryAs() {
    const QString path = QFileDialog::getSaveFileName(this, Texts::tr("Сохранить историю проб"), historyPath(),
                                                      Texts::tr("CSV (*.csv)"));
    if (path.isEmpty() || QFileInfo(path) == QFileInfo(historyPath())) return;
    QFile::remove(path);
    step_->setText(QFile::copy(historyPath(), path) ? Texts::tr("История проб сохранена в ") + QDir::toNativeSeparators(path)
                                                    : Texts::tr("Не удалось сохранить историю проб в ") + QDir::toNativeSeparators(path));
}

void SampleDialog::closeEvent(QCloseEvent* event) {
    if (run_) {
        run_.reset();
        showRun();
        if (readingsDone) readingsDone();
    }
    QDialog::closeEvent(event);
}

}  // namespace kestrion
