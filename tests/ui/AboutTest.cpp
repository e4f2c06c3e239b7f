// The About box: its template, the version field, the painted title, closing, its help
// topic, and the strings it takes from the version data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ModalWatch.h"
#include "UiTestSupport.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/AboutTemplate.h"
#include "frame/qt/Resources.h"

namespace tessaron::test {
namespace {

using ui::AboutDialog;

// One expected control. The rectangle is in dialog units, not pixels, so the table holds whatever
// size the dialog font has.
struct Row {
    const char* kind;
    const char* text;
    int x, y, w, h;
    bool tabStop;
};

// The order is part of the expectation: row i is compared with ControlAt(i), and later tests rely
// on positions 0 (icon), 1 (rights notice) and 4 (version field).
const Row kExpected[] = {
    {"icon", "", 12, 13, 20, 20, false},
    {"label", "© Разработчики Tessaron.\nВсе права защищены.", 38, 28, 127, 17, false},
    {"label", "Пишите нам о замечаниях и идеях:\ntessaron@users.noreply.example", 27, 53, 149, 18,
     false},
    {"push", "OK", 27, 79, 150, 14, true},
    {"edit", "Version 1.1", 138, 9, 52, 12, true},
};

// Icon and text are both QLabels, told apart by whether a pixmap is set. An unexpected widget
// class gives "?", which matches no row and so fails the comparison.
std::string KindOf(QWidget* w) {
    if (qobject_cast<QPushButton*>(w)) return "push";
    if (qobject_cast<QLineEdit*>(w)) return "edit";
    if (auto* label = qobject_cast<QLabel*>(w)) return label->pixmap().isNull() ? "label" : "icon";
    return "?";
}

std::string TextOf(QWidget* w) {
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    return "";
}

// The About box as the main dialog opens it: owned by the running main dialog, shown.
struct ShownAbout {
    // Both members exist before this body runs. The box is activated and waited for because
    // QApplication::focusWidget(), which the tests send keys to, is null while no window of the
    // program is active.
    ShownAbout() {
        box.Create();
        WindowOf(box).show();
        QApplication::setActiveWindow(&WindowOf(box));
        (void)QTest::qWaitForWindowActive(&WindowOf(box));
    }
    // Must stay declared before the box: members are made in this order and destroyed in reverse,
    // so the main dialog is running when the box is made and outlives it.
    RunningMainDialog run;
    AboutDialog box;
};

TEST(AboutBox, has_the_controls_of_template_100_and_the_focus_on_ok) {
    ShownAbout shown;
    AboutDialog& box = shown.box;
    EXPECT_EQ(WindowOf(box).windowTitle(), "About Tessaron");
    EXPECT_EQ(WindowOf(box).parentWidget(),
              &WindowOf(shown.run.dialog));  // no explicit owner: the main window
    EXPECT_EQ(WindowOf(box).windowType(), Qt::Dialog);
    // The pixel size is converted back to dialog units, so the check does not depend on the font's
    // pixel metrics.
    EXPECT_EQ(WindowOf(box).Units().FromPixels(QRect(QPoint(0, 0), WindowOf(box).size())),
              QRect(0, 0, 202, 100));
    // Equal minimum and maximum sizes mean that the user cannot resize the box.
    EXPECT_EQ(WindowOf(box).minimumSize(), WindowOf(box).maximumSize());
    EXPECT_TRUE(WindowOf(box).windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(WindowOf(box).windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(WindowOf(box).windowFlags() & Qt::WindowMaximizeButtonHint);

    // This has to stop the test on a mismatch, since the loop below indexes the controls by the
    // table's length.
    ASSERT_EQ(WindowOf(box).ControlCount(), std::size(kExpected));
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const Row& row = kExpected[i];
        QWidget* w = WindowOf(box).ControlAt(i);
        SCOPED_TRACE("control " + std::to_string(i + 1));
        EXPECT_EQ(KindOf(w), row.kind);
        EXPECT_EQ(TextOf(w), row.text);
        EXPECT_EQ(WindowOf(box).Units().FromPixels(w->geometry()),
                  QRect(row.x, row.y, row.w, row.h));
        EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus, row.tabStop);
        EXPECT_TRUE(w->isVisible());
        // The icon is a QLabel too, so the kind is checked as well. Wrapping it in std::string
        // compares the characters; two plain pointers would compare addresses.
        if (auto* label = qobject_cast<QLabel*>(w); label && row.kind == std::string("label")) {
            EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
            // Both lines show whole.
            const QRect needed = label->fontMetrics().boundingRect(
                label->contentsRect(), Qt::AlignHCenter | Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.height(), label->height());
            EXPECT_LE(needed.width(), label->width());
        }
    }
    EXPECT_EQ(WindowOf(box).GetDlgItem(ui::IDC_VERSION), WindowOf(box).ControlAt(4));
    EXPECT_EQ(QApplication::focusWidget(), WindowOf(box).GetDlgItem(ui::IDOK));
    // The Cyrillic notices are drawn in a face that has Cyrillic.
    const QFontInfo info(WindowOf(box).font());
    // QFontInfo gives the family really used after substitution, not the one asked for.
    EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Cyrillic));
}

TEST(AboutBox, version_field_is_read_only_right_aligned_selectable_and_reached_by_tab) {
    ShownAbout shown;
    AboutDialog& box = shown.box;
    auto* field = WindowOf(box).GetDlgItem<QLineEdit>(ui::IDC_VERSION);
    EXPECT_EQ(box.m_strVersion, "Version 1.1");
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_FALSE(field->hasFrame());
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);

    // OK and the version field are the only tab stops, so one Tab from OK reaches the field and
    // the next one, below, returns to OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), field);
    field->selectAll();
    EXPECT_EQ(field->selectedText(), "Version 1.1");
    // With the whole text selected, a field that accepted input would lose all of it to the first
    // key, so even one accepted key shows up in the comparison.
    QTest::keyClicks(field, "x");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "Version 1.1");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WindowOf(box).GetDlgItem(ui::IDOK));
}

TEST(AboutBox, version_is_empty_until_the_initialisation_and_read_back_on_ok) {
    AboutDialog box;
    EXPECT_TRUE(box.m_strVersion.empty());
    ASSERT_TRUE(box.Create());
    EXPECT_EQ(box.m_strVersion, "Version 1.1");
    // OK reads the field back.
    WindowOf(box).GetDlgItem<QLineEdit>(ui::IDC_VERSION)->setText("read back");
    // The command is sent directly, without a click or a visible window. The setText before it
    // works although the field is read-only, because that setting blocks only the user's edits.
    box.OnCommand(ui::IDOK, ui::CommandSource::Control);
    EXPECT_EQ(box.EndResult(), ui::IDOK);
    EXPECT_EQ(box.m_strVersion, "read back");
}

TEST(AboutBox, ends_with_ok_or_cancel_the_ways_a_user_closes_it) {
    enum class Way { OkClick, EnterOnOk, EnterInField, Esc, CloseBox };
    struct Case {
        Way way;
        int result;
    };
    const Case cases[] = {{Way::OkClick, ui::IDOK},
                          {Way::EnterOnOk, ui::IDOK},
                          {Way::EnterInField, ui::IDOK},
                          {Way::Esc, ui::IDCANCEL},
                          {Way::CloseBox, ui::IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        RunningMainDialog run;
        int result = 0;
        // The watch is set up before the command that opens the box, and its callback closes the
        // box in the way under test. The result is taken in there because the test has no other
        // hold on the box.
        ModalWatch<AboutDialog> watch([&](AboutDialog* box) {
            QWidget* ok = WindowOf(*box).GetDlgItem(ui::IDOK);
            auto* field = WindowOf(*box).GetDlgItem<QLineEdit>(ui::IDC_VERSION);
            switch (c.way) {
                case Way::OkClick:
                    QTest::mouseClick(ok, Qt::LeftButton);
                    break;
                case Way::EnterOnOk:
                    QTest::keyClick(ok, Qt::Key_Return);
                    break;
                case Way::EnterInField:
                    // The focus is moved off OK first, so this case shows that Enter also ends the
                    // box with OK from the field.
                    field->setFocus();
                    QTest::keyClick(field, Qt::Key_Return);
                    break;
                case Way::Esc:
                    QTest::keyClick(ok, Qt::Key_Escape);
                    break;
                case Way::CloseBox:
                    WindowOf(*box).close();
                    break;
            }
            result = box->EndResult();
        });
        run.dialog.SendSysCommand(ui::IDM_ABOUTBOX);
        EXPECT_EQ(watch.Count(), 1);
        EXPECT_EQ(result, c.result);
        // Ending the box must leave the main dialog open, also after Esc and the close button,
        // which could otherwise cancel both.
        EXPECT_TRUE(WindowOf(run.dialog).isVisible());
        EXPECT_FALSE(run.dialog.IsEnded());
    }
}

TEST(AboutBox, title_font_is_bold_italic_arial_or_its_substitute_with_a_26_pixel_cell) {
    const QFont font = ui::TitleFont(ui::kTitleCellHeight);
    const QFontInfo info(font);
    EXPECT_TRUE(info.bold());
    EXPECT_TRUE(info.italic());
    EXPECT_TRUE(info.family() == "Arial" || info.family() == "Liberation Sans")
        << info.family().toStdString();
    // Together with the check below, this pins the size to the largest that fits: the font's
    // height stays within the cell, and one pixel more goes past it.
    EXPECT_LE(QFontMetrics(font).height(), ui::kTitleCellHeight);
    QFont larger = font;
    // pixelSize() is -1 for a font sized in points, so this step relies on TitleFont setting its
    // size in pixels.
    larger.setPixelSize(font.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(larger).height(), ui::kTitleCellHeight);
}

// The rectangle of the near-black pixels of `image` inside `area`; empty when there are none.
QRect DarkPixels(const QImage& image, const QRect& area) {
    // Starts as a null rectangle, which a union ignores, and grows to the bounding box of the dark
    // pixels. Dark pixels at (3, 5) and (7, 6) alone give left 3, top 5, width 5, height 2.
    QRect found;
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    // The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 60) found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

TEST(AboutBox, title_is_painted_at_the_top_centre_on_every_paint) {
    ShownAbout shown;
    AboutDialog& box = shown.box;
    // grab() renders the widget itself, so windows lying over it on the screen do not matter.
    // Widget coordinates are used as image pixels below, which holds at a device pixel ratio of 1.
    const QImage first = WindowOf(box).grab().toImage();
    ASSERT_FALSE(first.isNull());
    const QString path = QDir(QStringLiteral(TESSARON_SCREENSHOT_DIR))
                             .filePath(QStringLiteral("tessaron-about-box.png"));
    EXPECT_TRUE(first.save(path));

    // Between the icon and the version field, above the rights notice, only the title can
    // put dark pixels.
    const int left = WindowOf(box).ControlAt(0)->geometry().right() + 1;
    const int right = WindowOf(box).GetDlgItem(ui::IDC_VERSION)->geometry().left() - 1;
    const int bottom = WindowOf(box).ControlAt(1)->geometry().top() - 1;
    const QRect title = DarkPixels(first, QRect(QPoint(left, 0), QPoint(right, bottom)));
    ASSERT_FALSE(title.isEmpty()) << "no title painted";
    const QFontMetrics metrics(ui::TitleFont(ui::kTitleCellHeight));
    EXPECT_GE(title.top(), ui::kTitleTop);
    // The capital T begins below the cell's top by the ascent less the capital height; two more
    // pixels allow for rounding and soft edges.
    EXPECT_LE(title.top(), ui::kTitleTop + metrics.ascent() - metrics.capHeight() + 2);
    EXPECT_LT(title.bottom(), ui::kTitleTop + ui::kTitleCellHeight);
    // Inked width is a little less than the advance, so three quarters of it is enough to show
    // that the whole word was drawn: an advance of 100 asks for more than 75.
    EXPECT_GT(title.width(), metrics.horizontalAdvance(QStringLiteral("Tessaron")) * 3 / 4);
    EXPECT_LE(std::abs(title.center().x() - WindowOf(box).width() / 2), 4);
    EXPECT_GT(title.left(), left);  // nothing of it is cut off at the sides
    EXPECT_LT(title.right(), right);

    // Painting again draws the same picture.
    WindowOf(box).repaint();
    // Text with soft edges drawn again over itself without clearing would come out darker, and
    // this exact comparison would show it.
    EXPECT_EQ(WindowOf(box).grab().toImage(), first);
}

TEST(AboutBox, f1_over_it_asks_for_its_own_help_topic) {
    RunningMainDialog run;
    ModalWatch<AboutDialog> watch([](AboutDialog* box) {
        // F1 asks the window with the keyboard focus: the box, once it is active.
        QApplication::setActiveWindow(&WindowOf(*box));
        EXPECT_TRUE(WaitFor([&] { return WindowOf(*box).isActiveWindow(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // Closes the box, so that the command that opened it can finish and the checks after it
        // run.
        QTest::mouseClick(WindowOf(*box).GetDlgItem(ui::IDOK), Qt::LeftButton);
    });
    run.dialog.SendSysCommand(ui::IDM_ABOUTBOX);
    ASSERT_EQ(watch.Count(), 1);
    ASSERT_EQ(run.helpRequests.size(), 1u);
    EXPECT_EQ(run.helpRequests[0].topic, 131172u);  // 0x20000 + 100
}

TEST(Strings, come_from_the_version_data_and_a_missing_one_is_empty) {
    // The menu text is expected with its & marker, so the strings come back raw. 103 stands for an
    // id without a string.
    const std::pair<int, const char*> cases[] = {
        {ui::IDS_ABOUTBOX, "&About Tessaron..."},
        {ui::IDS_VERSION, "Version 1.1"},
        {ui::IDS_APP_TITLE, "Tessaron"},
        {103, ""},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(ui::LoadStringResource(id), text) << id;
}

}  // namespace
}  // namespace tessaron::test
