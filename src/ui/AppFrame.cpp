/*
 * The constructor publishes the object through one global pointer; the free functions read it and
 * fall back when it is null.
 */
#include "ui/AppFrame.h"

#include "ui/TemplateDialog.h"
#include "version/Version.h"

namespace tessaron::ui {

namespace {
AppFrame* g_current = nullptr;
}

AppFrame::AppFrame() {
    g_current = this;
}

AppFrame::~AppFrame() {
    // Leaves a later object's registration in place.
    if (g_current == this) g_current = nullptr;
}

AppFrame* AppFrame::Current() {
    return g_current;
}

std::string AppTitle() {
    if (AppFrame* app = AppFrame::Current()) return app->Title();
    return version::kAppTitle;
}

QWidget* MessageOwner() {
    if (AppFrame* app = AppFrame::Current()) return app->MainWnd();
    return nullptr;
}

}  // namespace tessaron::ui
