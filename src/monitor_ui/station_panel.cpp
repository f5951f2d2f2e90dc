#include "monitor_ui/station_panel.h"

#include <QHeaderView>

#include "monitor_ui/publishing_dialog.h"
#include "monitor_ui/reading_worker.h"
#include "monitor_ui/station_settings.h"
#include "widgets/ui_language.h"

namespace kestrion {
StationPanel::StationPanel(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("outputs"));
    setColumnCount(2);
    setHeaderLabels({Texts::tr("Публикация"), Texts::tr("Состояние")});
    setRootIsDecorated(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setMaximumHeight(120);
    hide();  // until a run has outputs
}

QString StationPanel::choose() {
    auto settings = monitorSettings();
    QStringList kept;
    for (const auto& secret : stationSecrets()) {
        const QString name = QString::fromStdString(secret.option->settingsKey);
        if (secretKept(settings, name)) kept << name;
    }
    PublishingDialog dialog(loadStation(settings), kept, window());
    if (dialog.exec() != QDialog::Accepted) return {};
    saveStation(settings, dialog.values());
    QStringList failed;  // the outputs whose secret is kept nowhere, by their shown names
    QString why;
    const auto inputs = dialog.secrets();
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        // An output turned off takes its secret out of the keyring; an empty field keeps it.
        const QString value = it->chosen ? it->typed : QString();
        if (value.isEmpty() && (it->chosen || !kept.contains(it.key()))) continue;
        if (secrets->write(it.key(), value, why)) {
            setSecretKept(settings, it.key(), !value.isEmpty());
            continue;
        }
        for (const auto& secret : stationSecrets()) {
            if (QString::fromStdString(secret.option->settingsKey) == it.key()) failed << shownOutputName(secret.output->name);
        }
    }
    if (failed.isEmpty()) return {};
    failed.removeDuplicates();
    return Texts::tr("Хранилище паролей недоступно (%1): пароли и ключи для %2 не сохранены нигде.")
        .arg(why, failed.join(QStringLiteral(", ")));
}

OptionValues StationPanel::starting() {
    clear();
    hide();  // until this run has an output
    lastSuccess_.clear();
    auto settings = monitorSettings();
    OptionValues values = loadStation(settings);
    for (const auto& [output, option] : stationSecrets()) {
        const QString name = QString::fromStdString(option->settingsKey);
        const bool kept = secretKept(settings, name);
        QString why;
        const auto value = kept ? secrets->read(name, why) : QString();
        if (value && !value->isEmpty()) {
            values[option->id] = value->toStdString();
            continue;
        }
        // A broker may take users without a password; a map may not.
        if (!kept && !(option->needed && isChosen(*output, values))) continue;
        values[output->id()].clear();
        news(QString::fromStdString(output->name), static_cast<int>(OutputNews::State::Refused),
             value ? Texts::tr("пароль или ключ не сохранён в хранилище паролей")
                   : Texts::tr("хранилище паролей: ") + why);
    }
    return values;
}

// Finds the output's row by its shown name or adds one, so news may come before started(). The
// first row makes the panel visible.
QTreeWidgetItem* StationPanel::row(const QString& name) {
    const auto found = findItems(shownOutputName(name.toStdString()), Qt::MatchExactly, 0);
    if (!found.isEmpty()) return found.first();
    auto* item = new QTreeWidgetItem(this, {shownOutputName(name.toStdString()), QString()});
    setVisible(true);
    return item;
}

void StationPanel::started(const QString& name) { row(name)->setText(1, Texts::tr("запущено, успехов пока нет")); }

void StationPanel::stopped() {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        topLevelItem(i)->setText(1, Texts::tr("остановлено"));
        topLevelItem(i)->setToolTip(1, QString());
    }
}

void StationPanel::news(const QString& name, int state, const QString& line) {
    QString text;
    switch (static_cast<OutputNews::State>(state)) {
    case OutputNews::State::Working:
        lastSuccess_[name] = QDateTime::currentDateTime();
        text = Texts::tr("работает, последний успех в ") + lastSuccess_[name].toString(QStringLiteral("HH:mm:ss"));
        break;
    case OutputNews::State::Failing:
        text = Texts::tr("сбой: ") + line;
        break;
    case OutputNews::State::Paused:
        text = Texts::tr("пауза: ") + line;
        break;
    case OutputNews::State::Refused:
        text = Texts::tr("отказ: ") + line + Texts::tr(" — проверьте «Публикация…»");
        break;
    }
    auto* item = row(name);
    item->setText(1, text);
    item->setToolTip(1, line.isEmpty() ? text : line);
}

// The worker and the outputs signal from their own threads; Qt queues the calls to the panel's
// thread, so rows are touched only there.
void StationPanel::follow(const ReadingWorker* worker) {
    connect(worker, &ReadingWorker::outputStarted, this, &StationPanel::started);
    connect(worker, &ReadingWorker::outputNews, this, &StationPanel::news);
}

}  // namespace kestrion
