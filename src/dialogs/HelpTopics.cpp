/*
 * Turns the state at an F1 press into a topic number, and that number into a page and section of
 * the guide. The bases keep dialog and message topics in separate ranges.
 */
#include "dialogs/HelpTopics.h"

#include "dialogs/AboutTemplate.h"
#include "dialogs/JoinTemplate.h"
#include "dialogs/SplitterTemplate.h"

namespace tessaron::dialogs {

unsigned HelpTopicOf(const frame::HelpContext& context) {
    if (context.dropsHelp) return 0;
    // A message showing over a dialog wins, so this test precedes the template's.
    if (context.messageNumber != 0) return kHelpTopicMessageBase + context.messageNumber;
    if (context.dialogTemplate > 0)
        return kHelpTopicDialogBase + static_cast<unsigned>(context.dialogTemplate);
    return 0;
}

GuidePlace GuidePlaceFor(unsigned topic) {
    if (topic == kHelpTopicDialogBase + IDD_SPLITTER_DIALOG) return {"dialog.html", "main-dialog"};
    if (topic == kHelpTopicDialogBase + IDD_ABOUTBOX) return {"dialog.html", "about-box"};
    // Both bounds matter: 0x30005 gives "message-5", while the bare base 0x30000 and anything from
    // 0x40000 up open the contents.
    if (topic == kHelpTopicDialogBase + IDD_JOIN_DIALOG) return {"receiving.html", "linux"};
    // A message's topic: the base plus its help number, which names its section.
    if (topic > kHelpTopicMessageBase && topic < kHelpTopicMessageBase + 0x10000)
        return {"messages.html", "message-" + std::to_string(topic - kHelpTopicMessageBase)};
    return {"index.html", ""};
}

}  // namespace tessaron::dialogs
