#pragma once

#include <memory>
#include <optional>
#include <string>

#include "receive/ReceiveProgress.h"
#include "receive/ReceivedSet.h"
#include "ui/FileChooser.h"
#include "ui/TemplateDialog.h"

namespace tessaron::ui {

// The join window, built from template 130, for one received set: it shows the set (the
// name of the file it rebuilds, its parts and their total size, its checksum file) and
// where the rebuilt file goes, by default the source's name in the folder of the parts as
// the script puts it there; "Путь" chooses another place. "Собрать" joins the parts there
// with the split's progress window, "Проверить" only checks them against the checksum
// file (and the rebuilt file, at that output and beside the parts). Each outcome ends in
// one message box; an output that exists is replaced only when the user says so; a cancel
// leaves nothing and shows nothing.
class JoinWindow : public TemplateDialog {
    Q_OBJECT

public:
    explicit JoinWindow(ReceivedSet set, QWidget* parent = nullptr);
    ~JoinWindow() override;

    const ReceivedSet& Set() const { return m_set; }
    // The output as chosen (by default the source's name beside the parts).
    const std::string& OutputPath() const { return m_strOutputPath; }

    // Replaces the file dialogs (tests).
    void SetFileChooser(std::unique_ptr<FileChooser> chooser);
    // An observer that also hears every report of a join or a check, on the thread that
    // reads (tests slow a run down with it); none when null.
    void SetRunWatch(ReceiveProgress* watch) { m_runWatch = watch; }

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    // Enter issues OK; the window neither reads nor closes on it.
    void OnOK() override;

    void OnBrowseOutput();
    void OnJoin();
    void OnVerify();

private:
    ReceivedSet m_set;
    std::string m_strOutputPath;
    std::string m_strPartBytes;  // empty while the parts cannot all be looked at
    std::unique_ptr<FileChooser> m_fileChooser;
    ReceiveProgress* m_runWatch = nullptr;
};

// What a file given to the program from outside its choosers is (its argument, a drop, the
// join chooser): a set that the join window takes, a set that cannot be used or a file that
// cannot be read (with the reader's message), or another file, which is a source to split.
struct OpenedFile {
    enum class Kind { Set, UnusableSet, Other };
    Kind kind = Kind::Other;
    std::optional<ReceivedSet> set;
    Message refusal{};  // why it is no set, or no usable one
};

// Reads `path` with the receiving side's reader of sets. A file that the reader does not
// take for a script or checksum file of the split's form is Other; one in that form that
// cannot be used (names outside its folder, a checksum file beside it that lists another
// split, a script whose line ends were changed), and one that cannot be read, is
// UnusableSet.
OpenedFile LookAtOpenedFile(const std::string& path);

}  // namespace tessaron::ui
