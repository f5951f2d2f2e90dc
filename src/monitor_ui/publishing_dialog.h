#pragma once
// "Публикация…": where the monitor window sends its readings besides its charts and CSV,
// laid out from the outputs' declarations: each field an option, named by its settings key,
// and checked as kestrion-cli monitor checks it. Passwords and keys are typed, never shown
// back: a field left empty keeps the one in the keyring. A build without the network outputs
// shows only what it has. Its last tab, "Прибор", lets the station set the meter's clock
// (--set-clock-every).
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>
#include <QTabWidget>
#include <map>
#include <string>

#include "exporters/output_declaration.h"

namespace kestrion {

class PublishingDialog final : public QDialog {
    Q_OBJECT
public:
    // `kept`: the keys of the secrets the keyring holds now.
    PublishingDialog(const OptionValues& current, const QStringList& kept, QWidget* parent = nullptr);

    // What is set up, with the secrets left empty.
    OptionValues values() const;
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
    QWidget* placed(const OutputOption& option);
    void layOutOutputs();
    QWidget* meterTab();
    void showValues(const OptionValues& values);
    QWidget* fieldOf(const OutputOption& option) const;
    QString typedSecret(const OutputOption& option) const;
    bool chosenHere(const OutputDeclaration& output) const;
    QString worded(const OutputDeclaration& output, const OptionProblem& problem, int& tab) const;
    QString fieldProblem(int& tab) const;

    QStringList kept_;
    QTabWidget* tabs_;
    QLabel* problem_;
    std::map<std::string, QWidget*> fields_;    // by option id
    std::map<std::string, QGroupBox*> groups_;  // by output id
};

}  // namespace kestrion
