#include "dialogs/JoinWindow.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "dialogs/JoinTemplate.h"
#include "frame/BackgroundRun.h"
#include "frame/Resources.h"
#include "platform/Path.h"
#include "receive/Join.h"
#include "receive/SetParts.h"
#include "receive/ShownName.h"
#include "receive/Verify.h"

namespace tessaron::dialogs {

using frame::BackgroundRun;
using frame::BoxButtons;
using frame::BoxIcon;
using frame::ChosenFile;
using frame::RunSide;

namespace {

using Entry = frame::Dialog::CommandEntry<JoinWindow>;

// The reports of a join or a check, handed to the window's side of the run; the verdicts
// of a check, kept for the message at its end.
class RunReports : public VerifyObserver {
public:
    RunReports(RunSide& side, ReceiveProgress* watch) : m_side(side), m_watch(watch) {}

    ProgressAnswer OnProgress(const ReceiveProgressReport& report) override {
        // The part's name comes from the set: escaped, as everywhere else it is shown.
        const bool goOn =
            m_side.Report({report.file, report.fileCount, ShownName(FileNameOf(report.path)),
                           report.bytesDone, report.bytesTotal, report.rebuiltFileAmong});
        if (m_watch && m_watch->OnProgress(report) == ProgressAnswer::Cancel)
            return ProgressAnswer::Cancel;
        return goOn ? ProgressAnswer::Continue : ProgressAnswer::Cancel;
    }

    void OnVerified(const VerifiedFile& file) override { verdicts.push_back(file); }

    std::vector<VerifiedFile> verdicts;

private:
    RunSide& m_side;
    ReceiveProgress* m_watch;
};

// The box of an outcome that is not Done: a set that is not whole or not as listed is a
// warning, anything that cannot be used or read an error.
BoxIcon IconOf(ReceiveOutcome outcome) {
    return outcome == ReceiveOutcome::Refused ? BoxIcon::Exclamation : BoxIcon::Stop;
}

// The box's words for the outcome of a join that is not Done: those of the result, but
// for what the command line words as a matter of its options.
Message BoxMessageOf(const JoinResult& result) {
    if (result.message.id == MessageId::JoinOutputNotReplaceable)
        return MessageWith(MessageId::JoinOutputNeverReplaced, {ShownName(result.path)});
    return result.message;
}

// The most lines of files that did not match that a check's box lists; the rest are
// counted.
constexpr std::size_t kMostVerdictLines = 10;

// What a check that did not pass says: the line of each part that failed or is missing,
// and of a rebuilt file that failed, or why one could not be read. A rebuilt file that is
// not there is no failure: the parts may not have been joined yet.
Message VerdictsMessage(const ReceivedSet& set, const std::vector<VerifiedFile>& verdicts) {
    std::set<std::string> parts;
    for (const std::string& name : set.partNames) parts.insert(set.PathOf(name));
    std::string text;
    std::size_t listed = 0;
    std::size_t more = 0;
    for (const VerifiedFile& file : verdicts) {
        if (file.verdict == FileVerdict::Ok) continue;
        if (file.verdict == FileVerdict::Missing && parts.count(file.path) == 0) continue;
        if (listed == kMostVerdictLines) {
            ++more;
            continue;
        }
        if (!text.empty()) text += '\n';
        text += file.line.text;
        if (file.failure) text += "\n" + file.failure->text;
        ++listed;
    }
    if (more > 0)
        text += "\n" + MessageWith(MessageId::VerifyMoreFiles, {std::to_string(more)}).text;
    return MessageWith(MessageId::VerifyFilesDiffer, {text});
}

}  // namespace

JoinWindow::JoinWindow(ReceivedSet set, frame::Dialog* owner)
    : Dialog(JoinTemplate(), owner),
      m_set(std::move(set)),
      m_strOutputPath(m_set.PathOf(m_set.sourceName)),
      m_fileChooser(frame::MakeSystemFileChooser()) {
    static const Entry kCommands[] = {
        {IDC_JOIN_BROWSE, &JoinWindow::OnBrowseOutput},
        {IDC_JOIN, &JoinWindow::OnJoin},
        {IDC_JOIN_VERIFY, &JoinWindow::OnVerify},
    };
    BindCommands<JoinWindow>(kCommands);
}

JoinWindow::~JoinWindow() = default;

void JoinWindow::SetFileChooser(std::unique_ptr<frame::FileChooser> chooser) {
    m_fileChooser = std::move(chooser);
}

bool JoinWindow::OnInitDialog() {
    // The parts' total, where every part is there to be counted; the join and the check
    // say what is wrong with the others.
    const SetParts parts = LookAtParts(m_set);
    if (parts.result.ok()) m_strPartBytes = std::to_string(parts.bytes);
    Dialog::OnInitDialog();  // the first exchange
    GetWindow().SetIcon(frame::IDR_MAINFRAME);
    return true;  // the first tab stop, "Путь", takes the focus
}

bool JoinWindow::DoDataExchange(bool saveAndValidate) {
    if (saveAndValidate) return true;  // nothing on the window can be typed
    const auto show = [this](int id, const std::string& text) { SetItemText(id, text); };
    // Names from the set come from outside: shown with anything that could disguise them
    // escaped.
    show(IDC_JOIN_SOURCE, ShownName(m_set.sourceName));
    show(IDC_JOIN_PART_COUNT, std::to_string(m_set.partNames.size()));
    show(IDC_JOIN_PART_BYTES, m_strPartBytes);
    show(IDC_JOIN_CHECKSUMS, m_set.checksumPath.empty()
                                 ? MessageOf(MessageId::JoinNoChecksumFile).text
                                 : ShownName(FileNameOf(m_set.checksumPath)));
    // Where the join writes: an existing folder gets the source's name inside it.
    show(IDC_JOIN_OUTPUT, ShownName(JoinOutputPath(m_set, m_strOutputPath)));
    return true;
}

void JoinWindow::OnOK() {}

void JoinWindow::OnBrowseOutput() {
    const std::optional<ChosenFile> chosen = m_fileChooser->ChooseSave(*this);
    // The window takes the keyboard back, and a screen reader says where the user is.
    GetWindow().TakeKeyboardBack(true);
    if (!chosen) return;
    m_strOutputPath = chosen->path;
    UpdateData(false);
}

void JoinWindow::OnJoin() {
    JoinRequest request;
    request.output = m_strOutputPath;
    for (;;) {
        JoinResult result;
        BackgroundRun(*this).Execute([&](RunSide& side) {
            RunReports reports(side, m_runWatch);
            result = Join(m_set, request, &reports);
        });
        switch (result.outcome) {
            case ReceiveOutcome::Done: {
                const MessageId done =
                    m_set.hasDigests() ? MessageId::JoinDoneChecked : MessageId::JoinDoneUnchecked;
                ShowBox(MessageWith(done, {std::to_string(m_set.partNames.size()),
                                           ShownName(result.outputPath)}),
                        BoxIcon::Information, BoxButtons::Ok);
                return;
            }
            case ReceiveOutcome::Cancelled:
                return;  // a cancelled join leaves nothing and says nothing, as a split
            case ReceiveOutcome::Refused:
                // An output that exists: the user says whether it goes.
                if (result.outputExists && !request.replace) {
                    const Message question =
                        MessageWith(MessageId::JoinReplaceOutput, {ShownName(result.path)});
                    if (ShowBox(question, BoxIcon::Question, BoxButtons::YesNo) !=
                        MessageAnswer::Yes) {
                        return;
                    }
                    request.replace = true;
                    continue;
                }
                [[fallthrough]];
            case ReceiveOutcome::Unusable:
            case ReceiveOutcome::FileFailure:
                ShowBox(BoxMessageOf(result), IconOf(result.outcome), BoxButtons::Ok);
                return;
        }
        return;
    }
}

void JoinWindow::OnVerify() {
    ReceiveResult result;
    std::vector<VerifiedFile> verdicts;
    BackgroundRun(*this).Execute([&](RunSide& side) {
        RunReports reports(side, m_runWatch);
        // The rebuilt file is looked for at the output shown, not in the program's folder.
        result = Verify(m_set, &reports, JoinOutputPath(m_set, m_strOutputPath));
        verdicts = std::move(reports.verdicts);
    });
    switch (result.outcome) {
        case ReceiveOutcome::Done: {
            const auto matched = std::count_if(
                verdicts.begin(), verdicts.end(),
                [](const VerifiedFile& file) { return file.verdict == FileVerdict::Ok; });
            ShowBox(

                MessageWith(MessageId::VerifyAllMatch,
                            {std::to_string(matched), ShownName(FileNameOf(m_set.checksumPath))}),
                BoxIcon::Information, BoxButtons::Ok);
            return;
        }
        case ReceiveOutcome::Cancelled:
            return;
        case ReceiveOutcome::Refused:
        case ReceiveOutcome::Unusable:
        case ReceiveOutcome::FileFailure:
            // An outcome of the verdicts has no message of its own: the files say it.
            ShowBox(

                result.message.text.empty() ? VerdictsMessage(m_set, verdicts) : result.message,
                IconOf(result.outcome), BoxButtons::Ok);
            return;
    }
}

}  // namespace tessaron::dialogs
