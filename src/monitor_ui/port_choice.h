#pragma once
// The monitor window's list of ports: those that open now, each with its tooltip. The one
// chosen is kept when it goes away, grey, so that the choice holds when the meter comes back.
#include <QComboBox>

#include "serial/serial_channel.h"

namespace kestrion {

class PortChoice final : public QComboBox {
    Q_OBJECT
public:
    explicit PortChoice(SerialChannel& probe, QWidget* parent = nullptr);

    // Lists the ports that open now, keeping the choice; how many open.
    int relist();
    // Chooses `port`, also one that does not open now (a meter plugged in after login, one
    // unplugged when the window opened): grey until it comes back.
    void choose(const QString& port);

    // The chosen port's device ("/dev/ttyUSB0", "\\.\COM5"); empty for none.
    QString device() const;

    // What to do when no port is listed.
    static QString noPortHint();

    // Before the list opens: the window lists the ports again, for one no system event told of.
    void showPopup() override;

signals:
    void opening();

private:
    void addAbsent(const QString& port);

    SerialChannel& probe_;
};

}  // namespace kestrion
