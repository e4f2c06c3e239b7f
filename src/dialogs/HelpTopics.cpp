#include "dialogs/HelpTopics.h"

namespace tessaron::dialogs {

unsigned HelpTopicOf(const frame::HelpContext& context) {
    if (context.dropsHelp) return 0;
    if (context.messageNumber != 0) return kHelpTopicMessageBase + context.messageNumber;
    if (context.dialogTemplate > 0)
        return kHelpTopicDialogBase + static_cast<unsigned>(context.dialogTemplate);
    return 0;
}

}  // namespace tessaron::dialogs
