#pragma once
// "Запускать при входе в систему": ticked, the program starts at login, minimised and
// monitoring the remembered port. A change the system refuses is taken back and told.
#include <QCheckBox>

namespace kestrion {

class AtLoginBox final : public QCheckBox {
    Q_OBJECT
public:
    explicit AtLoginBox(QWidget* parent = nullptr);

signals:
    void refused(const QString& why);
};

}  // namespace kestrion
