#pragma once
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

namespace kestrion {

// Takes the Enter key from a widget: runs the given action and lets the key go no further
// (no default button, no list's own matching of the typed text reacts to it).
class EnterFilter final : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), onEnter_(std::move(onEnter)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (onEnter_) onEnter_();
        return true;
    }

private:
    std::function<void()> onEnter_;
};

}  // namespace kestrion
