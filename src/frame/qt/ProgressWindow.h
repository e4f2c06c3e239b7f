#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>

#include "frame/BackgroundRun.h"
#include "split/TransferRate.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaron::frame::qt {

// The progress window of a BackgroundRun on this side (see frame/ProgressView.h): the part
// line, the rate line, the bar and "Отмена". A screen reader hears the part line when the
// part changes, at most once a second (see SayLine); the bar changes by whole percents, so
// that its percentage does not crowd the lines out.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* owner);

    // Shows where the run stands; `partName` is the part's file name without its folder,
    // and `countsFiles` says that the steps are files rather than parts (see ProgressLine).
    void ShowProgress(const RunProgress& where);
    void ShowProgress(std::int64_t part, std::int64_t partCount, const std::string& partName,
                      std::uint64_t bytesDone, std::uint64_t bytesTotal, bool countsFiles = false);

    // Shows the rate and the time left in the second line; an unknown rate leaves it empty.
    void ShowRate(const std::optional<TransferRate>& rate);

    bool CancelAsked() const { return m_cancelAsked; }

    // Hides the window without asking to cancel; the run shows it again while it lasts.
    void CloseForGood();

    QLabel* Line() const { return m_line; }
    QLabel* RateLine() const { return m_rateLine; }
    QProgressBar* Bar() const { return m_bar; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

public:
    // Esc and the close box: a cancel request, not an end of the window.
    void reject() override;

private:
    void AskCancel();
    void SayLine();

    QLabel* m_line;
    QLabel* m_rateLine;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_cancelAsked = false;
    QElapsedTimer m_lineSaid;  // since the line was last given to a screen reader
    QTimer m_sayLine;          // gives it the latest line once a second has passed
    bool m_focusToldAtLine = false;
};

}  // namespace tessaron::frame::qt
