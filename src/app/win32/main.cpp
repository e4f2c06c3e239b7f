#include <optional>
#include <string>
#include <vector>

#include "WindowsApp.h"
#include "frame/win32/Program.h"

// The one application object, created before start-up and alive until the process ends.
tessaron::app::WindowsApp theApp;

int main() {
    // The first argument names a file to open (Explorer's "Open with", a file dropped on
    // the program's icon).
    const std::vector<std::string> arguments = tessaron::frame::win32::ProgramArguments();
    std::optional<std::string> fileToOpen;
    if (!arguments.empty()) fileToOpen = arguments.front();
    theApp.InitInstance(fileToOpen);
    return 0;
}
