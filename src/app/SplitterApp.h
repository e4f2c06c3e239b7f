#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "app/HelpRequest.h"
#include "frame/AppFrame.h"

namespace tessaron::app {

// The application object: exactly one for the whole process. `StartUp` records the
// title and the help file path and takes over the F1 key; `InitInstance` runs the main
// dialog until it ends. It answers the help command; the framework's application object
// reports every failure that escapes a command handler.
class SplitterApp : public frame::AppFrame {
public:
    SplitterApp();
    ~SplitterApp() override;

    // Start-up before InitInstance; needs the QApplication. `programPath` is the full
    // path of the program file; `fileToOpen`, the file named on the command line, if any.
    void StartUp(const std::string& programPath,
                 std::optional<std::string> fileToOpen = std::nullopt);

    // Creates the main dialog, makes it the main window, runs it modally and destroys it.
    // A file named on the command line is opened by the dialog once it shows, so that its
    // messages show over it. Returns false: there is no message loop of the application's
    // own to run afterwards.
    bool InitInstance();

    const std::string& Title() const override { return m_pszAppName; }
    const std::string& HelpFilePath() const { return m_pszHelpFilePath; }

    // A cancel signal came (see CancelSignals): the run under way is cancelled as its
    // "Отмена" does, and every window ends, so that InitInstance returns once the run has
    // removed what it wrote. Questions shown meanwhile end answered No.
    void OnCancelSignal();

    bool OnCmdMsg(int id) override;

    // The help command: the topic of the numbered message that shows, or of the window
    // with the focus, handed to the help viewer.
    void OnHelp();
    // The topic that OnHelp would ask for now; 0 when it would ask for nothing.
    unsigned CurrentHelpTopic() const;

    void SetHelpViewer(std::unique_ptr<HelpViewer> viewer);

private:
    std::string m_pszAppName;
    std::string m_pszHelpFilePath;
    std::optional<std::string> m_fileToOpen;
    std::unique_ptr<HelpViewer> m_helpViewer;
    std::unique_ptr<QObject> m_helpKey;
};

}  // namespace tessaron::app
