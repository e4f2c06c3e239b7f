#include "app/HelpRequest.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace tessaron::app {

std::string HelpFilePathFor(const std::string& programPath) {
    const std::size_t nameStart = programPath.rfind('/');
    const std::size_t from = nameStart == std::string::npos ? 0 : nameStart + 1;
    const std::size_t dot = programPath.rfind('.');
    // A leading dot makes a hidden name, not an extension.
    if (dot != std::string::npos && dot > from) return programPath.substr(0, dot) + ".HLP";
    return programPath + ".HLP";
}

DesktopHelpViewer::DesktopHelpViewer(std::string program) : m_program(std::move(program)) {}

bool DesktopHelpViewer::ShowTopic(const std::string& helpFile, unsigned /*topic*/) {
    const QString file = QString::fromStdString(helpFile);
    if (!QFileInfo(file).isFile()) return false;
    return QProcess::startDetached(QString::fromStdString(m_program), QStringList{file});
}

}  // namespace tessaron::app
