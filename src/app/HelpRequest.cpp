#include "app/HelpRequest.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "platform/Path.h"

namespace tessaron::app {

namespace {

// The start of the file name in a path: what precedes it is its folder as written, kept
// byte for byte (a bare name has none).
std::size_t NameStart(const std::string& path) {
    return path.size() - FileNameOf(path).size();
}

// The position of the file name's extension dot, or npos. A leading dot makes a hidden
// name, not an extension.
std::size_t ExtensionDot(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && dot > NameStart(path) ? dot : std::string::npos;
}

}  // namespace

std::string HelpFilePathFor(const std::string& programPath) {
    return programPath.substr(0, ExtensionDot(programPath)) + ".HLP";
}

std::string GuideFolderFor(const std::string& helpFile) {
    const std::size_t nameStart = NameStart(helpFile);
    const std::string name =
        helpFile.substr(nameStart, ExtensionDot(helpFile) - nameStart);  // npos: to the end
    return helpFile.substr(0, nameStart) + TESSARON_GUIDE_FROM_PROGRAM + "/" + name;
}

DesktopHelpViewer::DesktopHelpViewer(std::string program) : m_program(std::move(program)) {}

bool DesktopHelpViewer::ShowTopic(const std::string& helpFile, unsigned topic) {
    const GuidePlace place = GuidePlaceFor(topic);
    const QFileInfo page(QString::fromStdString(GuideFolderFor(helpFile) + "/" + place.page));
    if (!page.isFile()) return false;
    QUrl link = QUrl::fromLocalFile(page.canonicalFilePath());
    if (!place.section.empty()) link.setFragment(QString::fromStdString(place.section));
    return QProcess::startDetached(QString::fromStdString(m_program),
                                   QStringList{link.toString(QUrl::FullyEncoded)});
}

}  // namespace tessaron::app
