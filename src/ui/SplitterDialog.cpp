#include "ui/SplitterDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <optional>

#include "plan/Plan.h"
#include "receive/ShownName.h"
#include "split/SourceMeasure.h"
#include "split/SplitChecksums.h"
#include "ui/AboutDialog.h"
#include "ui/AboutTemplate.h"
#include "ui/Accessibility.h"
#include "ui/BackgroundSplit.h"
#include "ui/FileDrop.h"
#include "ui/JoinWindow.h"
#include "ui/MessageBox.h"
#include "ui/Remembered.h"
#include "ui/Resources.h"
#include "ui/SplitterTemplate.h"
#include "ui/WindowMenu.h"

namespace tessaron::ui {

namespace {

// The control of each bound field, in the order of FormField.
constexpr std::array<int, kFormFieldCount> kFieldControls{
    IDC_SOURCE_PATH, IDC_DEST_PATH, IDC_MODE_BY_SIZE, IDC_UNIT_BYTES, IDC_KBPS,
    IDC_PART_COUNT,  IDC_PART_SIZE, IDC_MINUTES,      IDC_FILE_SIZE,
};

int ControlOf(FormField field) {
    return kFieldControls[static_cast<std::size_t>(field)];
}

using Entry = TemplateDialog::CommandEntry<SplitterDialog>;

}  // namespace

SplitterDialog::SplitterDialog(QWidget* parent)
    : TemplateDialog(SplitterTemplate(), parent),
      m_hIcon(LoadIconResource(IDR_MAINFRAME)),
      m_bChecksums(RememberedChecksums()),
      m_fileChooser(std::make_unique<DesktopFileChooser>()) {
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
    TemplateDialog::OnInitDialog();  // the first WriteForm
    // The title bar's menu belongs to the desktop here: the join from parts and the About
    // entry go to the dialog's own window menu, after its standard commands.
    auto* sysMenu = new WindowMenu(*this);
    sysMenu->AppendSeparator();
    sysMenu->AppendEntry(IDM_JOIN, QString::fromUtf8(kJoinMenuText));
    m_checksumsEntry = sysMenu->AppendEntry(IDM_CHECKSUMS, QString::fromUtf8(kChecksumsMenuText));
    m_checksumsEntry->setCheckable(true);
    m_checksumsEntry->setChecked(m_bChecksums);
    const QString aboutMenu = LoadString(IDS_ABOUTBOX);
    if (!aboutMenu.isEmpty()) {
        sysMenu->AppendSeparator();
        sysMenu->AppendEntry(IDM_ABOUTBOX, aboutMenu);
    }
    setWindowIcon(m_hIcon);  // one icon for the large and the small image
    // The file is taken once the drop has ended; a run or a box that began meanwhile keeps
    // the dialog's settings as they are.
    new FileDropTarget(*this, [this](const std::string& path) {
        if (TakesInput(*this)) OpenFile(path);
    });
    WriteForm();
    return true;  // the first tab stop, the source browse button, takes the focus
}

bool SplitterDialog::DoDataExchange(bool saveAndValidate) {
    AttachSizingEdits();
    if (saveAndValidate) return ReadFormFrom(*this, m_settings);
    WriteFormTo(*this, m_settings);
    return true;
}

void SplitterDialog::AttachSizingEdits() {
    if (m_editPartSize) return;
    m_editPartSize = GetDlgItem<QLineEdit>(IDC_PART_SIZE);
    m_editKbps = GetDlgItem<QLineEdit>(IDC_KBPS);
    m_editPartCount = GetDlgItem<QLineEdit>(IDC_PART_COUNT);
    m_editMinutes = GetDlgItem<QLineEdit>(IDC_MINUTES);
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
        activateWindow();
    } else if ((nID & 0xFFF0u) == IDM_JOIN) {
        OnJoinFromParts();
    } else if ((nID & 0xFFF0u) == IDM_CHECKSUMS) {
        m_bChecksums = !m_bChecksums;
        // The entry checks itself when it is chosen; a command sent otherwise sets it too.
        if (m_checksumsEntry) m_checksumsEntry->setChecked(m_bChecksums);
        RememberChecksums(m_bChecksums);
    } else {
        TemplateDialog::OnSysCommand(nID, lParam);
    }
}

MessageAnswer SplitterDialog::ShowMessage(const Message& message, MessageKind kind) {
    return ShowMessageOfKind(this, message, kind);
}

void SplitterDialog::BeginWaitCursor() {
    m_waitCursors.emplace_back();
}

void SplitterDialog::EndWaitCursor() {
    if (!m_waitCursors.empty()) m_waitCursors.pop_back();
}

void SplitterDialog::SetFileChooser(std::unique_ptr<FileChooser> chooser) {
    m_fileChooser = std::move(chooser);
}

QLineEdit* SplitterDialog::EditOf(FormField field) const {
    return GetDlgItem<QLineEdit>(ControlOf(field));
}

std::string SplitterDialog::GetText(FormField field) const {
    const QLineEdit* edit = EditOf(field);
    return edit ? edit->text().toStdString() : std::string();
}

void SplitterDialog::SetText(FormField field, const std::string& text) {
    if (QLineEdit* edit = EditOf(field)) {
        edit->setText(QString::fromStdString(text));
        // A replaced text is shown from its start, so that a long number or path in a
        // narrow field shows its first digits, not its last ones.
        edit->setCursorPosition(0);
    }
}

int SplitterDialog::GetCheckedPosition(FormField group) const {
    return GetCheckedRadio(ControlOf(group));
}

void SplitterDialog::SetCheckedPosition(FormField group, int position) {
    CheckRadio(ControlOf(group), position);
}

void SplitterDialog::RejectField(FormField field, const Message& message) {
    ShowMessageBox(this, message, BoxIcon::Exclamation, BoxButtons::Ok);
    if (QLineEdit* edit = EditOf(field)) {
        // The box has gone; its owner takes the keyboard back before the field the focus.
        activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

void SplitterDialog::OnBrowseSource() {
    const std::optional<ChosenFile> chosen = m_fileChooser->ChooseOpen(this);
    // The dialog takes the keyboard back, and a screen reader says where the user is.
    ReturnKeyboardTo(*this);
    if (chosen) TakeSource(*chosen);
}

void SplitterDialog::OpenFile(const std::string& path) {
    const DispatchMessage message{MessageType::Command, IDC_BROWSE_SOURCE, CommandSource::Control};
    DispatchToHandler(message, [&] {
        const std::optional<ChosenFile> file = FileNamedFromOutside(path);
        if (!file) {
            // The name comes from outside: shown escaped, as every such name.
            ShowMessage(MessageWith(MessageId::ChooserFileNotFound, {ShownName(path)}),
                        MessageKind::Warning);
            return;
        }
        // A set of parts opens the join window; any other file is a source.
        OpenedFile opened = LookAtOpenedFile(file->path);
        switch (opened.kind) {
            case OpenedFile::Kind::Set:
                OpenJoinWindow(std::move(*opened.set));
                return;
            case OpenedFile::Kind::UnusableSet:
                ShowMessage(opened.refusal, MessageKind::Error);
                return;
            case OpenedFile::Kind::Other:
                TakeSource(*file);
                return;
        }
    });
}

void SplitterDialog::OnJoinFromParts() {
    const std::optional<ChosenFile> chosen = m_fileChooser->ChooseSet(this);
    // The dialog takes the keyboard back, and a screen reader says where the user is.
    ReturnKeyboardTo(*this);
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
    activateWindow();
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
    const std::optional<ChosenFile> chosen = m_fileChooser->ChooseSave(this);
    // The dialog takes the keyboard back, and a screen reader says where the user is.
    ReturnKeyboardTo(*this);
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
    m_editPartSize->setReadOnly(mode != BySize);
    m_editPartCount->setReadOnly(mode != ByCount);
    m_editMinutes->setReadOnly(mode != ByTime);
    m_editKbps->setReadOnly(mode != ByTime);
}

void SplitterDialog::OnUnitChanged() {
    ConvertPartSizeUnit(m_settings, *this);
}

void SplitterDialog::OnCalculate() {
    // The same checks as a split, with their messages; the answer is not needed.
    static_cast<void>(CheckBeforeSplit(m_settings, *this, *this));
}

void SplitterDialog::OnSplit() {
    BackgroundSplit split(*this, *this, *this, *this, m_splitWatch);
    const SplitOutcome outcome =
        split.Execute([this](FormExchange& form, MessageSink& messages, WaitCursorHost& cursor,
                             SplitProgress& progress) {
            // With "Контрольные суммы" on, the checksum file as `tessaron-cli split
            // --checksums` writes it, after the script; its hashing begins beside the parts.
            std::optional<SplitChecksums> checksums;
            if (m_bChecksums) checksums.emplace(m_settings);
            return RunSplit(m_settings, form, messages, m_files, cursor, &progress, PartSelection{},
                            checksums ? &*checksums : nullptr);
        });
    // A finished and a cancelled run show nothing; a screen reader says which it was. Every
    // other outcome has shown its message.
    std::optional<Message> said;
    if (outcome == SplitOutcome::Done) {
        said = CliSplitDoneMessage(m_settings.m_nPartCount, m_settings.m_strDestPath, m_bChecksums);
    } else if (outcome == SplitOutcome::Cancelled) {
        said = MessageOf(MessageId::CliCancelled);
    }
    if (said) AnnounceAtFocus(*this, QString::fromStdString(said->text));
}

}  // namespace tessaron::ui
