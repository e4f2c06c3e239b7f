// The dialogs' behaviour over the fake side of the framework, as one table of cases: what
// the user does, then the message boxes that showed (by kind and message), the fields, the
// focus, what a screen reader was told and which dialogs ran over the main one.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeSide.h"
#include "ScriptedChooser.h"
#include "TestSupport.h"
#include "dialogs/AboutTemplate.h"
#include "dialogs/HelpTopics.h"
#include "dialogs/JoinTemplate.h"
#include "dialogs/JoinWindow.h"
#include "dialogs/SplitterDialog.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/Resources.h"

namespace tessaron::test {
namespace {

using namespace dialogs;
using frame::BoxIcon;

// A box as the table names it: its kind and its message.
struct Box {
    BoxIcon icon;
    MessageId id;
    friend bool operator==(const Box&, const Box&) = default;
};

void PrintTo(const Box& box, std::ostream* os) {
    *os << "{icon " << static_cast<int>(box.icon) << ", message " << static_cast<int>(box.id)
        << "}";
}

// The read-only state of the sizing edits: part size, count, minutes, kbps.
using Arrangement = std::array<bool, 4>;
constexpr Arrangement kBySize{false, true, true, true};
constexpr Arrangement kByCount{true, false, true, true};
constexpr Arrangement kByTime{true, true, false, false};

// The main dialog as the program starts it, over the fake side, with its choosers scripted
// and the process-wide memories as at start.
class Harness {
public:
    Harness() {
        FakeSide::Get().Reset();
        ResetProcessMemories();
        auto scripted = std::make_unique<ScriptedChooser>();
        chooser = scripted.get();
        dialog.emplace();
        dialog->SetFileChooser(std::move(scripted));
        app.SetMainWnd(&*dialog);
        dialog->Create();
    }
    ~Harness() { app.SetMainWnd(nullptr); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    FakeWindow& Window() { return FakeWindow::Of(*dialog); }
    std::string Text(int id) { return Window().ItemText(id); }
    void Click(int id) { Window().Click(id); }
    void Type(int id, const std::string& text) { Window().Type(id, text); }

    // A source of `size` bytes in the test's folder, chosen in the source chooser.
    std::string ChooseSource(std::uint64_t size) {
        const std::string path = dir / "src";
        if (size < 1'000'000) {
            WriteFileBytes(path, PatternBytes(static_cast<std::size_t>(size)));
        } else {
            MakeSparseSource(path, size);
        }
        chooser->open.queue.push_back(ScriptedChooser::Chosen(path));
        Click(IDC_BROWSE_SOURCE);
        return path;
    }
    std::string ChooseDest(const std::string& name = "part") {
        const std::string path = dir / name;
        chooser->save.queue.push_back(ScriptedChooser::Chosen(path));
        Click(IDC_BROWSE_DEST);
        return path;
    }
    // A source of `size` bytes cut into parts of `partBytes` bytes named "part".
    void PlanInBytes(std::uint64_t size, const std::string& partBytes) {
        ChooseSource(size);
        ChooseDest();
        Click(IDC_UNIT_BYTES);
        Type(IDC_PART_SIZE, partBytes);
    }
    int PartsWritten() {
        int parts = 0;
        while (parts < 677 && PathExists(dir / ("part" + Suffix(parts)))) ++parts;
        return parts;
    }
    Arrangement ReadOnlyState() {
        FakeWindow& w = Window();
        return {w.IsItemReadOnly(IDC_PART_SIZE), w.IsItemReadOnly(IDC_PART_COUNT),
                w.IsItemReadOnly(IDC_MINUTES), w.IsItemReadOnly(IDC_KBPS)};
    }

    TempDir dir;
    FakeApp app;
    ScriptedChooser* chooser = nullptr;
    std::optional<SplitterDialog> dialog;
};

struct Case {
    const char* name;
    std::function<void(Harness&)> act;
    std::vector<Box> boxes = {};             // every box that showed, in order
    std::map<int, std::string> fields = {};  // fields shown afterwards
    int focus = 0;                           // the control with the focus afterwards; 0: any
    std::optional<Arrangement> readOnly = std::nullopt;
    std::vector<int> modals = {};              // dialogs run over the main one, in order
    std::function<void(Harness&)> check = {};  // what else the case shows
};

const std::map<int, std::string> kDefaultFields{
    {IDC_SOURCE_PATH, ""},   {IDC_DEST_PATH, ""}, {IDC_FILE_SIZE, "0"}, {IDC_PART_COUNT, "2"},
    {IDC_PART_SIZE, "1.44"}, {IDC_MINUTES, "0"},  {IDC_KBPS, "28.8"},
};

// A read of the form after `field` was given `typed`: refused with `message`, the field
// focused with its text selected.
Case Refusal(const char* name, int field, const char* typed, MessageId message) {
    return {name,
            [field, typed](Harness& h) {
                h.Window().SetItemText(field, typed);
                EXPECT_FALSE(h.dialog->ReadForm());
            },
            {{BoxIcon::Exclamation, message}},
            {},
            field,
            std::nullopt,
            {},
            [](Harness& h) { EXPECT_TRUE(h.Window().selected); }};
}

// Calculate for a source of `size` bytes in parts of one byte, the question answered No.
Case Parts(const char* name, std::uint64_t size, std::vector<Box> boxes) {
    return {name,
            [size](Harness& h) {
                h.PlanInBytes(size, "1");
                h.Click(IDC_CALCULATE);
            },
            std::move(boxes),
            {{IDC_PART_COUNT, std::to_string(size)}},
            0,
            std::nullopt,
            {},
            [](Harness& h) { EXPECT_EQ(h.PartsWritten(), 0); }};
}

const Box kOver50{BoxIcon::Exclamation, MessageId::Over50Parts};

const Case kCases[] = {
    {"defaults",
     [](Harness&) {},
     {},
     kDefaultFields,
     IDC_BROWSE_SOURCE,
     kBySize,
     {},
     [](Harness& h) {
         EXPECT_EQ(h.dialog->GetCheckedRadio(IDC_MODE_BY_SIZE), 0);
         EXPECT_EQ(h.dialog->GetCheckedRadio(IDC_UNIT_BYTES), 2);
         EXPECT_EQ(h.Window().icon, frame::IDR_MAINFRAME);
         EXPECT_TRUE(h.Window().takesDrops);
         std::vector<unsigned> entries;
         for (const FakeMenuEntry& entry : h.Window().menu) entries.push_back(entry.id);
         EXPECT_EQ(entries, (std::vector<unsigned>{IDM_JOIN, IDM_CHECKSUMS, IDM_ABOUTBOX}));
         EXPECT_FALSE(h.Window().IsMenuEntryChecked(IDM_CHECKSUMS));
     }},
    {"a source chosen is measured and planned",
     [](Harness& h) { h.ChooseSource(10'000'000); },
     {},
     {{IDC_FILE_SIZE, "10000000"}, {IDC_PART_COUNT, "7"}, {IDC_MINUTES, "0.833333333333333"}},
     0,
     kBySize,
     {},
     [](Harness& h) {
         EXPECT_EQ(h.Text(IDC_SOURCE_PATH), h.dir / "src");
         EXPECT_EQ(h.dialog->Settings().m_strSourceName, "src");
         EXPECT_EQ(h.Window().keyboardReturns, 1);
     }},
    {"cancelled choosers change nothing",
     [](Harness& h) {
         h.Click(IDC_BROWSE_SOURCE);
         h.Click(IDC_BROWSE_DEST);
     },
     {},
     kDefaultFields,
     0,
     kBySize,
     {},
     [](Harness& h) {
         EXPECT_EQ(h.chooser->open.calls, 1);
         EXPECT_EQ(h.chooser->save.calls, 1);
         EXPECT_EQ(h.chooser->lastOwner, &*h.dialog);
         EXPECT_EQ(h.Window().keyboardReturns, 2);
     }},
    {"a destination chosen is shown and nothing else changes",
     [](Harness& h) { h.ChooseDest("parts"); },
     {},
     {{IDC_PART_COUNT, "2"}, {IDC_FILE_SIZE, "0"}},
     0,
     kBySize,
     {},
     [](Harness& h) {
         EXPECT_EQ(h.Text(IDC_DEST_PATH), h.dir / "parts");
         EXPECT_FALSE(PathExists(h.dir / "parts"));
     }},
    {"mode by count",
     [](Harness& h) { h.Click(IDC_MODE_BY_COUNT); },
     {},
     {},
     0,
     kByCount,
     {},
     [](Harness&) { EXPECT_EQ(s_nLastMode, ByCount); }},
    {"mode by time",
     [](Harness& h) { h.Click(IDC_MODE_BY_TIME); },
     {},
     {},
     0,
     kByTime,
     {},
     [](Harness&) { EXPECT_EQ(s_nLastMode, ByTime); }},
    {"back to mode by size",
     [](Harness& h) {
         h.Click(IDC_MODE_BY_TIME);
         h.Click(IDC_MODE_BY_SIZE);
     },
     {},
     {},
     0,
     kBySize},
    {"unit KB re-expresses the part size",
     [](Harness& h) { h.Click(IDC_UNIT_KB); },
     {},
     {{IDC_PART_SIZE, "1406.25"}, {IDC_PART_COUNT, "2"}},
     0,
     kBySize,
     {},
     [](Harness&) { EXPECT_EQ(s_nLastUnit, Kilobytes); }},
    {"unit bytes re-expresses the part size",
     [](Harness& h) { h.Click(IDC_UNIT_BYTES); },
     {},
     {{IDC_PART_SIZE, "1440000"}}},
    {"the last mode decides what a mode click recalculates from",
     [](Harness& h) {
         h.ChooseSource(10'000'000);
         h.Click(IDC_MODE_BY_COUNT);
         h.Type(IDC_PART_COUNT, "4");
         h.Click(IDC_MODE_BY_TIME);
     },
     {},
     {{IDC_PART_COUNT, "4"}, {IDC_PART_SIZE, "2.5"}},
     0,
     kByTime,
     {},
     [](Harness& h) { EXPECT_EQ(h.dialog->Settings().m_nPartBytes, 2'500'000); }},
    {"a mode click after an invalid rate still arranges the edits",
     [](Harness& h) {
         h.ChooseSource(1'000'000);
         h.Click(IDC_MODE_BY_TIME);
         h.Type(IDC_KBPS, "abc");
         h.Click(IDC_MODE_BY_COUNT);
     },
     {{BoxIcon::Exclamation, MessageId::EnterNumber}},
     {{IDC_KBPS, "28.8"}},
     0,
     kByCount},
    Refusal("a part size that is no number", IDC_PART_SIZE, "2,5", MessageId::EnterNumber),
    Refusal("a part count that is no integer", IDC_PART_COUNT, "5.0", MessageId::EnterInteger),
    Refusal("a rate below its range", IDC_KBPS, "0.5", MessageId::RateRange),
    Refusal("a time that is no number", IDC_MINUTES, "x", MessageId::EnterNumber),
    Refusal("a negative file size", IDC_FILE_SIZE, "-1", MessageId::EnterPositiveInteger),
    Parts("2 parts", 2, {}),
    Parts("50 parts", 50, {}),
    Parts("51 parts ask", 51, {kOver50}),
    Parts("676 parts ask", 676, {kOver50}),
    Parts("677 parts are refused", 677, {{BoxIcon::Stop, MessageId::TooManyParts}}),
    {"no source: Calculate asks for one",
     [](Harness& h) { h.Click(IDC_CALCULATE); },
     {{BoxIcon::Exclamation, MessageId::ChooseInput}}},
    {"over 50 parts answered Yes: the split writes them under the wait cursor",
     [](Harness& h) {
         FakeSide::Get().answers.push_back(MessageAnswer::Yes);
         h.PlanInBytes(51, "1");
         h.Click(IDC_SPLIT);
     },
     {kOver50},
     {{IDC_PART_COUNT, "51"}},
     0,
     std::nullopt,
     {},
     [](Harness& h) {
         EXPECT_GT(FakeSide::Get().boxes.at(0).waitCursors, 0);
         EXPECT_EQ(FakeSide::Get().waitCursors, 0);
         EXPECT_EQ(h.PartsWritten(), 51);
         EXPECT_TRUE(PathExists(h.dir / "part.bat"));
     }},
    {"over 50 parts answered No: nothing is written",
     [](Harness& h) {
         FakeSide::Get().answers.push_back(MessageAnswer::No);
         h.PlanInBytes(51, "1");
         h.Click(IDC_SPLIT);
     },
     {kOver50},
     {},
     0,
     std::nullopt,
     {},
     [](Harness& h) {
         EXPECT_EQ(h.PartsWritten(), 0);
         EXPECT_FALSE(PathExists(h.dir / "part.bat"));
         EXPECT_TRUE(h.Window().announced.empty());
     }},
    {"a split that ends says so at the focus",
     [](Harness& h) {
         h.PlanInBytes(10, "4");
         h.Click(IDC_SPLIT);
     },
     {},
     {{IDC_PART_COUNT, "3"}},
     0,
     std::nullopt,
     {},
     [](Harness& h) {
         EXPECT_EQ(h.PartsWritten(), 3);
         EXPECT_EQ(h.Window().announced,
                   std::vector<std::string>{SplitDoneMessage(3, h.dir / "part").text});
         EXPECT_TRUE(FakeSide::Get().reportsFromAnotherThread);
         EXPECT_FALSE(FakeSide::Get().reports.empty());
         EXPECT_FALSE(PathExists(h.dir / "part.sha256"));
     }},
    {"a split that fails shows why and says nothing more",
     [](Harness& h) {
         std::filesystem::create_directory(Utf8Path(h.dir / "part.aa"));
         h.PlanInBytes(10, "4");
         h.Click(IDC_SPLIT);
     },
     {{BoxIcon::Stop, MessageId::ErrorCreatingFile}},
     {},
     0,
     std::nullopt,
     {},
     [](Harness& h) {
         EXPECT_FALSE(PathExists(h.dir / "part.bat"));
         EXPECT_TRUE(h.Window().announced.empty());
     }},
    {"a cancelled split removes its parts and says so at the focus",
     [](Harness& h) {
         FakeSide::Get().cancelAfterReports = 1;
         h.PlanInBytes(10, "4");
         h.Click(IDC_SPLIT);
     },
     {},
     {},
     0,
     std::nullopt,
     {},
     [](Harness& h) {
         EXPECT_EQ(h.PartsWritten(), 0);
         EXPECT_FALSE(PathExists(h.dir / "part.bat"));
         EXPECT_EQ(h.Window().announced,
                   std::vector<std::string>{MessageOf(MessageId::SplitCancelled).text});
     }},
    {"the About command opens the About box with the version",
     [](Harness& h) {
         FakeSide::Get().onModal = [&h](frame::Dialog& about) {
             h.Window().announced.push_back(about.GetItemText(IDC_VERSION));
             FakeWindow::Of(about).Click(frame::IDOK);
         };
         h.dialog->SendSysCommand(IDM_ABOUTBOX);
     },
     {},
     kDefaultFields,
     0,
     std::nullopt,
     {IDD_ABOUTBOX},
     [](Harness& h) {
         EXPECT_EQ(h.Window().announced, std::vector<std::string>{"Version 1.1"});
         EXPECT_EQ(h.Window().keyboardReturns, 1);
     }},
    {"the checksums entry turns the checksum file on and is remembered",
     [](Harness& h) {
         h.dialog->SendSysCommand(IDM_CHECKSUMS);
         h.PlanInBytes(10, "4");
         h.Click(IDC_SPLIT);
     },
     {},
     {},
     0,
     std::nullopt,
     {},
     [](Harness& h) {
         EXPECT_TRUE(h.Window().IsMenuEntryChecked(IDM_CHECKSUMS));
         EXPECT_TRUE(FakeSide::Get().checksumsRemembered);
         EXPECT_TRUE(PathExists(h.dir / "part.sha256"));
         EXPECT_EQ(h.Window().announced,
                   std::vector<std::string>{SplitDoneMessage(3, h.dir / "part", true).text});
         h.dialog->SendSysCommand(IDM_CHECKSUMS);
         EXPECT_FALSE(h.Window().IsMenuEntryChecked(IDM_CHECKSUMS));
         EXPECT_FALSE(FakeSide::Get().checksumsRemembered);
     }},
    {"the join entry chooses a set and opens the join window for it",
     [](Harness& h) {
         h.PlanInBytes(10, "4");
         h.Click(IDC_SPLIT);
         h.chooser->setScripted = true;
         h.chooser->set.queue.push_back(ScriptedChooser::Chosen(h.dir / "part.bat"));
         FakeSide::Get().onModal = [&h](frame::Dialog& join) {
             h.Window().announced.push_back(join.GetItemText(IDC_JOIN_SOURCE) + " " +
                                            join.GetItemText(IDC_JOIN_PART_COUNT));
         };
         h.dialog->SendSysCommand(IDM_JOIN);
     },
     {},
     {},
     0,
     std::nullopt,
     {IDD_JOIN_DIALOG},
     [](Harness& h) {
         EXPECT_EQ(h.chooser->set.calls, 1);
         EXPECT_EQ(h.Window().announced.back(), "src 3");
     }},
    {"the join entry's chooser cancelled opens nothing",
     [](Harness& h) {
         h.chooser->setScripted = true;
         h.dialog->SendSysCommand(IDM_JOIN);
     },
     {},
     kDefaultFields},
    {"a file from outside that is a source is taken as one",
     [](Harness& h) {
         WriteFileBytes(h.dir / "film.avi", PatternBytes(3'000));
         h.dialog->OpenFile(h.dir / "film.avi");
     },
     {},
     {{IDC_FILE_SIZE, "3000"}},
     0,
     std::nullopt,
     {},
     [](Harness& h) { EXPECT_EQ(h.dialog->Settings().m_strSourceName, "film.avi"); }},
    {"a file from outside that is a set opens the join window",
     [](Harness& h) {
         h.PlanInBytes(10, "4");
         h.Click(IDC_SPLIT);
         h.dialog->OpenFile(h.dir / "part.bat");
     },
     {},
     {},
     0,
     std::nullopt,
     {IDD_JOIN_DIALOG}},
    {"a file from outside that does not exist is named in a warning",
     [](Harness& h) { h.dialog->OpenFile(h.dir / "nothing here"); },
     {{BoxIcon::Exclamation, MessageId::ChooserFileNotFound}},
     kDefaultFields},
    {"F1 asks for the topic of the dialog or of the message that shows",
     [](Harness&) {},
     {},
     {},
     0,
     std::nullopt,
     {},
     [](Harness&) {
         EXPECT_EQ(HelpTopicOf({0, false, IDD_SPLITTER_DIALOG}), 0x20000u + 102);
         EXPECT_EQ(HelpTopicOf({7, false, IDD_SPLITTER_DIALOG}), 0x30000u + 7);
         EXPECT_EQ(HelpTopicOf({7, true, IDD_SPLITTER_DIALOG}), 0u);
         EXPECT_EQ(HelpTopicOf({}), 0u);
     }},
};

TEST(DialogCases, TheMainDialogOverAFakeSide) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Harness h;
        c.act(h);
        std::vector<Box> boxes;
        for (const FakeBox& box : FakeSide::Get().boxes) {
            EXPECT_FALSE(box.text.empty());
            boxes.push_back({box.icon, box.id});
            EXPECT_EQ(box.ownerTemplate, IDD_SPLITTER_DIALOG);
        }
        EXPECT_EQ(boxes, c.boxes);
        for (const auto& [id, text] : c.fields) EXPECT_EQ(h.Text(id), text) << "control " << id;
        if (c.focus != 0) {
            EXPECT_EQ(h.Window().focus, c.focus);
        }
        if (c.readOnly) {
            EXPECT_EQ(h.ReadOnlyState(), *c.readOnly);
        }
        EXPECT_EQ(FakeSide::Get().modalsRun, c.modals);
        EXPECT_EQ(FakeSide::Get().waitCursors, 0);
        if (c.check) c.check(h);
    }
}

}  // namespace
}  // namespace tessaron::test
