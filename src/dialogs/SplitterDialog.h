#pragma once

#include <deque>
#include <memory>

#include "dialogs/OpenedFile.h"
#include "form/FormBinding.h"
#include "frame/Dialog.h"
#include "frame/FileChooser.h"
#include "frame/WaitCursor.h"
#include "plan/FormExchange.h"
#include "plan/MessageSink.h"
#include "plan/SplitSettings.h"
#include "receive/ReceivedSet.h"
#include "split/SplitRun.h"

namespace tessaron::dialogs {

// The main dialog, built from template 102. It owns the split settings and the two files of
// the split run, shows and reads the settings through the form exchange, shows the
// program's messages and the wait cursor, binds the commands of its buttons, and carries
// the window menu's join, checksums and About entries.
class SplitterDialog : public frame::Dialog,
                       public FormExchange,
                       public FormControls,
                       public MessageSink,
                       public WaitCursorHost,
                       public NextFolderChooser {
public:
    SplitterDialog();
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
    // argument, or a file dropped on the dialog) as WhatOpens decides. A failure goes to the
    // dispatch's report, as one of the browse command's does.
    void OpenFile(const std::string& path);
    // The same once WhatOpens has decided.
    void Open(FileFromOutside file);
    // A drop: OpenFile.
    void OnDropFile(const std::string& path) override;

    SplitSettings& Settings() { return m_settings; }
    const SplitSettings& Settings() const { return m_settings; }
    SplitFiles& Files() { return m_files; }
    // Whether the split writes the checksum file (the window menu's "Контрольные суммы").
    bool Checksums() const { return m_bChecksums; }

    // Replaces the file dialogs (tests).
    void SetFileChooser(std::unique_ptr<frame::FileChooser> chooser);
    frame::FileChooser& Chooser() { return *m_fileChooser; }

    // An observer that also hears every report of a split, on the thread that copies
    // (tests slow a split down with it); none when null.
    void SetSplitWatch(SplitProgress* watch) { m_splitWatch = watch; }

    // FormControls over the controls.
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
    void TakeSource(const frame::ChosenFile& chosen);
    // Makes the sizing edits of `mode` editable and the others read-only.
    void ArrangeSizingEdits(SplitMode mode);

    SplitSettings m_settings;
    SplitFiles m_files;
    // Whether the split writes the checksum file: the window menu's "Контрольные суммы",
    // remembered between runs.
    bool m_bChecksums = false;
    std::unique_ptr<frame::FileChooser> m_fileChooser;
    SplitProgress* m_splitWatch = nullptr;
    std::deque<frame::WaitCursor> m_waitCursors;
};

}  // namespace tessaron::dialogs
