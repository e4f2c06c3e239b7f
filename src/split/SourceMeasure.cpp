#include "split/SourceMeasure.h"

#include <utility>

#include "platform/FileException.h"

namespace tessaron {

SourceMeasure MeasureSource(File& file, const std::string& path) {
    try {
        file.Open(path, OpenMode::ReadDenyWrite);
    } catch (const FileException& e) {
        // The open refuses a folder with the system's code for it: a front end may word that
        // apart.
        Message refusal = ErrorOpeningInputMessage(path);
        refusal.osError = e.osError();
        return {IsFolderError(e.osError()) ? MeasureStatus::Folder : MeasureStatus::NotOpened, 0,
                std::move(refusal)};
    }
    std::uint64_t length = 0;
    try {
        length = file.GetLength64();
    } catch (...) {
        file.Abort();
        throw;
    }
    file.Close();  // a failure of close leaves like any other file failure
    return {MeasureStatus::Measured, length, std::nullopt};
}

}  // namespace tessaron
