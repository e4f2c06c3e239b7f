#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>

#include "split/TransferRate.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaron::ui {

// The small modal window over its owner while a long split, join or check runs: one line
// that names the part being written ("Part 2 of 7: film.avi.ab"), under it the rate and the
// time left once they are known ("95.3 MiB/s  5 s left"), a bar of the bytes done out of
// all, and the button "Отмена". The button, Esc and the close box all ask to cancel;
// the window stays until its owner closes it when the run has ended. A screen reader hears
// the first line as the part changes, at most once a second, as the description of the
// focused button.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* owner);

    // Shows where the run stands; `partName` is the part's file name without its folder,
    // and `countsFiles` says that the steps are files rather than parts (see ProgressLine).
    void ShowProgress(std::int32_t part, std::int32_t partCount, const std::string& partName,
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
};

// "Part 2 of 7: film.avi.ab"; "File 8 of 8: film.avi" where the steps are files.
std::string ProgressLine(std::int32_t part, std::int32_t partCount, const std::string& partName,
                         bool countsFiles = false);

}  // namespace tessaron::ui
