#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

namespace tessaron::frame::qt {

// The one local file that a drag carries, as the bytes of its path; none when it carries
// several, a link to something that is not a local file, or no link at all.
std::optional<std::string> DroppedFile(const QMimeData& data);

// Takes a file dropped anywhere on a window: on the window itself and on each of its
// controls that take drops of their own (an edit takes dropped text), so that a dropped file
// reaches `take` and never lands in an edit as the text of its link. A drag of one local
// file is taken as a copy, never a move, so the program that dragged it keeps it; a drag of
// other links is refused; a drag without links goes on to the control as before. `take`
// runs once the drop has ended, so that what it shows does not keep the dragging program
// waiting. Install it once the window has its controls.
class FileDropTarget : public QObject {
public:
    FileDropTarget(QWidget& window, std::function<void(const std::string& path)> take);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::function<void(const std::string&)> m_take;
};

}  // namespace tessaron::frame::qt
