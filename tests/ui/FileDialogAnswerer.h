#pragma once

#include <QFileDialog>
#include <QString>
#include <functional>

#include "ModalWatch.h"

namespace tessaron::test {

// The file-dialog counterpart of BoxAnswerer: waits, inside whatever modal loop runs, for
// the next file dialog and runs `answer` on it once. The wait is bounded; `Answered()`
// tells whether the dialog came. Call before the code that opens the dialog.
class FileDialogAnswerer {
public:
    explicit FileDialogAnswerer(std::function<void(QFileDialog*)> answer)
        : m_watch(std::move(answer), WatchFor::FirstWidget) {}

    bool Answered() const { return m_watch.Count() > 0; }

private:
    ModalWatch<QFileDialog> m_watch;
};

// Types `path` into the file-name field of `dialog`, as a user would, and presses Enter
// there. When the dialog refuses the path it stays open (after any box it showed, which a
// BoxAnswerer must answer); it is then cancelled, and `refused` (if given) is set.
void TypePathAndEnter(QFileDialog* dialog, const QString& path, bool* refused = nullptr);

}  // namespace tessaron::test
