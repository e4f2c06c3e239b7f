#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <type_traits>

#include "frame/Dialog.h"
#include "frame/qt/DialogWindow.h"

namespace tessaron::test {

// Which of the modal widgets that show a watch acts on.
enum class WatchFor { EachWidget, FirstWidget };

// The modal widget `widget` as a W: a widget of that type, or the window of a dialog of that
// type (W a frame::Dialog); nullptr when it is neither.
template <class W>
W* ModalAs(QWidget* widget) {
    if constexpr (std::is_base_of_v<frame::Dialog, W>) {
        auto* window = qobject_cast<frame::qt::DialogWindow*>(widget);
        return window ? dynamic_cast<W*>(&window->Behaviour()) : nullptr;
    } else {
        return qobject_cast<W*>(widget);
    }
}

// Watches, inside whatever modal loop runs, for visible modal widgets of type W (or the
// windows of dialogs of type W) and runs
// `act` once for each one that shows (act should end it), or only for the first. The
// watch stops after ten seconds. Create it before the code that opens the widget.
template <class W>
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(W*)> act, WatchFor scope = WatchFor::EachWidget)
        : m_act(std::move(act)), m_scope(scope) {
        m_clock.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    // How many widgets it has acted on.
    int Count() const { return m_count; }

private:
    void Poll() {
        if (m_clock.elapsed() > 10000) {
            m_timer.stop();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        W* widget = ModalAs<W>(modal);
        if (!widget || !modal->isVisible() || modal == m_last) return;
        m_last = modal;
        ++m_count;
        if (m_scope == WatchFor::FirstWidget) m_timer.stop();
        m_act(widget);
    }

    std::function<void(W*)> m_act;
    WatchFor m_scope;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_last;
    int m_count = 0;
};

}  // namespace tessaron::test
