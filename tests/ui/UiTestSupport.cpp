#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "TestSupport.h"
#include "checksum/ChecksumFile.h"
#include "checksum/Sha256.h"
#include "frame/qt/MessageBox.h"
#include "split/JoinScript.h"

namespace tessaron::test {

void PrintTo(const BoxSeen& box, std::ostream* os) {
    *os << "{\"" << box.text << "\", icon " << box.icon << "}";
}

BoxSeen SeenBox(const QMessageBox& box) {
    BoxSeen seen;
    seen.text = box.text().toStdString();
    seen.icon = box.icon();
    seen.title = box.windowTitle().toStdString();
    seen.buttons = box.standardButtons();
    seen.number = box.property(ui::kMessageNumberProperty).toUInt();
    seen.dropsHelp = box.property(ui::kDropsHelpProperty).toBool();
    return seen;
}

BoxAnswerer::BoxAnswerer(std::vector<BoxSeen>& seen, QMessageBox::StandardButton answer,
                         std::function<void(QMessageBox*)> whileShowing)
    : m_watch(
          [&seen, answer, whileShowing = std::move(whileShowing)](QMessageBox* box) {
              seen.push_back(SeenBox(*box));
              if (whileShowing) whileShowing(box);
              if (QAbstractButton* button = box->button(answer)) {
                  button->click();
              } else {
                  box->done(0);
              }
          },
          WatchFor::FirstWidget) {}

RunningMainDialog::RunningMainDialog() {
    app.StartUp(kProgramPath);
    app.SetHelpViewer(std::make_unique<RecordingHelpViewer>(helpRequests));
    app.SetMainWnd(&dialog);
    dialog.Create();
    WindowOf(dialog).show();
    QApplication::setActiveWindow(&WindowOf(dialog));
    (void)QTest::qWaitForWindowActive(&WindowOf(dialog));
}

RunningMainDialog::~RunningMainDialog() {
    app.SetMainWnd(nullptr);
}

void WriteSet(const std::string& folder, const std::string& bytes, std::size_t partBytes,
              bool checksums, const std::string& source, const std::string& dest) {
    std::string list;
    int parts = 0;
    for (std::size_t at = 0; at < bytes.size(); at += partBytes, ++parts) {
        const std::string name = dest + Suffix(parts);
        const std::string part = bytes.substr(at, partBytes);
        WriteFileBytes(folder + "/" + name, part);
        list += ChecksumLine({Sha256Of(part), name});
    }
    WriteFileBytes(folder + "/" + dest + ".bat", JoinScriptText(source, dest, parts));
    if (checksums) {
        WriteFileBytes(folder + "/" + dest + ".sha256",
                       list + ChecksumLine({Sha256Of(bytes), source}));
    }
}

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) QTest::qWait(5);
    return done();
}

}  // namespace tessaron::test
