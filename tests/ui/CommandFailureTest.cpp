// The dispatch point and the application's report of a failure that escapes a handler,
// driven through a small dialog built on the same framework.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>
#include <new>
#include <stdexcept>

#include "UiTestSupport.h"
#include "frame/Exceptions.h"
#include "frame/qt/DialogWindow.h"
#include "platform/FileException.h"

namespace tessaron::test {
namespace {

using namespace ui;

constexpr int kThrowId = 3001;
constexpr int kCountId = 3002;

// The two buttons carry the ids that ProbeDialog binds to handlers. The edit field's id, 4000, has
// no entry in that command table.
constexpr ControlTemplate kProbeRows[] = {
    {kThrowId, ControlKind::PushButton, "&Fail", 10, 10, 50, 14, style::kTabStop},
    {kCountId, ControlKind::PushButton, "&Count", 70, 10, 50, 14, style::kTabStop},
    {4000, ControlKind::Edit, nullptr, 10, 30, 110, 14, style::kBorder | style::kTabStop},
};
constexpr DialogTemplate kProbeTemplate{
    150, "Probe", 130, 50, "MS Sans Serif", 8, window::kCaption | window::kSysMenu, kProbeRows};

// A dialog whose reactions each test swaps in: `fail` runs on the Fail button and on one system
// command, `exchange` stands in for the data exchange, and `count` shows that a later command
// still reached its handler. The defaults do nothing and succeed, so a test sets only the part it
// wants to break.
class ProbeDialog : public Dialog {
public:
    ProbeDialog() : Dialog(kProbeTemplate) {
        static const CommandEntry<ProbeDialog> kCommands[] = {
            {kThrowId, &ProbeDialog::OnFail},
            {kCountId, &ProbeDialog::OnCount},
        };
        BindCommands<ProbeDialog>(kCommands);
    }
    std::function<void()> fail = [] {};
    std::function<bool(bool)> exchange = [](bool) { return true; };
    int count = 0;

    void OnSysCommand(unsigned nID, std::intptr_t lParam) override {
        // The mask drops the low four bits, so 0x0010 to 0x001F all match; 0x0013, for example,
        // becomes 0x0010. When `fail` throws, the base class call below is skipped.
        if ((nID & 0xFFF0u) == 0x0010) fail();
        Dialog::OnSysCommand(nID, lParam);
    }

protected:
    bool DoDataExchange(bool save) override { return exchange(save); }

private:
    void OnFail() { fail(); }
    void OnCount() { ++count; }
};

// Member order matters: `app` is declared first, so it is built before `dialog` and destroyed
// after it. The destructor body runs before either member goes, which clears the main window
// pointer while the dialog still exists.
struct Probe {
    Probe() {
        app.StartUp(kProgramPath);
        app.SetMainWnd(&dialog);
    }
    ~Probe() { app.SetMainWnd(nullptr); }
    app::SplitterApp app;
    ProbeDialog dialog;
};

struct FailureCase {
    const char* name;
    std::function<void()> fail;
    const char* text;  // nullptr: nothing is shown
    QMessageBox::Icon icon;
    // The number expected with the box. For the file failures it is 61856 plus a per-cause offset,
    // so AccessDenied gives 61861 and HardIO 61866; the other cases expect 0.
    unsigned number;
};

const FailureCase kFailures[] = {
    {"file failure with a path",
     [] { throw FileException(FileCause::AccessDenied, 13, std::string("/srv/out/part.bat")); },
     "Access to /srv/out/part.bat was denied: Permission denied", QMessageBox::Critical, 61856 + 5},
    {"file failure without a path", [] { throw FileException(FileCause::HardIO, 5, std::nullopt); },
     "A hardware I/O error was reported while accessing an unnamed file: Input/output error",
     QMessageBox::Critical, 61856 + 10},
    {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory.", QMessageBox::Warning, 0},
    {"the exchange's silent stop", [] { throw ExchangeStopped(); }, nullptr, QMessageBox::NoIcon,
     0},
    {"a failure with its own text", [] { throw std::runtime_error("Disk on fire"); },
     "Disk on fire", QMessageBox::Critical, 0},
    {"a failure without a text", [] { throw 42; }, "Internal application error.",
     QMessageBox::Critical, 0},
};

// Each case gets a fresh Probe, so a count of 1 at the end can only come from the click made after
// that case's failure.
TEST(CommandFailure, is_reported_and_the_dialog_stays_usable) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        Probe probe;
        ProbeDialog& d = probe.dialog;
        d.fail = c.fail;
        ASSERT_TRUE(d.Create());
        WindowOf(d).show();
        std::vector<BoxSeen> boxes;
        bool onTop = false;
        QWidget* owner = nullptr;
        {
            // The flag and the parent are read from the box inside the callback and kept in
            // locals, because the checks run after this scope has ended.
            BoxAnswerer answerer(boxes, QMessageBox::Ok, [&](QMessageBox* box) {
                onTop = WindowOf(*box).windowFlags() & Qt::WindowStaysOnTopHint;
                owner = WindowOf(*box).parentWidget();
            });
            QTest::mouseClick(WindowOf(d).GetDlgItem<QPushButton>(kThrowId), Qt::LeftButton);
            // With no box expected, events are processed for another 30 ms while the answerer is
            // still alive, so a box that opened late would be recorded too.
            if (c.text == nullptr) QTest::qWait(30);
        }
        if (c.text == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.text);
            EXPECT_EQ(boxes[0].title, "Tessaron");
            EXPECT_EQ(boxes[0].icon, c.icon);
            EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
            EXPECT_EQ(boxes[0].number, c.number);
            EXPECT_EQ(owner, &WindowOf(d));
            EXPECT_EQ(onTop, c.icon == QMessageBox::Warning);  // out of memory stays on top
        }
        EXPECT_TRUE(WindowOf(d).isVisible());
        EXPECT_FALSE(d.IsEnded());
        QTest::mouseClick(WindowOf(d).GetDlgItem<QPushButton>(kCountId), Qt::LeftButton);
        EXPECT_EQ(d.count, 1);
    }
}

// An int carries no message of its own, so the text shown is the fallback, which varies with the
// route. Both OnCommand routes return 1 despite the failure, while the system command returns 0.
TEST(CommandFailure, fallback_text_depends_on_where_the_message_came_from) {
    Probe probe;
    ProbeDialog& d = probe.dialog;
    d.fail = [] { throw 42; };
    ASSERT_TRUE(d.Create());
    WindowOf(d).show();
    struct Case {
        std::function<int()> send;
        const char* text;
        int result;
    };
    const Case cases[] = {
        {[&] { return d.OnCommand(kThrowId, CommandSource::Control); },
         "Internal application error.", 1},
        {[&] { return d.OnCommand(kThrowId, CommandSource::NoControl); }, "Command failed.", 1},
        {[&] { return d.SendSysCommand(0x0013); }, "Internal application error.", 0},
    };
    for (const Case& c : cases) {
        std::vector<BoxSeen> boxes;
        BoxAnswerer answerer(boxes);
        EXPECT_EQ(c.send(), c.result);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_FALSE(d.IsEnded());
    }
}

TEST(CommandFailure, an_exchange_that_runs_out_of_memory_says_so_and_reads_false) {
    Probe probe;
    ProbeDialog& d = probe.dialog;
    ASSERT_TRUE(d.Create());
    // The explicit `-> bool` is needed: a lambda that only throws would deduce void, which does
    // not convert to `std::function<bool(bool)>`.
    d.exchange = [](bool) -> bool { throw std::bad_alloc(); };
    std::vector<BoxSeen> boxes;
    {
        BoxAnswerer answerer(boxes);
        EXPECT_FALSE(d.UpdateData(true));
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Out of memory.");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);

    d.exchange = [](bool) -> bool { throw ExchangeStopped(); };
    EXPECT_FALSE(d.UpdateData(true));
    EXPECT_EQ(boxes.size(), 1u);
    // The exchanging state must be cleared even when the exchange leaves by an exception.
    EXPECT_FALSE(d.IsExchanging());
}

TEST(CommandFailure, a_first_write_that_fails_ends_the_dialog_with_minus_one) {
    Probe probe;
    ProbeDialog& d = probe.dialog;
    // Set before DoModal, since the failure has to strike while the dialog is opening. One box is
    // reported and the modal call returns instead of waiting for the user.
    d.exchange = [](bool) -> bool { throw std::bad_alloc(); };
    std::vector<BoxSeen> boxes;
    BoxAnswerer answerer(boxes);
    EXPECT_EQ(d.DoModal(), -1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(WindowOf(d).isVisible());
}

}  // namespace
}  // namespace tessaron::test
