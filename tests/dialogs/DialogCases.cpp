/*
 * Drives the splitter's main dialog through a table of user actions and compares what it shows
 * afterwards with each row's expectations. The Driver helpers set up source, destination and part
 * size from smaller steps; the rows in MakeCases combine them with clicks, typed text and menu
 * commands. RunCase performs a row, lets pending work finish, checks boxes, fields, focus, edit
 * states and modal dialogs, and leaves the row's own check until last. What a side reports as
 * unknown is skipped, so the same rows serve a fake side and a real one. Mode, unit and similar
 * memories live for the whole process, hence a new driver per row.
 */
#include "DialogCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "dialogs/AboutTemplate.h"
#include "dialogs/HelpTopics.h"
#include "dialogs/JoinTemplate.h"
#include "dialogs/SplitterTemplate.h"
#include "frame/Resources.h"

namespace tessaron::test::cases {

using namespace dialogs;
using frame::BoxIcon;

Driver::Driver() {
    // s_nLastMode and s_nLastUnit outlive any one dialog, so a row that ended in another mode or
    // unit would change where the next begins. As a base constructor this runs before a derived
    // driver builds its dialog member.
    ResetProcessMemories();
}

Driver::~Driver() = default;

// The size alone matters to most planning rows, so from 1,000,000 bytes on the file is sparse;
// smaller ones get real pattern bytes.
std::string Driver::ChooseSource(std::uint64_t size) {
    const std::string path = dir / "src";
    if (size < 1'000'000) {
        WriteFileBytes(path, PatternBytes(static_cast<std::size_t>(size)));
    } else {
        MakeSparseSource(path, size);
    }
    // The answer must be queued before the click, because the click itself opens the chooser, and
    // an empty queue acts as a cancelled chooser.
    Chooser().open.queue.push_back(ScriptedChooser::Chosen(path));
    Click(IDC_BROWSE_SOURCE);
    return path;
}

std::string Driver::ChooseDest(const std::string& name) {
    const std::string path = dir / name;
    Chooser().save.queue.push_back(ScriptedChooser::Chosen(path));
    Click(IDC_BROWSE_DEST);
    return path;
}

// Relies on the dialog being in mode by size, as it starts: in the other modes the part size is
// read-only and would take no typing.
void Driver::PlanInBytes(std::uint64_t size, const std::string& partBytes) {
    ChooseSource(size);
    ChooseDest();
    // The unit comes before the size, since a unit click re-expresses the size already there.
    // Typing "4" first would leave 4 MB turned into bytes instead of 4 bytes.
    Click(IDC_UNIT_BYTES);
    Type(IDC_PART_SIZE, partBytes);
}

// Counts up from suffix 0 and stops at the first missing name, so parts after a gap are not
// counted. The limit of 677 is one above the 676 parts a split may have, which ends the loop in
// any case.
int Driver::PartsWritten() const {
    int parts = 0;
    while (parts < 677 && PathExists(dir / ("part" + Suffix(parts)))) ++parts;
    return parts;
}

namespace {

// The order must be that of Arrangement (size, count, minutes, kbps), because the result is
// compared element by element with kBySize, kByCount and kByTime.
Arrangement ReadOnlyState(const Driver& d) {
    return {d.IsReadOnly(IDC_PART_SIZE), d.IsReadOnly(IDC_PART_COUNT), d.IsReadOnly(IDC_MINUTES),
            d.IsReadOnly(IDC_KBPS)};
}

bool MenuChecked(const Driver& d, unsigned id) {
    for (const MenuEntry& entry : d.MenuEntries()) {
        if (entry.id == id) return entry.checked;
    }
    // A missing entry fails the test here, so a row that expects false cannot pass merely because
    // the entry is gone.
    ADD_FAILURE() << "no menu entry " << id;
    return false;
}

// What the dialog says at the focus: the messages in turn.
std::vector<std::string> Said(std::initializer_list<Message> messages) {
    std::vector<std::string> texts;
    for (const Message& message : messages) texts.push_back(message.text);
    return texts;
}

// Where a side can tell, the dialog has the keyboard again, and took it back `times` times
// (the fake side counts them).
void KeyboardIsBack(const Driver& d, int times) {
    // An empty optional means that the side cannot tell, which is no failure. The count covers the
    // whole life of the driver, so a row passes the total: two choosers opened in turn give 2.
    if (const std::optional<int> returns = d.KeyboardReturns()) {
        EXPECT_EQ(*returns, times);
    }
    if (const std::optional<bool> back = d.HasKeyboard()) {
        EXPECT_TRUE(*back);
    }
}

const std::map<int, std::string> kDefaultFields{
    {IDC_SOURCE_PATH, ""},   {IDC_DEST_PATH, ""}, {IDC_FILE_SIZE, "0"}, {IDC_PART_COUNT, "2"},
    {IDC_PART_SIZE, "1.44"}, {IDC_MINUTES, "0"},  {IDC_KBPS, "28.8"},
};

// A read of the form after `field` was given `typed` (also where the user could not type
// it): refused with `message`, the field focused with its text selected.
Case Refusal(const char* name, int field, const char* typed, MessageId message,
             std::vector<std::string> values = {}) {
    // The name and the typed text are kept as bare pointers in a table that lives until the
    // program ends, so pass string literals.
    return {name,
            [field, typed](Driver& d) {
                // Sets the text through the dialog rather than by typing, which a read-only edit
                // would ignore; in mode by size the count, minutes and rate are all read-only.
                d.Dialog().SetItemText(field, typed);
                EXPECT_FALSE(d.Dialog().ReadForm());
            },
            {{BoxIcon::Exclamation, message, std::move(values)}},
            {{field, typed}},
            field,
            std::nullopt,
            {},
            [field](Driver& d) { EXPECT_TRUE(d.WholeTextSelected(field)); }};
}

// Calculate for a source of `size` bytes in parts of one byte, the question answered No.
Case Parts(const char* name, std::uint64_t size, std::vector<Box> boxes) {
    // One byte a part makes the part count equal the size, so 51 bytes plan 51 parts. No answer is
    // queued, and an unanswered question counts as No.
    return {name,
            [size](Driver& d) {
                d.PlanInBytes(size, "1");
                d.Click(IDC_CALCULATE);
            },
            std::move(boxes),
            {{IDC_PART_COUNT, std::to_string(size)}},
            0,
            std::nullopt,
            {},
            [](Driver& d) { EXPECT_EQ(d.PartsWritten(), 0); }};
}

// Asked from 51 parts on: the row with 50 expects no box. At 676, which is 26 times 26, it is
// still a question; 677 gets the refusal instead.
const Box kOver50{BoxIcon::Exclamation, MessageId::Over50Parts};

// Members left out of a row take the defaults of Case, and these are not all lenient: no boxes and
// no modals mean that none may show, while focus 0 and an absent arrangement are not checked.
std::vector<Case> MakeCases() {
    return {
        {"defaults",
         [](Driver&) {},
         {},
         kDefaultFields,
         IDC_BROWSE_SOURCE,
         kBySize,
         {},
         [](Driver& d) {
             EXPECT_TRUE(d.IsChecked(IDC_MODE_BY_SIZE));
             EXPECT_FALSE(d.IsChecked(IDC_MODE_BY_COUNT));
             EXPECT_FALSE(d.IsChecked(IDC_MODE_BY_TIME));
             EXPECT_TRUE(d.IsChecked(IDC_UNIT_MB));
             EXPECT_FALSE(d.IsChecked(IDC_UNIT_KB));
             EXPECT_FALSE(d.IsChecked(IDC_UNIT_BYTES));
             EXPECT_TRUE(d.ShowsIcon(frame::IDR_MAINFRAME));
             EXPECT_TRUE(d.TakesDrops());
             // The ids are compared as an ordered list, so an entry added, removed or moved in the
             // window menu fails this row.
             std::vector<unsigned> entries;
             for (const MenuEntry& entry : d.MenuEntries()) entries.push_back(entry.id);
             EXPECT_EQ(entries, (std::vector<unsigned>{IDM_JOIN, IDM_CHECKSUMS, IDM_ABOUTBOX}));
             EXPECT_FALSE(MenuChecked(d, IDM_CHECKSUMS));
             EXPECT_FALSE(d.ChecksumsRemembered());
         }},
        {"a source chosen is measured and planned",
         [](Driver& d) { d.ChooseSource(10'000'000); },
         {},
         {{IDC_FILE_SIZE, "10000000"}, {IDC_PART_COUNT, "7"}, {IDC_MINUTES, "0.833333333333333"}},
         0,
         kBySize,
         {},
         [](Driver& d) {
             // The edit shows the full path while the settings keep the bare file name. The 7
             // parts above come from 10,000,000 / 1,440,000 = 6.94, rounded up.
             EXPECT_EQ(d.Text(IDC_SOURCE_PATH), d.dir / "src");
             EXPECT_EQ(d.Dialog().Settings().m_strSourceName, "src");
             KeyboardIsBack(d, 1);
         }},
        {"cancelled choosers change nothing",
         [](Driver& d) {
             d.Click(IDC_BROWSE_SOURCE);
             d.Click(IDC_BROWSE_DEST);
         },
         {},
         kDefaultFields,
         0,
         kBySize,
         {},
         [](Driver& d) {
             // With nothing queued both choosers come back cancelled; the call counts prove that
             // they were opened at all, which unchanged fields alone would not.
             EXPECT_EQ(d.Chooser().open.calls, 1);
             EXPECT_EQ(d.Chooser().save.calls, 1);
             EXPECT_EQ(d.Chooser().lastOwner, &d.Dialog());
             KeyboardIsBack(d, 2);
         }},
        {"a destination chosen is shown and nothing else changes",
         [](Driver& d) { d.ChooseDest("parts"); },
         {},
         {{IDC_PART_COUNT, "2"}, {IDC_FILE_SIZE, "0"}},
         0,
         kBySize,
         {},
         [](Driver& d) {
             EXPECT_EQ(d.Text(IDC_DEST_PATH), d.dir / "parts");
             // Choosing a destination only names it; no file may appear before a split.
             EXPECT_FALSE(PathExists(d.dir / "parts"));
         }},
        {"mode by count",
         [](Driver& d) { d.Click(IDC_MODE_BY_COUNT); },
         {},
         {},
         0,
         kByCount,
         {},
         [](Driver& d) {
             EXPECT_EQ(s_nLastMode, ByCount);
             EXPECT_TRUE(d.IsChecked(IDC_MODE_BY_COUNT));
             EXPECT_FALSE(d.IsChecked(IDC_MODE_BY_SIZE));
         }},
        {"mode by time",
         [](Driver& d) { d.Click(IDC_MODE_BY_TIME); },
         {},
         {},
         0,
         kByTime,
         {},
         [](Driver&) { EXPECT_EQ(s_nLastMode, ByTime); }},
        {"back to mode by size",
         [](Driver& d) {
             // The dialog starts in mode by size, so it has to leave that mode first for the
             // second click to change anything.
             d.Click(IDC_MODE_BY_TIME);
             d.Click(IDC_MODE_BY_SIZE);
         },
         {},
         {},
         0,
         kBySize},
        {"unit KB re-expresses the part size",
         [](Driver& d) { d.Click(IDC_UNIT_KB); },
         {},
         {{IDC_PART_SIZE, "1406.25"}, {IDC_PART_COUNT, "2"}},
         0,
         kBySize,
         {},
         [](Driver&) { EXPECT_EQ(s_nLastUnit, Kilobytes); }},
        {"unit bytes re-expresses the part size",
         [](Driver& d) { d.Click(IDC_UNIT_BYTES); },
         {},
         {{IDC_PART_SIZE, "1440000"}}},
        {"a read-only edit takes no typing",
         [](Driver& d) { d.Type(IDC_PART_COUNT, "9"); },
         {},
         {{IDC_PART_COUNT, "2"}},
         0,
         kBySize},
        {"the last mode decides what a mode click recalculates from",
         [](Driver& d) {
             // When the last click comes, the count of 4 is the figure the user set, so the part
             // size follows from it: 10,000,000 / 4 = 2,500,000 bytes, shown as 2.5 MB. The click
             // then makes the time edits writable, after the calculation.
             d.ChooseSource(10'000'000);
             d.Click(IDC_MODE_BY_COUNT);
             d.Type(IDC_PART_COUNT, "4");
             d.Click(IDC_MODE_BY_TIME);
         },
         {},
         {{IDC_PART_COUNT, "4"}, {IDC_PART_SIZE, "2.5"}},
         0,
         kByTime,
         {},
         [](Driver& d) { EXPECT_EQ(d.Dialog().Settings().m_nPartBytes, 2'500'000); }},
        {"a mode click after an invalid rate still arranges the edits",
         [](Driver& d) {
             // The bad rate is found when the next mode click reads the form. The warning shows
             // once, the rate goes back to 28.8, and the edits must still end up arranged for mode
             // by count.
             d.ChooseSource(1'000'000);
             d.Click(IDC_MODE_BY_TIME);
             d.Type(IDC_KBPS, "abc");
             d.Click(IDC_MODE_BY_COUNT);
         },
         {{BoxIcon::Exclamation, MessageId::EnterNumber}},
         {{IDC_KBPS, "28.8"}},
         0,
         kByCount},
        Refusal("a part size that is no number", IDC_PART_SIZE, "2,5", MessageId::EnterNumber),
        Refusal("a part count that is no integer", IDC_PART_COUNT, "5.0", MessageId::EnterInteger),
        Refusal("a rate below its range", IDC_KBPS, "0.5", MessageId::RateRange, {"1", "1000000"}),
        Refusal("a time that is no number", IDC_MINUTES, "x", MessageId::EnterNumber),
        Refusal("a negative file size", IDC_FILE_SIZE, "-1", MessageId::EnterPositiveInteger),
        Parts("2 parts", 2, {}),
        Parts("50 parts", 50, {}),
        Parts("51 parts ask", 51, {kOver50}),
        Parts("676 parts ask", 676, {kOver50}),
        Parts("677 parts are refused", 677, {{BoxIcon::Stop, MessageId::TooManyParts}}),
        {"no source: Calculate asks for one",
         [](Driver& d) { d.Click(IDC_CALCULATE); },
         {{BoxIcon::Exclamation, MessageId::ChooseInput}}},
        {"over 50 parts answered Yes: the split writes them under the wait cursor",
         [](Driver& d) {
             // Queued before the split is clicked, as the question comes up during that click and
             // would otherwise be answered No.
             d.QueueAnswer(MessageAnswer::Yes);
             d.PlanInBytes(51, "1");
             d.Click(IDC_SPLIT);
         },
         {kOver50},
         {{IDC_PART_COUNT, "51"}},
         0,
         std::nullopt,
         {},
         [](Driver& d) {
             const std::vector<ShownBox> boxes = d.Boxes();
             // Guards the index below. A fatal assertion leaves only this lambda, and the run goes
             // on with the next row.
             ASSERT_EQ(boxes.size(), 1u);
             // Fails only on a known false; a side that cannot see the cursor reports nothing and
             // passes.
             EXPECT_NE(boxes[0].underWaitCursor, std::optional<bool>(false));
             EXPECT_EQ(d.PartsWritten(), 51);
             EXPECT_TRUE(PathExists(d.dir / "part.bat"));
         }},
        {"over 50 parts answered No: nothing is written",
         [](Driver& d) {
             d.QueueAnswer(MessageAnswer::No);
             d.PlanInBytes(51, "1");
             d.Click(IDC_SPLIT);
         },
         {kOver50},
         {},
         0,
         std::nullopt,
         {},
         [](Driver& d) {
             EXPECT_EQ(d.PartsWritten(), 0);
             EXPECT_FALSE(PathExists(d.dir / "part.bat"));
             EXPECT_TRUE(d.Announced().empty());
         }},
        {"a split that ends says so at the focus",
         [](Driver& d) {
             // 10 bytes in parts of 4 make 4 + 4 + 2, hence the 3 parts expected below.
             d.PlanInBytes(10, "4");
             d.Click(IDC_SPLIT);
         },
         {},
         {{IDC_PART_COUNT, "3"}},
         0,
         std::nullopt,
         {},
         [](Driver& d) {
             EXPECT_EQ(d.PartsWritten(), 3);
             EXPECT_EQ(d.Announced(), Said({SplitDoneMessage(3, d.dir / "part")}));
             EXPECT_NE(d.ReportedFromAnotherThread(), std::optional<bool>(false));
             // The checksums switch is off at the start, so a plain split must leave no checksum
             // file.
             EXPECT_FALSE(PathExists(d.dir / "part.sha256"));
             if (const std::optional<bool> back = d.HasKeyboard()) {
                 EXPECT_TRUE(*back);
             }
         }},
        {"a split that fails shows why and says nothing more",
         [](Driver& d) {
             // A directory with the first part's name makes creating that file fail, so the error
             // path is reached without any special rights.
             std::filesystem::create_directory(Utf8Path(d.dir / "part.aa"));
             d.PlanInBytes(10, "4");
             d.Click(IDC_SPLIT);
         },
         {{BoxIcon::Stop, MessageId::ErrorCreatingFile, {}, {"part.aa"}, true}},
         {},
         0,
         std::nullopt,
         {},
         [](Driver& d) {
             EXPECT_FALSE(PathExists(d.dir / "part.bat"));
             EXPECT_TRUE(d.Announced().empty());
         }},
        {"a cancelled split removes its parts and says so at the focus",
         [](Driver& d) {
             // Has to be set before the split starts, because the count of reports belongs to the
             // next run.
             d.CancelRunAfterReports(1);
             d.PlanInBytes(10, "4");
             d.Click(IDC_SPLIT);
         },
         {},
         {},
         0,
         std::nullopt,
         {},
         [](Driver& d) {
             EXPECT_EQ(d.PartsWritten(), 0);
             EXPECT_FALSE(PathExists(d.dir / "part.bat"));
             EXPECT_EQ(d.Announced(), Said({MessageOf(MessageId::SplitCancelled)}));
         }},
        {"the About command opens the About box with the version",
         [](Driver& d) {
             // Installed before the command, since a side may run the box to its end inside that
             // call. The version is copied into seen because the box is gone by the time the row
             // is checked.
             d.whileModal = [&d](Modal& about) {
                 d.seen.push_back(about.Text(IDC_VERSION));
                 about.Click(frame::IDOK);
             };
             d.SysCommand(IDM_ABOUTBOX);
         },
         {},
         kDefaultFields,
         0,
         std::nullopt,
         {IDD_ABOUTBOX},
         [](Driver& d) {
             EXPECT_EQ(d.seen, std::vector<std::string>{"Version 1.1"});
             KeyboardIsBack(d, 1);
         }},
        {"the checksums entry turns the checksum file on and is remembered",
         [](Driver& d) {
             d.SysCommand(IDM_CHECKSUMS);
             d.PlanInBytes(10, "4");
             d.Click(IDC_SPLIT);
         },
         {},
         {},
         0,
         std::nullopt,
         {},
         [](Driver& d) {
             // The switch was turned on before the split, so the run writes part.sha256 and the
             // closing message is the variant that mentions checksums.
             EXPECT_TRUE(MenuChecked(d, IDM_CHECKSUMS));
             EXPECT_TRUE(d.ChecksumsRemembered());
             EXPECT_TRUE(PathExists(d.dir / "part.sha256"));
             EXPECT_EQ(d.Announced(), Said({SplitDoneMessage(3, d.dir / "part", true)}));
             // A second press must turn the switch off again and forget it. RunCase has already
             // settled by now, so this check settles for itself.
             d.SysCommand(IDM_CHECKSUMS);
             d.Settle();
             EXPECT_FALSE(MenuChecked(d, IDM_CHECKSUMS));
             EXPECT_FALSE(d.ChecksumsRemembered());
         }},
        {"the join entry chooses a set and opens the join window for it",
         [](Driver& d) {
             // A real split comes first, because the join entry needs an existing set; its
             // part.bat is what the chooser then returns.
             d.PlanInBytes(10, "4");
             d.Click(IDC_SPLIT);
             d.Chooser().setScripted = true;
             d.Chooser().set.queue.push_back(ScriptedChooser::Chosen(d.dir / "part.bat"));
             // Reads the fields and presses nothing, so the side closes the window. "src 3" is the
             // source's name and its part count, both taken from the set.
             d.whileModal = [&d](Modal& join) {
                 d.seen.push_back(join.Text(IDC_JOIN_SOURCE) + " " +
                                  join.Text(IDC_JOIN_PART_COUNT));
             };
             d.SysCommand(IDM_JOIN);
         },
         {},
         {},
         0,
         std::nullopt,
         {IDD_JOIN_DIALOG},
         [](Driver& d) {
             EXPECT_EQ(d.Chooser().set.calls, 1);
             EXPECT_EQ(d.seen, std::vector<std::string>{"src 3"});
             if (const std::optional<bool> back = d.HasKeyboard()) {
                 EXPECT_TRUE(*back);
             }
         }},
        {"the join entry's chooser cancelled opens nothing",
         [](Driver& d) {
             // Scripted with an empty queue, which stands for the user cancelling.
             d.Chooser().setScripted = true;
             d.SysCommand(IDM_JOIN);
         },
         {},
         kDefaultFields,
         0,
         std::nullopt,
         {},
         [](Driver& d) { EXPECT_EQ(d.Chooser().set.calls, 1); }},
        {"a file from outside that is a source is taken as one",
         [](Driver& d) {
             WriteFileBytes(d.dir / "film.avi", PatternBytes(3'000));
             d.OpenFromOutside(d.dir / "film.avi");
         },
         {},
         {{IDC_FILE_SIZE, "3000"}},
         0,
         std::nullopt,
         {},
         [](Driver& d) { EXPECT_EQ(d.Dialog().Settings().m_strSourceName, "film.avi"); }},
        {"a file from outside that is a set opens the join window",
         [](Driver& d) {
             // The same way in as for a plain file, but part.bat from a finished split is
             // recognised as a set and leads to the join window.
             d.PlanInBytes(10, "4");
             d.Click(IDC_SPLIT);
             d.OpenFromOutside(d.dir / "part.bat");
         },
         {},
         {},
         0,
         std::nullopt,
         {IDD_JOIN_DIALOG}},
        {"a file from outside that does not exist is named in a warning",
         [](Driver& d) { d.OpenFromOutside(d.dir / "nothing here"); },
         {{BoxIcon::Exclamation, MessageId::ChooserFileNotFound, {}, {"nothing here"}}},
         kDefaultFields},
        {"F1 asks for the topic of the dialog or of the message that shows",
         [](Driver& d) {
             d.Dialog().SetItemText(IDC_PART_SIZE, "x");
             EXPECT_FALSE(d.Dialog().ReadForm());
         },
         {{BoxIcon::Exclamation, MessageId::EnterNumber}},
         {},
         0,
         std::nullopt,
         {},
         [](Driver& d) {
             // The first number picks a message topic, 0x30000 plus that number; when it is 0 the
             // dialog's topic is used, 0x20000 plus its template. With the flag set, or with
             // nothing known, there is no topic and the result is 0.
             EXPECT_EQ(HelpTopicOf({0, false, IDD_SPLITTER_DIALOG}), 0x20000u + 102);
             EXPECT_EQ(HelpTopicOf({7, false, IDD_SPLITTER_DIALOG}), 0x30000u + 7);
             EXPECT_EQ(HelpTopicOf({7, true, IDD_SPLITTER_DIALOG}), 0u);
             EXPECT_EQ(HelpTopicOf({}), 0u);
             // Where the side tells what shows: the message's topic while its box showed,
             // the dialog's once it has gone.
             const std::vector<ShownBox> boxes = d.Boxes();
             ASSERT_EQ(boxes.size(), 1u);
             if (boxes[0].help) {
                 EXPECT_EQ(HelpTopicOf(*boxes[0].help),
                           0x30000u + MessageHelpNumber(MessageId::EnterNumber));
             }
             if (const std::optional<frame::HelpContext> now = d.HelpNow()) {
                 EXPECT_EQ(HelpTopicOf(*now), 0x20000u + IDD_SPLITTER_DIALOG);
             }
         }},
    };
}

// The text that a box of `box` shows in the case's folder `dir`.
Message Expected(const Box& box, const TempDir& dir) {
    // The paths follow the plain values, in the order in which the message takes them. A row can
    // give two at most, counting both lists together.
    std::vector<std::string> values = box.values;
    for (const std::string& file : box.files) values.push_back(dir / file);
    switch (values.size()) {
        case 0:
            return MessageOf(box.id);
        case 1:
            return MessageWith(box.id, {values[0]});
        default:
            return MessageWith(box.id, {values[0], values[1]});
    }
}

void CheckBoxes(const std::vector<ShownBox>& shown, const std::vector<Box>& expected,
                const TempDir& dir) {
    // The texts are gathered only on failure, to show which box was missing or too many. The
    // assertion also keeps the loop's index valid for both lists.
    ASSERT_EQ(shown.size(), expected.size()) << [&] {
        std::string texts;
        for (const ShownBox& box : shown) texts += "\n  \"" + box.text + "\"";
        return "boxes shown:" + texts;
    }();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        const ShownBox& box = shown[i];
        const Message message = Expected(expected[i], dir);
        EXPECT_EQ(box.icon, expected[i].icon);
        // The id is compared only where the side records it; elsewhere icon and text have to
        // identify the message.
        if (box.id) {
            EXPECT_EQ(*box.id, expected[i].id);
        }
        // The exact text is accepted as well, as a side may have no reason to add. Otherwise
        // "Text." has to appear as "Text: reason".
        if (expected[i].systemReason && box.text != message.text) {
            // The catalogue's text without its own full stop, then the system's reason.
            std::string_view text = message.text;
            // The stop is removed only if the catalogue's own text ends in one, so a dot that
            // belongs to an inserted path stays.
            if (MessageText(message.id).ends_with('.') && text.ends_with('.'))
                text.remove_suffix(1);
            // Searching back from position 0 can match only there, which makes this a test for the
            // beginning of the text.
            EXPECT_EQ(box.text.rfind(std::string(text) + ": ", 0), 0u) << box.text;
        } else {
            EXPECT_EQ(box.text, message.text);
        }
        if (box.ownerTemplate) {
            EXPECT_EQ(*box.ownerTemplate, IDD_SPLITTER_DIALOG);
        }
    }
}

}  // namespace

const std::vector<Case>& DialogCases() {
    // Built on the first call, since the rows copy kDefaultFields and kOver50, which have to be
    // constructed by then.
    static const std::vector<Case> cases = MakeCases();
    return cases;
}

void RunCase(const Case& c, Driver& d) {
    c.act(d);
    // Messages and timers left over from the action must run first, or the checks would see a
    // half-finished state.
    d.Settle();
    CheckBoxes(d.Boxes(), c.boxes, d.dir);
    for (const auto& [id, text] : c.fields) EXPECT_EQ(d.Text(id), text) << "control " << id;
    if (c.focus != 0) {
        EXPECT_EQ(d.Focused(), c.focus);
    }
    if (c.readOnly) {
        EXPECT_EQ(ReadOnlyState(d), *c.readOnly);
    }
    EXPECT_EQ(d.ModalsRun(), c.modals);
    // Applies to every row: whatever the action was, the wait cursor must have been taken down
    // again.
    EXPECT_FALSE(d.WaitCursorShown());
    // Comes last because a row's check may act on the dialog again, as the checksums row does, and
    // that would disturb the checks above.
    if (c.check) c.check(d);
}

void RunEveryCase(const std::function<std::unique_ptr<Driver>()>& start) {
    for (const Case& c : DialogCases()) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each driver is destroyed before the next is made; two at
        // once would share the process-wide state.
        const std::unique_ptr<Driver> driver = start();
        RunCase(c, *driver);
    }
}

}  // namespace tessaron::test::cases
