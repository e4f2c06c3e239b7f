#include "ui/ProgressWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaron::ui {

namespace {

// The bar counts in steps of this many parts of the whole: a split can hold more bytes
// than the bar's int range.
constexpr int kBarSteps = 1000;
// A screen reader hears the line at most this often.
constexpr qint64 kSayLineEveryMs = 1000;

}  // namespace

std::string ProgressLine(std::int32_t part, std::int32_t partCount, const std::string& partName,
                         bool countsFiles) {
    return (countsFiles ? "File " : "Part ") + std::to_string(part) + " of " +
           std::to_string(partCount) + ": " + partName;
}

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner),
      m_line(new QLabel(this)),
      m_rateLine(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QString::fromUtf8("Отмена"), this)) {
    setWindowTitle(QStringLiteral("Tessaron"));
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
    m_bar->setAccessibleName(QStringLiteral("Bytes written"));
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

void ProgressWindow::ShowProgress(std::int32_t part, std::int32_t partCount,
                                  const std::string& partName, std::uint64_t bytesDone,
                                  std::uint64_t bytesTotal, bool countsFiles) {
    const QString line =
        QString::fromStdString(ProgressLine(part, partCount, partName, countsFiles));
    if (m_line->text() != line) {
        m_line->setText(line);
        m_line->setAccessibleName(line);
        SayLine();
    }
    // An empty source is all done once its last part is.
    std::uint64_t steps = part == partCount ? kBarSteps : 0;
    if (bytesTotal > 0) steps = bytesDone * kBarSteps / bytesTotal;
    m_bar->setValue(static_cast<int>(std::min<std::uint64_t>(steps, kBarSteps)));
    m_bar->setAccessibleDescription(QString::number(bytesDone) + QStringLiteral(" of ") +
                                    QString::number(bytesTotal) + QStringLiteral(" bytes"));
}

void ProgressWindow::ShowRate(const std::optional<TransferRate>& rate) {
    const QString line = rate ? QString::fromStdString(RateText(*rate)) : QString();
    if (m_rateLine->text() == line) return;
    m_rateLine->setText(line);
    m_rateLine->setAccessibleName(line);
}

void ProgressWindow::SayLine() {
    // A screen reader speaks a change of the focused control's description: the focused
    // "Отмена" is described by the line, at most once a second, the latest line last.
    if (m_lineSaid.isValid() && m_lineSaid.elapsed() < kSayLineEveryMs) {
        if (!m_sayLine.isActive())
            m_sayLine.start(static_cast<int>(kSayLineEveryMs - m_lineSaid.elapsed()));
        return;
    }
    m_sayLine.stop();
    m_cancel->setAccessibleDescription(m_line->text());
    m_lineSaid.start();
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

}  // namespace tessaron::ui
