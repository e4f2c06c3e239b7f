/*
 * Maps string numbers to the version constants through one switch; a new number needs its own
 * case, or its text is empty.
 */
#include "frame/Resources.h"

#include "version/Version.h"

namespace tessaron::frame {

std::string LoadStringResource(int id) {
    switch (id) {
        case IDS_ABOUTBOX:
            return version::kAboutMenuText;
        case IDS_VERSION:
            return version::kVersionText;
        case IDS_APP_TITLE:
            return version::kAppTitle;
        default:
            return std::string();
    }
}

}  // namespace tessaron::frame
