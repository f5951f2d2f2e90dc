#pragma once
// "Публикация…": where the monitor window sends its readings besides its charts and CSV
// (JSON lines, /metrics, MQTT, the public maps, alerts), with the checks kestrion-cli
// monitor makes of the same options. Passwords and keys are typed, never shown back: a
// field left empty keeps the one in the keyring.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>
#include <QTabWidget>

#include "exporters/station_choices.h"

namespace kestrion {

class PublishingDialog final : public QDialog {
    Q_OBJECT
public:
    // `kept`: the keys of the secrets the keyring holds now.
    PublishingDialog(const StationChoices& current, const QStringList& kept, QWidget* parent = nullptr);

    // What is set up, with the secrets left empty.
    StationChoices choices() const;
    // For each secret's key: whether its output is chosen, and what was typed ("" keeps it).
    struct SecretInput {
        bool chosen;
        QString typed;
    };
    QMap<QString, SecretInput> secrets() const;

    // Why the choices cannot run, naming the field; empty when they can.
    QString problem() const;

    void accept() override;  // only without a problem

private:
    QLineEdit* line(const QString& name, const QString& text, const QString& placeholder = {});
    QLineEdit* secretLine(const QString& key, const QString& name);
    QWidget* recordingTab(const StationChoices& c);
    QWidget* mqttTab(const StationChoices& c);
    QWidget* mapsTab(const StationChoices& c);
    QWidget* alertsTab(const StationChoices& c);
    QString firstProblem(int& tab) const;

    QStringList kept_;
    QTabWidget* tabs_;
    QLabel* problem_;
    QLineEdit *jsonl_, *listen_;
    QGroupBox *metrics_, *mqtt_, *notify_;
    QLineEdit *mqttUrl_, *mqttUser_, *mqttCa_, *mqttTopic_, *mqttNodeId_;
    QCheckBox* mqttDiscovery_;
    QCheckBox *radmon_, *gmcmap_, *safecast_;
    QLineEdit *radmonUser_, *radmonBase_, *gmcmapAccount_, *gmcmapCounter_, *gmcmapBase_, *safecastDeviceId_,
        *safecastBase_, *latitude_, *longitude_;
    QSpinBox* uploadEvery_;
    QLineEdit* notifyAbove_;
    QSpinBox* notifyAway_;
    QMap<QString, QLineEdit*> secretLines_;
};

}  // namespace kestrion
