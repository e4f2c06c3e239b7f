// Drives a running tessaron.exe from another process, by window messages only, as an
// assistive tool or a test robot does:
//   drive_dialog split DEST PART_SIZE  chooses DEST in the Save As dialog of "П&уть", types
//                                       PART_SIZE into the part-size edit, presses
//                                       "Ра&зрезать" and waits until the dialog takes input
//                                       again
//   drive_dialog split-over DEST PART_SIZE FOLDER...
//                                       as split, onto disks too small for the set: each
//                                       question whether to go on on another disk answered
//                                       Yes, each chooser of the next disk's folder given
//                                       the next FOLDER; every box's text is printed
//   drive_dialog about                 opens the About box from the window menu
//   drive_dialog close-about           presses the About box's OK
//   drive_dialog close                 closes the main dialog with its close box
//   drive_dialog title                 prints the main dialog's title once it shows
//   drive_dialog frame                 prints where the main dialog is on the screen, its
//                                       frame included, as WIDTHxHEIGHT+LEFT+TOP
// Each step waits, bounded, for the window it needs. Status 0 when the step was done.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int kPartSize = 1016;
constexpr int kBrowseDest = 1006;
constexpr int kDestPath = 1004;
constexpr int kSplit = 1007;
constexpr unsigned kAboutCommand = 0x0010;
// The file name field of the system's Save As dialog, in its two forms.
constexpr int kFileNameCombo = 1148;
constexpr int kFileNameEdit = 1152;
// The text of a box of the system.
constexpr int kBoxText = 0xFFFF;
// The caption of the folder chooser of the next disk.
constexpr wchar_t kNextDiskTitle[] = L"Insert the next disk and choose its folder";

std::wstring Wide(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

// The text of a window of another process: asked of the window itself, since the system
// answers GetWindowText from its own record, which an edit does not keep.
std::wstring TextOf(HWND hwnd) {
    wchar_t text[512] = {};
    SendMessageW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

bool IsDialog(HWND hwnd) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    return std::wstring(name) == L"#32770" && IsWindowVisible(hwnd);
}

// The first visible top-level dialog that `wanted` accepts.
HWND FindDialog(const std::function<bool(HWND)>& wanted) {
    struct Search {
        const std::function<bool(HWND)>* wanted;
        HWND found;
    } search{&wanted, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (IsDialog(hwnd) && (*s->wanted)(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool WaitFor(const std::function<bool()>& done, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "drive_dialog: no %s\n", what);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

HWND MainDialog() {
    HWND main = nullptr;
    WaitFor(
        [&] {
            main = FindDialog([](HWND h) { return GetDlgItem(h, kSplit) != nullptr; });
            return main != nullptr;
        },
        "main dialog");
    return main;
}

void Type(HWND edit, const std::wstring& text) {
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
}

// Chooses DEST in the Save As dialog, types PART_SIZE and presses "Ра&зрезать"; the main
// dialog, or nullptr when a step could not be done.
HWND StartSplit(const std::wstring& dest, const std::wstring& partSize) {
    HWND main = MainDialog();
    if (!main) return nullptr;
    // The chooser runs modally inside the click: the click is posted, and its window found.
    PostMessageW(GetDlgItem(main, kBrowseDest), BM_CLICK, 0, 0);
    HWND chooser = nullptr;
    if (!WaitFor(
            [&] {
                chooser = FindDialog([main](HWND h) {
                    return GetWindow(h, GW_OWNER) == main &&
                           (GetDlgItem(h, kFileNameCombo) || GetDlgItem(h, kFileNameEdit));
                });
                return chooser != nullptr;
            },
            "Save As dialog"))
        return nullptr;
    HWND name = GetDlgItem(chooser, kFileNameEdit);
    if (!name) name = GetDlgItem(chooser, kFileNameCombo);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(dest.c_str()));
    PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(chooser, IDOK)));
    if (!WaitFor([&] { return !TextOf(GetDlgItem(main, kDestPath)).empty(); },
                 "destination in the dialog"))
        return nullptr;
    // Typed once the destination is in: choosing it shows the settings again, and a typed
    // value that no command has read yet goes.
    Type(GetDlgItem(main, kPartSize), partSize);
    PostMessageW(GetDlgItem(main, kSplit), BM_CLICK, 0, 0);
    return main;
}

int Split(const std::wstring& dest, const std::wstring& partSize) {
    HWND main = StartSplit(dest, partSize);
    if (!main) return 1;
    // The run holds the dialog's input while it lasts.
    WaitFor([&] { return !IsWindowEnabled(main); }, "run holding the dialog");
    if (!WaitFor([&] { return IsWindowEnabled(main) != FALSE; }, "end of the split")) return 1;
    return 0;
}

void PrintUtf8(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), length, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    std::printf("%s\n", bytes.c_str());
    std::fflush(stdout);
}

// Presses `button` of a dialog of the system and waits, bounded, until it has gone.
bool Answer(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    return WaitFor([dialog] { return !IsWindow(dialog) || !IsWindowVisible(dialog); },
                   "end of a box or chooser");
}

// A split onto disks too small for it: as Split, then each box of the run answered (Yes
// to the question whether to go on on another disk, OK to the rest) and its text printed,
// a line "--" after each, and each folder chooser of the next disk given the next of
// `folders` (cancelled once there are none), until the box that ends the run has been
// answered and the dialog takes input again.
int SplitOverDisks(const std::wstring& dest, const std::wstring& partSize,
                   std::deque<std::wstring> folders) {
    HWND main = StartSplit(dest, partSize);
    if (!main) return 1;
    bool ended = false;
    bool failed = false;
    const bool done = WaitFor(
        [&] {
            if (HWND chooser = FindDialog([main](HWND h) {
                    return GetWindow(h, GW_OWNER) == main && TextOf(h) == kNextDiskTitle &&
                           (GetDlgItem(h, kFileNameEdit) || GetDlgItem(h, kFileNameCombo));
                })) {
                int button = IDCANCEL;
                if (!folders.empty()) {
                    HWND name = GetDlgItem(chooser, kFileNameEdit);
                    if (!name) name = GetDlgItem(chooser, kFileNameCombo);
                    SendMessageW(name, WM_SETTEXT, 0,
                                 reinterpret_cast<LPARAM>(folders.front().c_str()));
                    folders.pop_front();
                    button = IDOK;
                }
                failed |= !Answer(chooser, button);
                return failed;
            }
            if (HWND box = FindDialog([main](HWND h) {
                    return GetWindow(h, GW_OWNER) == main && GetDlgItem(h, kBoxText) &&
                           !GetDlgItem(h, kFileNameEdit) && !GetDlgItem(h, kFileNameCombo);
                })) {
                PrintUtf8(TextOf(GetDlgItem(box, kBoxText)));
                PrintUtf8(L"--");
                const bool question = GetDlgItem(box, IDYES) != nullptr;
                failed |= !Answer(box, question ? IDYES : IDOK);
                ended = !question;
                return failed;
            }
            return ended && IsWindowEnabled(main);
        },
        "end of the split over the disks");
    return done && !failed ? 0 : 1;
}

int About() {
    HWND main = MainDialog();
    if (!main) return 1;
    PostMessageW(main, WM_SYSCOMMAND, kAboutCommand, 0);
    return WaitFor(
               [] {
                   return FindDialog([](HWND h) { return TextOf(h) == L"About Tessaron"; }) !=
                          nullptr;
               },
               "About box")
               ? 0
               : 1;
}

int CloseAbout() {
    HWND about = FindDialog([](HWND h) { return TextOf(h) == L"About Tessaron"; });
    if (!about) return 1;
    PostMessageW(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
    return WaitFor(
               [] {
                   return FindDialog([](HWND h) { return TextOf(h) == L"About Tessaron"; }) ==
                          nullptr;
               },
               "end of the About box")
               ? 0
               : 1;
}

int Title() {
    HWND main = MainDialog();
    if (!main) return 1;
    PrintUtf8(TextOf(main));
    return 0;
}

int Frame() {
    HWND main = MainDialog();
    RECT frame{};
    if (!main || !GetWindowRect(main, &frame)) return 1;
    std::printf("%ldx%ld+%ld+%ld\n", frame.right - frame.left, frame.bottom - frame.top, frame.left,
                frame.top);
    return 0;
}

int Close() {
    HWND main = MainDialog();
    if (!main) return 1;
    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string step = argc > 1 ? argv[1] : "";
    if (step == "split" && argc == 4) return Split(Wide(argv[2]), Wide(argv[3]));
    if (step == "split-over" && argc >= 5) {
        std::deque<std::wstring> folders;
        for (int i = 4; i < argc; ++i) folders.push_back(Wide(argv[i]));
        return SplitOverDisks(Wide(argv[2]), Wide(argv[3]), folders);
    }
    if (step == "about") return About();
    if (step == "close-about") return CloseAbout();
    if (step == "close") return Close();
    if (step == "title") return Title();
    if (step == "frame") return Frame();
    std::fprintf(stderr,
                 "usage: drive_dialog split DEST PART_SIZE | split-over DEST PART_SIZE FOLDER... | "
                 "about | close-about | close | title | frame\n");
    return 2;
}
