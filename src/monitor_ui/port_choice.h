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

    void relist();
    // Chooses `port`, also one that does not open now (a meter plugged in after login).
    void choose(const QString& port);

    // The chosen port's device ("/dev/ttyUSB0", "\\.\COM5"); empty for none.
    QString device() const;

    // What to do when no port is listed.
    static QString noPortHint();

private:
    SerialChannel& probe_;
};

}  // namespace kestrion
