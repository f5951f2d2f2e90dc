#pragma once
// The monitor window's station: "Публикация…" to set it up, and the state of each of its
// outputs while it runs: working (with the time of the last success), failing, paused or
// refused, with the cause.
#include <QDateTime>
#include <QMap>
#include <QTreeWidget>
#include <memory>

#include "exporters/output_declaration.h"
#include "monitor_ui/secret_store.h"

namespace kestrion {

class ReadingWorker;

class StationPanel final : public QTreeWidget {
    Q_OBJECT
public:
    explicit StationPanel(QWidget* parent = nullptr);

    std::unique_ptr<SecretStore> secrets = systemKeyring();

    // Shows "Публикация…" and keeps what is accepted: the secrets in the keyring, the rest in
    // the settings. Returns what the user must know (the keyring failed), or "".
    QString choose();
    // The choices for a run, the secrets read from the keyring; an output whose secret cannot
    // be read is left out and shown refused.
    OptionValues starting();

    void started(const QString& name);
    void stopped();  // every output of the run, as the run ends
    void news(const QString& name, int state, const QString& line);
    // The states of the outputs of the run that `worker` starts.
    void follow(const ReadingWorker* worker);

private:
    QTreeWidgetItem* row(const QString& name);
    void show(const QString& name, const QString& state);

    QMap<QString, QDateTime> lastSuccess_;
};

}  // namespace kestrion
