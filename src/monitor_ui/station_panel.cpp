#include "monitor_ui/station_panel.h"

#include <QHeaderView>

#include "monitor_ui/publishing_dialog.h"
#include "monitor_ui/station_settings.h"

namespace kestrion {
namespace {

QString shown(const QString& name) { return name == QLatin1String("alerts") ? QStringLiteral("Оповещения") : name; }

}  // namespace

StationPanel::StationPanel(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("outputs"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Публикация"), QStringLiteral("Состояние")});
    setRootIsDecorated(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setMaximumHeight(120);
    hide();  // until a run has outputs
}

QString StationPanel::choose() {
    auto settings = monitorSettings();
    QStringList kept;
    for (const auto& secret : kStationSecrets) {
        if (secretKept(settings, QLatin1String(secret.key))) kept << QLatin1String(secret.key);
    }
    PublishingDialog dialog(loadStation(settings), kept, window());
    if (dialog.exec() != QDialog::Accepted) return {};
    saveStation(settings, dialog.choices());
    QStringList failed;
    QString why;
    const auto inputs = dialog.secrets();
    for (auto it = inputs.begin(); it != inputs.end(); ++it) {
        // An output turned off takes its secret out of the keyring; an empty field keeps it.
        const QString value = it->chosen ? it->typed : QString();
        if (value.isEmpty() && (it->chosen || !kept.contains(it.key()))) continue;
        if (secrets->write(it.key(), value, why)) setSecretKept(settings, it.key(), !value.isEmpty());
        else failed << it.key();
    }
    if (failed.isEmpty()) return {};
    return QStringLiteral("Хранилище паролей недоступно (%1): %2 не сохранены нигде.").arg(why, failed.join(QStringLiteral(", ")));
}

StationChoices StationPanel::starting() {
    clear();
    hide();  // until this run has an output
    lastSuccess_.clear();
    auto settings = monitorSettings();
    StationChoices choices = loadStation(settings);
    for (const auto& secret : kStationSecrets) {
        const bool kept = secretKept(settings, QLatin1String(secret.key));
        QString why;
        const auto value = kept ? secrets->read(QLatin1String(secret.key), why) : QString();
        if (value && !value->isEmpty()) {
            secret.in(choices) = value->toStdString();
            continue;
        }
        if (!kept && !secret.needed(choices)) continue;
        secret.leaveOut(choices);
        news(QLatin1String(secret.output), static_cast<int>(OutputNews::State::Refused),
             value ? QStringLiteral("пароль или ключ не сохранён в хранилище паролей")
                   : QStringLiteral("хранилище паролей: ") + why);
    }
    return choices;
}

QTreeWidgetItem* StationPanel::row(const QString& name) {
    const auto found = findItems(shown(name), Qt::MatchExactly, 0);
    if (!found.isEmpty()) return found.first();
    auto* item = new QTreeWidgetItem(this, {shown(name), QString()});
    setVisible(true);
    return item;
}

void StationPanel::started(const QString& name) { row(name)->setText(1, QStringLiteral("запущено, успехов пока нет")); }

void StationPanel::news(const QString& name, int state, const QString& line) {
    QString text;
    switch (static_cast<OutputNews::State>(state)) {
    case OutputNews::State::Working:
        lastSuccess_[name] = QDateTime::currentDateTime();
        text = QStringLiteral("работает, последний успех в ") + lastSuccess_[name].toString(QStringLiteral("HH:mm:ss"));
        break;
    case OutputNews::State::Failing:
        text = QStringLiteral("сбой: ") + line;
        break;
    case OutputNews::State::Paused:
        text = QStringLiteral("пауза: ") + line;
        break;
    case OutputNews::State::Refused:
        text = QStringLiteral("отказ: ") + line + QStringLiteral(" — проверьте «Публикация…»");
        break;
    }
    auto* item = row(name);
    item->setText(1, text);
    item->setToolTip(1, line.isEmpty() ? text : line);
}

}  // namespace kestrion
