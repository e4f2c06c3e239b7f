#pragma once

#include <string>

#include "dialogs/HelpTopics.h"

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

// A place in the user's guide for a help topic (dialogs/HelpTopics.h: both programs' F1
// opens the same sections).
using dialogs::GuidePlace;
using dialogs::GuidePlaceFor;

// The folder of the user's guide that stands for a help file: the guide is installed in
// the data folder beside the program's folder (the same relative path in the build
// folder), in a folder named like the help file without its extension.
std::string GuideFolderFor(const std::string& helpFile);

// Shows the guide's page and section for the topic with the desktop's handler for files
// and links (xdg-open), started directly with a file: link to the section as its one
// argument, never through a shell. The help file itself is a name only: on this
// desktop the guide stands in for it. A guide page that does not exist counts as a
// viewer that cannot be started: the handler would fail without a word to the user.
class DesktopHelpViewer : public HelpViewer {
public:
    explicit DesktopHelpViewer(std::string program = "xdg-open");
    bool ShowTopic(const std::string& helpFile, unsigned topic) override;

private:
    std::string m_program;
};

}  // namespace tessaron::app
