#pragma once

#include <QIcon>
#include <deque>
#include <memory>

#include "form/FormBinding.h"
#include "plan/FormExchange.h"
#include "plan/MessageSink.h"
#include "plan/SplitSettings.h"
#include "receive/ReceivedSet.h"
#include "split/SplitRun.h"
#include "ui/FileChooser.h"
#include "ui/TemplateDialog.h"
#include "ui/WaitCursor.h"

class QAction;
class QLineEdit;

namespace tessaron::ui {

// The main dialog, built from template 102. It owns the split settings, the two files of
// the split run and the application icon, shows and reads the settings through the form
// exchange, shows the program's messages and the wait cursor, and binds the commands of
// its buttons.
class SplitterDialog : public TemplateDialog,
                       public FormExchange,
                       public FormControls,
                       public MessageSink,
                       public WaitCursorHost,
                       public NextFolderChooser {
    Q_OBJECT

public:
    explicit SplitterDialog(QWidget* parent = nullptr);
    ~SplitterDialog() override;

    // FormExchange: the dialog's exchange in the read or the write direction.
    bool ReadForm() override;
    void WriteForm() override;

    // MessageSink: a message box owned by this dialog.
    MessageAnswer ShowMessage(const Message& message, MessageKind kind) override;

    // WaitCursorHost: nests; every Begin needs its End, and the destructor ends any left.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // NextFolderChooser: the folder chooser "Insert the next disk and choose its folder",
    // when the parts of a split go on on another disk.
    std::optional<std::string> ChooseNextFolder(std::int32_t firstPart) override;

    // A command of the window menu: the About command (16 to 31) opens the About box, the
    // join command the join of a set, the checksums command turns the split's checksum file
    // on or off; every other goes to the default handling.
    void OnSysCommand(unsigned nID, std::intptr_t lParam) override;

    // Takes the file at `path` that reached the program from outside its choosers (its
    // argument, or a file dropped on the dialog): a join script or checksum file that the
    // receiving side reads as a set opens the join window for it (one in that form that
    // cannot be used shows why), and any other file becomes the source exactly as a choice
    // of it in the source chooser does; a name that does not exist gets the chooser's own
    // message. A failure goes to the dispatch's report, as one of the browse command's does.
    void OpenFile(const std::string& path);

    SplitSettings& Settings() { return m_settings; }
    const SplitSettings& Settings() const { return m_settings; }
    SplitFiles& Files() { return m_files; }
    const QIcon& Icon() const { return m_hIcon; }

    // Replaces the file dialogs (tests).
    void SetFileChooser(std::unique_ptr<FileChooser> chooser);
    FileChooser& Chooser() { return *m_fileChooser; }

    // An observer that also hears every report of a split, on the thread that copies
    // (tests slow a split down with it); none when null.
    void SetSplitWatch(SplitProgress* watch) { m_splitWatch = watch; }

    // FormControls over the widgets.
    std::string GetText(FormField field) const override;
    void SetText(FormField field, const std::string& text) override;
    int GetCheckedPosition(FormField group) const override;
    void SetCheckedPosition(FormField group, int position) override;
    void RejectField(FormField field, const Message& message) override;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    // Enter issues OK; the main dialog neither reads the form nor closes on it.
    void OnOK() override;

    // The commands of the buttons, bound in the handler table to their clicks. The browse
    // commands fill the source (measured) or the destination from the file choosers and
    // write the form without reading it; the mode commands recalculate and then leave
    // only the new mode's fields editable; a unit button re-expresses the part size;
    // Calculate runs the checks of a split; Split runs it.
    void OnBrowseSource();
    void OnBrowseDest();
    void OnModeBySize();
    void OnModeByCount();
    void OnModeByTime();
    void OnUnitChanged();
    void OnCalculate();
    void OnSplit();

private:
    // The window menu's "Собрать из частей…": a chooser for a join script or checksum file,
    // then the join window for its set.
    void OnJoinFromParts();
    // Runs the join window for `set` over the dialog.
    void OpenJoinWindow(ReceivedSet set);
    // The source chosen as `chosen`: measured and, when it can be used, planned.
    void TakeSource(const ChosenFile& chosen);
    QLineEdit* EditOf(FormField field) const;
    void AttachSizingEdits();
    // Makes the sizing edits of `mode` editable and the others read-only.
    void ArrangeSizingEdits(SplitMode mode);

    SplitSettings m_settings;
    SplitFiles m_files;
    QIcon m_hIcon;
    // Whether the split writes the checksum file: the window menu's "Контрольные суммы",
    // remembered between runs; its entry, once the menu is made.
    bool m_bChecksums = false;
    QAction* m_checksumsEntry = nullptr;
    // The four sizing edits, attached at the first exchange; the mode commands switch
    // their read-only state through them.
    QLineEdit* m_editPartSize = nullptr;
    QLineEdit* m_editKbps = nullptr;
    QLineEdit* m_editPartCount = nullptr;
    QLineEdit* m_editMinutes = nullptr;
    std::unique_ptr<FileChooser> m_fileChooser;
    SplitProgress* m_splitWatch = nullptr;
    std::deque<WaitCursor> m_waitCursors;
};

}  // namespace tessaron::ui
