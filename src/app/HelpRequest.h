#pragma once

#include <string>

namespace tessaron::app {

// The help file of a program: its full path with the extension of the file name replaced
// by ".HLP", or ".HLP" appended when the file name has none. A dot in a folder name is
// not an extension.
std::string HelpFilePathFor(const std::string& programPath);

// The viewer that shows a topic of a help file. Returns false when it cannot be started.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual bool ShowTopic(const std::string& helpFile, unsigned topic) = 0;
};

// Opens the help file with the desktop's handler for files (xdg-open), started directly
// with the file as its one argument, never through a shell. A file handler has no notion
// of a topic number, so the topic does not travel. A help file that does not exist counts
// as a viewer that cannot be started: the handler would fail without a word to the user.
class DesktopHelpViewer : public HelpViewer {
public:
    explicit DesktopHelpViewer(std::string program = "xdg-open");
    bool ShowTopic(const std::string& helpFile, unsigned topic) override;

private:
    std::string m_program;
};

}  // namespace tessaron::app
