#pragma once

namespace tessaron::ui {

// What the program keeps between its runs, in the user's settings (on Linux
// $XDG_CONFIG_HOME/tessaron/tessaron.conf): whether the dialog's split writes the checksum
// file. Off until the user turns it on.
bool RememberedChecksums();
void RememberChecksums(bool on);

}  // namespace tessaron::ui
