#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace tessaron::test {

// Watches, inside whatever modal loop runs, for visible modal widgets of type W and runs
// `act` once for each one that shows (act should end it). The watch stops after ten
// seconds. Create it before the code that opens the widget.
template <class W>
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(W*)> act) : m_act(std::move(act)) {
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
        auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible() || widget == m_last) return;
        m_last = widget;
        ++m_count;
        m_act(widget);
    }

    std::function<void(W*)> m_act;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<W> m_last;
    int m_count = 0;
};

}  // namespace tessaron::test
