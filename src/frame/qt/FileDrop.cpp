#include "frame/qt/FileDrop.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace tessaron::frame::qt {

namespace {

// Takes the drag as a copy, or as a link where the dragging program offers no copy; false
// when it offers neither.
bool AcceptWithoutMove(QDropEvent& drag) {
    const Qt::DropActions offered = drag.possibleActions();
    if (offered & Qt::CopyAction) {
        drag.setDropAction(Qt::CopyAction);
    } else if (offered & Qt::LinkAction) {
        drag.setDropAction(Qt::LinkAction);
    } else {
        return false;
    }
    drag.accept();
    return true;
}

}  // namespace

std::optional<std::string> DroppedFile(const QMimeData& data) {
    if (!data.hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QUrl& url = urls.front();
    if (url.host().isEmpty()) {
        // The path's bytes as the link carries them: a name that is not UTF-8 stays
        // percent-encoded in the link and would not survive the toolkit's strings.
        const QByteArray path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (path.isEmpty()) return std::nullopt;
        return path.toStdString();
    }
    const QString path = url.toLocalFile();
    if (path.isEmpty()) return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

FileDropTarget::FileDropTarget(QWidget& window, std::function<void(const std::string&)> take)
    : QObject(&window), m_window(window), m_take(std::move(take)) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->acceptDrops()) control->installEventFilter(this);
    }
}

bool FileDropTarget::eventFilter(QObject* /*watched*/, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drag = static_cast<QDropEvent*>(event);
    const QMimeData* data = drag->mimeData();
    if (!data || !data->hasUrls()) return false;
    const std::optional<std::string> file = DroppedFile(*data);
    if (!file || !AcceptWithoutMove(*drag)) {
        drag->ignore();
        return true;
    }
    if (type == QEvent::Drop) {
        QTimer::singleShot(0, &m_window, [take = m_take, path = *file] { take(path); });
    }
    return true;
}

}  // namespace tessaron::frame::qt
