#pragma once

#include <QString>
#include <functional>
#include <memory>

class QFileDialog;

namespace tessaron::test {

// The file-dialog counterpart of BoxAnswerer: waits, inside whatever modal loop runs, for
// the next file dialog and runs `answer` on it once. The wait is bounded; `Answered()`
// tells whether the dialog came. Call before the code that opens the dialog.
class FileDialogAnswerer {
public:
    explicit FileDialogAnswerer(std::function<void(QFileDialog*)> answer);
    ~FileDialogAnswerer();
    FileDialogAnswerer(const FileDialogAnswerer&) = delete;
    FileDialogAnswerer& operator=(const FileDialogAnswerer&) = delete;

    bool Answered() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Types `path` into the file-name field of `dialog`, as a user would, and presses Enter
// there. When the dialog refuses the path it stays open (after any box it showed, which a
// BoxAnswerer must answer); it is then cancelled, and `refused` (if given) is set.
void TypePathAndEnter(QFileDialog* dialog, const QString& path, bool* refused = nullptr);

}  // namespace tessaron::test
