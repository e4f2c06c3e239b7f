#include "dialogs/SplitterDialog.h"

#include <array>
#include <cstdint>
#include <optional>

#include "dialogs/AboutDialog.h"
#include "dialogs/AboutTemplate.h"
#include "dialogs/BackgroundSplit.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/Remembered.h"
#include "frame/Resources.h"
#include "plan/Plan.h"
#include "split/SourceMeasure.h"
#include "split/SplitChecksums.h"

namespace tessaron::dialogs {

using frame::ChosenFile;

namespace {

// The control of each bound field, in the order of FormField.
constexpr std::array<int, kFormFieldCount> kFieldControls{
    IDC_SOURCE_PATH, IDC_DEST_PATH, IDC_MODE_BY_SIZE, IDC_UNIT_BYTES, IDC_KBPS,
    IDC_PART_COUNT,  IDC_PART_SIZE, IDC_MINUTES,      IDC_FILE_SIZE,
};

int ControlOf(FormField field) {
    return kFieldControls[static_cast<std::size_t>(field)];
}

using Entry = frame::Dialog::CommandEntry<SplitterDialog>;

}  // namespace

SplitterDialog::SplitterDialog()
    : Dialog(SplitterTemplate()),
      m_bChecksums(frame::RememberedChecksums()),
      m_fileChooser(frame::MakeSystemFileChooser()) {
    static const Entry kCommands[] = {
        {IDC_BROWSE_SOURCE, &SplitterDialog::OnBrowseSource},
        {IDC_BROWSE_DEST, &SplitterDialog::OnBrowseDest},
        {IDC_SPLIT, &SplitterDialog::OnSplit},
        {IDC_MODE_BY_COUNT, &SplitterDialog::OnModeByCount},
        {IDC_MODE_BY_SIZE, &SplitterDialog::OnModeBySize},
        {IDC_MODE_BY_TIME, &SplitterDialog::OnModeByTime},
        {IDC_CALCULATE, &SplitterDialog::OnCalculate},
        {IDC_UNIT_BYTES, &SplitterDialog::OnUnitChanged},
        {IDC_UNIT_KB, &SplitterDialog::OnUnitChanged},
        {IDC_UNIT_MB, &SplitterDialog::OnUnitChanged},
    };
    BindCommands<SplitterDialog>(kCommands);
}

SplitterDialog::~SplitterDialog() = default;

bool SplitterDialog::OnInitDialog() {
    Dialog::OnInitDialog();  // the first WriteForm
    // The join from parts, the checksums switch and the About entry go to the dialog's
    // window menu, after its standard commands.
    frame::Window& window = GetWindow();
    window.AppendMenuSeparator();
    window.AppendMenuEntry(IDM_JOIN, kJoinMenuText, false);
    window.AppendMenuEntry(IDM_CHECKSUMS, kChecksumsMenuText, true);
    window.CheckMenuEntry(IDM_CHECKSUMS, m_bChecksums);
    const std::string aboutMenu = frame::LoadStringResource(frame::IDS_ABOUTBOX);
    if (!aboutMenu.empty()) {
        window.AppendMenuSeparator();
        window.AppendMenuEntry(IDM_ABOUTBOX, aboutMenu, false);
    }
    window.SetIcon(frame::IDR_MAINFRAME);  // one icon for the large and the small image
    // A dropped file is taken once the drop has ended, while the dialog takes input.
    window.AcceptDroppedFiles();
    WriteForm();
    return true;  // the first tab stop, the source browse button, takes the focus
}

bool SplitterDialog::DoDataExchange(bool saveAndValidate) {
    if (saveAndValidate) return ReadFormFrom(*this, m_settings);
    WriteFormTo(*this, m_settings);
    return true;
}

bool SplitterDialog::ReadForm() {
    return UpdateData(true);
}
void SplitterDialog::WriteForm() {
    UpdateData(false);
}

void SplitterDialog::OnOK() {}

void SplitterDialog::OnSysCommand(unsigned nID, std::intptr_t lParam) {
    if ((nID & 0xFFF0u) == IDM_ABOUTBOX) {
        AboutDialog dlgAbout;
        dlgAbout.DoModal();  // the result is not used
        // The owner takes the keyboard back, and with it the control that had the focus.
        GetWindow().TakeKeyboardBack(false);
    } else if ((nID & 0xFFF0u) == IDM_JOIN) {
        OnJoinFromParts();
    } else if ((nID & 0xFFF0u) == IDM_CHECKSUMS) {
        m_bChecksums = !m_bChecksums;
        // The entry checks itself when it is chosen; a command sent otherwise sets it too.
        GetWindow().CheckMenuEntry(IDM_CHECKSUMS, m_bChecksums);
        frame::RememberChecksums(m_bChecksums);
    } else {
        Dialog::OnSysCommand(nID, lParam);
    }
}

MessageAnswer SplitterDialog::ShowMessage(const Message& message, MessageKind kind) {
    return frame::ShowMessageOfKind(this, message, kind);
}

void SplitterDialog::BeginWaitCursor() {
    m_waitCursors.emplace_back();
}

void SplitterDialog::EndWaitCursor() {
    if (!m_waitCursors.empty()) m_waitCursors.pop_back();
}

void SplitterDialog::SetFileChooser(std::unique_ptr<frame::FileChooser> chooser) {
    m_fileChooser = std::move(chooser);
}

std::string SplitterDialog::GetText(FormField field) const {
    return GetItemText(ControlOf(field));
}

void SplitterDialog::SetText(FormField field, const std::string& text) {
    SetItemText(ControlOf(field), text);
}

int SplitterDialog::GetCheckedPosition(FormField group) const {
    return GetCheckedRadio(ControlOf(group));
}

void SplitterDialog::SetCheckedPosition(FormField group, int position) {
    CheckRadio(ControlOf(group), position);
}

void SplitterDialog::RejectField(FormField field, const Message& message) {
    ShowBox(message, frame::BoxIcon::Exclamation, frame::BoxButtons::Ok);
    const int id = ControlOf(field);
    if (GetWindow().HasItem(id)) {
        // The box has gone; its owner takes the keyboard back before the field the focus.
        GetWindow().TakeKeyboardBack(false);
        GetWindow().FocusItem(id, true);
    }
}

void SplitterDialog::OnBrowseSource() {
    const std::optional<ChosenFile> chosen = m_fileChooser->ChooseOpen(*this);
    // The dialog takes the keyboard back, and a screen reader says where the user is.
    GetWindow().TakeKeyboardBack(true);
    if (chosen) TakeSource(*chosen);
}

void SplitterDialog::OpenFile(const std::string& path) {
    const frame::DispatchMessage message{frame::MessageType::Command, IDC_BROWSE_SOURCE,
                                         frame::CommandSource::Control};
    frame::DispatchToHandler(message, [&] { Open(WhatOpens(path)); });
}

void SplitterDialog::Open(FileFromOutside file) {
    const frame::DispatchMessage message{frame::MessageType::Command, IDC_BROWSE_SOURCE,
                                         frame::CommandSource::Control};
    frame::DispatchToHandler(message, [&] {
        switch (file.opens) {
            case FileFromOutside::Opens::Nothing:
                ShowMessage(file.message, MessageKind::Warning);
                return;
            case FileFromOutside::Opens::JoinWindow:
                OpenJoinWindow(std::move(*file.set));
                return;
            case FileFromOutside::Opens::Refusal:
                ShowMessage(file.message, MessageKind::Error);
                return;
            case FileFromOutside::Opens::Source:
                TakeSource(*file.source);
                return;
        }
    });
}

void SplitterDialog::OnDropFile(const std::string& path) {
    OpenFile(path);
}

void SplitterDialog::OnJoinFromParts() {
    const std::optional<ChosenFile> chosen = m_fileChooser->ChooseSet(*this);
    // The dialog takes the keyboard back, and a screen reader says where the user is.
    GetWindow().TakeKeyboardBack(true);
    if (!chosen) return;
    OpenedFile opened = LookAtOpenedFile(chosen->path);
    if (opened.kind != OpenedFile::Kind::Set) {
        // The reader's own words for a file that is no set, or no usable one.
        ShowMessage(opened.refusal, MessageKind::Error);
        return;
    }
    OpenJoinWindow(std::move(*opened.set));
}

void SplitterDialog::OpenJoinWindow(ReceivedSet set) {
    JoinWindow window(std::move(set), this);
    window.DoModal();  // the result is not used
    // The owner takes the keyboard back, and with it the control that had the focus.
    GetWindow().TakeKeyboardBack(false);
}

void SplitterDialog::TakeSource(const ChosenFile& chosen) {
    // The path, the name and the length of the source change together, and only once the
    // chosen file has been measured: a choice that fails leaves the previous source whole,
    // so that the join script never rebuilds one file under another file's name.
    // A failure of measuring or closing has no message of ours: the dispatch reports it.
    const SourceMeasure measured = MeasureSource(m_files.m_fileSource, chosen.path);
    if (measured.refusal) {
        ShowMessage(*measured.refusal, MessageKind::Error);
        return;
    }

    m_settings.m_strSourcePath = chosen.path;
    m_settings.m_strSourceName = chosen.name;
    m_settings.m_qwSourceLength = measured.length;
    // Written before any read: values typed since the last read give way to the settings.
    WriteForm();
    Recalculate(m_settings, *this);
}

void SplitterDialog::OnBrowseDest() {
    const std::optional<ChosenFile> chosen = m_fileChooser->ChooseSave(*this);
    // The dialog takes the keyboard back, and a screen reader says where the user is.
    GetWindow().TakeKeyboardBack(true);
    if (!chosen) return;
    m_settings.m_strDestPath = chosen->path;
    m_settings.m_strDestName = chosen->name;
    WriteForm();  // nothing is opened, created or recalculated
}

void SplitterDialog::OnModeBySize() {
    Recalculate(m_settings, *this);
    ArrangeSizingEdits(BySize);
}

void SplitterDialog::OnModeByCount() {
    Recalculate(m_settings, *this);
    ArrangeSizingEdits(ByCount);
}

void SplitterDialog::OnModeByTime() {
    Recalculate(m_settings, *this);
    ArrangeSizingEdits(ByTime);
}

void SplitterDialog::ArrangeSizingEdits(SplitMode mode) {
    // Only the field of the quantity the user sizes by may be edited; the transfer time
    // comes with its rate.
    frame::Window& window = GetWindow();
    window.SetItemReadOnly(IDC_PART_SIZE, mode != BySize);
    window.SetItemReadOnly(IDC_PART_COUNT, mode != ByCount);
    window.SetItemReadOnly(IDC_MINUTES, mode != ByTime);
    window.SetItemReadOnly(IDC_KBPS, mode != ByTime);
}

void SplitterDialog::OnUnitChanged() {
    ConvertPartSizeUnit(m_settings, *this);
}

void SplitterDialog::OnCalculate() {
    // The same checks as a split, with their messages; the answer is not needed.
    static_cast<void>(CheckBeforeSplit(m_settings, *this, *this));
}

std::optional<std::string> SplitterDialog::ChooseNextFolder(std::int32_t firstPart) {
    (void)firstPart;
    const std::optional<std::string> folder =
        m_fileChooser->ChooseFolder(*this, MessageOf(MessageId::ChooseNextDisk).text);
    // The dialog takes the keyboard back, and a screen reader says where the user is.
    GetWindow().TakeKeyboardBack(true);
    return folder;
}

void SplitterDialog::OnSplit() {
    BackgroundSplit split(*this, *this, *this, *this, *this, m_splitWatch);
    // Parts that do not fit in the destination's folder may go on on other disks, each
    // chosen when the one before is full (after the user's Yes to the question).
    SplitMedia media;
    const SplitOutcome outcome =
        split.Execute([&](FormExchange& form, MessageSink& messages, WaitCursorHost& cursor,
                          SplitProgress& progress, NextFolderChooser& nextFolder) {
            // With "Контрольные суммы" on, the checksum file as `tessaron-cli split
            // --checksums` writes it, after the script; its hashing begins beside the parts.
            std::optional<SplitChecksums> checksums;
            if (m_bChecksums) checksums.emplace(m_settings);
            media.chooser = &nextFolder;
            return RunSplit(m_settings, form, messages, m_files, cursor, &progress, PartSelection{},
                            checksums ? &*checksums : nullptr, &media);
        });
    // A finished run over one folder and a cancelled one show nothing; a screen reader says
    // which it was. A set over several folders shows which parts went where, and a cancel
    // of one what the finished folders keep. Every other outcome has shown its message.
    std::optional<Message> said;
    if (outcome == SplitOutcome::Done) {
        said = MediaDoneMessage(m_settings, media, m_bChecksums);
        if (media.used.size() > 1)
            frame::ShowMessageBox(this, *said, frame::BoxIcon::Information, frame::BoxButtons::Ok);
    } else if (outcome == SplitOutcome::Cancelled) {
        said = MediaCancelledMessage(media);
        if (media.finished > 0)
            frame::ShowMessageBox(this, *said, frame::BoxIcon::Information, frame::BoxButtons::Ok);
    }
    if (said) GetWindow().AnnounceAtFocus(said->text);
}

}  // namespace tessaron::dialogs
