#include "frame/qt/ProgressWindow.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/AppFrame.h"
#include "frame/ProgressView.h"
#include "messages/Catalogue.h"

namespace tessaron::frame::qt {

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner),
      m_line(new QLabel(this)),
      m_rateLine(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QString::fromStdString(MessageOf(MessageId::ProgressCancel).text),
                               this)) {
    setWindowTitle(QString::fromStdString(AppTitle()));
    setModal(true);
    // No help button in the title bar: the window has nothing to explain.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_line->setTextFormat(Qt::PlainText);
    m_line->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    m_rateLine->setTextFormat(Qt::PlainText);
    // The line keeps its height while it is still empty, so that the window does not grow
    // once the rate is known.
    m_rateLine->setMinimumHeight(m_rateLine->fontMetrics().height());
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    m_bar->setAccessibleName(QString::fromStdString(MessageOf(MessageId::ProgressBarName).text));
    m_cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_line);
    layout->addWidget(m_rateLine);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setLayout(layout);

    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::AskCancel);
    m_sayLine.setSingleShot(true);
    connect(&m_sayLine, &QTimer::timeout, this, &ProgressWindow::SayLine);
    m_cancel->setFocus();
}

void ProgressWindow::ShowProgress(std::int64_t part, std::int64_t partCount,
                                  const std::string& partName, std::uint64_t bytesDone,
                                  std::uint64_t bytesTotal, bool countsFiles) {
    ShowProgress(RunProgress{part, partCount, partName, bytesDone, bytesTotal, countsFiles});
}

void ProgressWindow::ShowProgress(const RunProgress& where) {
    const ProgressView view = ViewOf(where);
    const QString line = QString::fromStdString(view.line);
    if (m_line->text() != line) {
        m_line->setText(line);
        m_line->setAccessibleName(line);
        SayLine();
    }
    // The bytes in the bar's description change with the bar, not at every report.
    if (m_bar->value() != view.barSteps || m_bar->accessibleDescription().isEmpty()) {
        m_bar->setValue(view.barSteps);
        m_bar->setAccessibleDescription(QString::fromStdString(view.barDescription));
    }
}

void ProgressWindow::ShowRate(const std::optional<TransferRate>& rate) {
    const QString line = rate ? QString::fromStdString(RateText(*rate)) : QString();
    if (m_rateLine->text() == line) return;
    m_rateLine->setText(line);
    m_rateLine->setAccessibleName(line);
}

void ProgressWindow::SayLine() {
    // A screen reader speaks a change of the focused control's description: the focused
    // "Отмена" is described by the line, at most once a second, the latest line last. While
    // the window does not show, nothing is spoken, and the button takes each line at once,
    // so that the window opens with the latest.
    const qint64 every = kSayLineEvery.count();
    if (isVisible() && m_lineSaid.isValid() && m_lineSaid.elapsed() < every) {
        if (!m_sayLine.isActive()) m_sayLine.start(static_cast<int>(every - m_lineSaid.elapsed()));
        return;
    }
    m_sayLine.stop();
    m_cancel->setAccessibleDescription(m_line->text());
    m_lineSaid.start();
    // Screen readers say a control as the focus reaches it, but not a change of its name or
    // description (the desktop's bridge hands them the object instead of its new text). The
    // reader is told that the focus is at the line, then at the button again with the next
    // line, so that it says each one; the keyboard focus stays on the button.
    if (!isVisible() || !m_cancel->hasFocus()) return;
    QWidget* at = m_focusToldAtLine ? static_cast<QWidget*>(m_cancel) : m_line;
    m_focusToldAtLine = !m_focusToldAtLine;
    QAccessibleEvent focus(at, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void ProgressWindow::AskCancel() {
    if (m_cancelAsked) return;
    m_cancelAsked = true;
    // The run stops within one step of the copy; until then the button has done its work.
    m_cancel->setEnabled(false);
    emit cancelRequested();
}

void ProgressWindow::reject() {
    AskCancel();
}

void ProgressWindow::CloseForGood() {
    hide();
}

}  // namespace tessaron::frame::qt
