#pragma once

namespace tessaron::frame {

// What the program keeps between its runs, in the user's settings (made by the side: on
// Linux $XDG_CONFIG_HOME/tessaron/tessaron.conf): whether the dialog's split writes the
// checksum file. Off until the user turns it on.
bool RememberedChecksums();
void RememberChecksums(bool on);

}  // namespace tessaron::frame
