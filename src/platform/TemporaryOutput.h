#pragma once

#include <string>

#include "platform/File.h"

namespace tessaron {

// Whether a temporary output may be a file without a name.
enum class TemporaryName {
    // Without a name where the file system allows it (nothing to find, race or leave
    // behind), else with one.
    WhereNeeded,
    // Always with a name of its own in the folder: the form used where a file without a
    // name cannot be made.
    Always,
};

// How publishing a temporary output ended when it did not fail.
enum class PublishResult {
    Done,
    // Something has the output's name already (and publishing was not to replace it).
    TargetExists,
    // The output's name holds what may not be replaced: a folder, a device, a named pipe, a
    // socket.
    TargetNotReplaceable,
    // The temporary name no longer leads to the file written, or the output's name did not
    // lead to it after the rename: another program changed the folder meanwhile.
    Changed,
};

// A new, empty file in the folder of `outputPath`, open for writing and reading back, that
// takes the output's name only when Publish is called and that is never opened again by a
// name: a link put at its name cannot redirect its writes. Until it is published, nobody
// else can open it; when this object ends unpublished, the file goes (a file without a name
// vanishes with its descriptor; a named one is removed only while its name still leads to
// it). The file's failures name the output.
class TemporaryOutput {
public:
    // Throws FileException naming the folder when the file cannot be made there.
    explicit TemporaryOutput(const std::string& outputPath,
                             TemporaryName naming = TemporaryName::WhereNeeded);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    File& file() { return m_file; }
    // Whether the file has a name of its own in the folder until it is published.
    bool named() const { return !m_name.empty(); }

    // Gives the file the output's name; with `replace`, a regular file or a symbolic link
    // there is replaced (a link is replaced, never followed), anything else is left. A file
    // with a name of its own is renamed in one step, and only while its name still leads to
    // it; one without is linked to the output's name, after what was there is removed when
    // it is to be replaced. The file is closed, and a failure of close (the data may not
    // have been stored) leaves no output. Other failures throw FileException naming the
    // output. A file that was not published goes when this object ends.
    PublishResult Publish(bool replace);

private:
    // A name for the temporary file that no file of the folder is likely to have.
    static std::string RandomName();
    void CreateNamed();
    // Links the unnamed file to the output's name; false when something has that name.
    bool LinkToOutput();
    // Closes the file once it is linked to the output's name; a failure of close removes
    // that name again.
    PublishResult Linked();
    // Closes the file; a failure names the output.
    void Close();
    PublishResult PublishNamed(bool replace);

    std::string m_output;
    std::string m_folder;
    std::string m_name;  // the file's own name in the folder; empty while it has none
    File m_file;
    FileId m_id{};
    bool m_published = false;
};

}  // namespace tessaron
