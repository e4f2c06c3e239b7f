#include "cli/TerminalForm.h"

#include "cli/TerminalMessages.h"

namespace tessaron::cli {

namespace {

// The option through which the user gives a field's value.
const char* OptionOf(FormField field) {
    switch (field) {
        case FormField::Kbps:
            return "--kbps";
        case FormField::PartCount:
            return "--count";
        case FormField::PartSize:
            return "--size";
        case FormField::Minutes:
            return "--minutes";
        case FormField::FileSize:
            return "--file-size";
        default:
            return nullptr;
    }
}

// The terminal form reports rejected fields itself, with their option; the table form's
// own message sink is never asked.
class NoMessages : public MessageSink {
public:
    MessageAnswer ShowMessage(const Message&, MessageKind) override { return MessageAnswer::Ok; }
};

MessageSink& Unused() {
    static NoMessages sink;
    return sink;
}

}  // namespace

TerminalForm::TerminalForm(SplitSettings& settings, TextOut& err)
    : TableForm(settings, Unused()), m_err(err) {}

void TerminalForm::RejectField(FormField field, const Message& message) {
    const char* option = OptionOf(field);
    WriteErrorLines(m_err, option ? std::string(option) + ": " + message.text : message.text);
}

}  // namespace tessaron::cli
