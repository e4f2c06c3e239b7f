#include "frame/Dialog.h"

#include <cstdio>
#include <new>

#include "frame/Exceptions.h"

namespace tessaron::frame {

namespace {

// Counts a running exchange for as long as it lives, whichever way the exchange ends.
class ExchangeScope {
public:
    explicit ExchangeScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~ExchangeScope() { --m_depth; }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    int& m_depth;
};

}  // namespace

int DispatchToHandler(const DispatchMessage& message, const std::function<void()>& handler) {
    try {
        handler();
        return message.type == MessageType::Command ? 1 : 0;
    } catch (...) {
        if (AppFrame* app = AppFrame::Current()) {
            return app->ReportCommandFailure(std::current_exception(), message);
        }
        // No application object (a dialog driven on its own): a failure must still not
        // escape into the window system's message loop.
        std::fputs("tessaron: a command failed with no application to report it\n", stderr);
        return message.type == MessageType::Command ? 1 : 0;
    }
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, Dialog* owner)
    : m_template(dialogTemplate), m_owner(owner), m_window(MakeWindow(*this, owner)) {}

Dialog::~Dialog() = default;

bool Dialog::Create() {
    if (!m_created) {
        m_window->CreateControls();
        m_created = true;
        if (OnInitDialog()) m_window->FocusFirstTabStop();
        // The template asks for no position of its own: the window opens centred on the
        // screen.
        m_window->Place();
    }
    return !m_ended;
}

int Dialog::DoModal() {
    if (!Create()) return m_endResult;
    return m_window->RunModal();
}

void Dialog::EndDialog(int result) {
    m_ended = true;
    m_endResult = result;
    m_window->EndModal(result);
}

bool Dialog::UpdateData(bool saveAndValidate) {
    ExchangeScope scope(m_exchangeDepth);
    try {
        return DoDataExchange(saveAndValidate);
    } catch (const ExchangeStopped&) {
        return false;
    } catch (const std::bad_alloc&) {
        ShowBox(MessageOf(MessageId::OutOfMemory), BoxIcon::Exclamation, BoxButtons::Ok);
        return false;
    }
}

bool Dialog::OnInitDialog() {
    if (!UpdateData(false)) EndDialog(-1);
    return true;
}

bool Dialog::DoDataExchange(bool /*saveAndValidate*/) {
    return true;
}

void Dialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void Dialog::OnPaint(Canvas& /*canvas*/) {}

void Dialog::OnDropFile(const std::string& /*path*/) {}

int Dialog::OnCommand(int id, CommandSource source) {
    // Clicks that an exchange causes (or that arrive while its message shows) are not
    // commands of the user; nor are those that an assistive tool's action causes while the
    // dialog takes no input (a run holds it, another modal window blocks it), which the
    // mouse and the keyboard cannot give then.
    if (source == CommandSource::Control && (IsExchanging() || !m_window->TakesInput())) return 0;
    const DispatchMessage message{MessageType::Command, id, source};
    return DispatchToHandler(message, [this, id] { RunCommand(id); });
}

void Dialog::RunCommand(int id) {
    for (const Binding& binding : m_commands) {
        if (binding.id == id) {
            binding.handler();
            return;
        }
    }
    if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    } else if (AppFrame* app = AppFrame::Current()) {
        app->OnCmdMsg(id);
    }
}

void Dialog::OnSysCommand(unsigned nID, std::intptr_t /*lParam*/) {
    // The desktop moves, sizes and minimises the window itself; closing is ours.
    if ((nID & 0xFFF0u) == SC_CLOSE) RunCommand(IDCANCEL);
}

int Dialog::SendSysCommand(unsigned nID, std::intptr_t lParam) {
    const DispatchMessage message{MessageType::SysCommand, static_cast<int>(nID),
                                  CommandSource::NoControl};
    return DispatchToHandler(message, [this, nID, lParam] { OnSysCommand(nID, lParam); });
}

void Dialog::Paint(Canvas& canvas) {
    DispatchToHandler({MessageType::Paint, 0, CommandSource::NoControl},
                      [this, &canvas] { OnPaint(canvas); });
}

MessageAnswer Dialog::ShowBox(const Message& message, BoxIcon icon, BoxButtons buttons,
                              const BoxOptions& options) {
    return ShowMessageBox(this, message, icon, buttons, options);
}

}  // namespace tessaron::frame
