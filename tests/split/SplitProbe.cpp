// Usage: tessaron_split_probe SOURCE DEST PART_BYTES
//
// Splits SOURCE into parts of PART_BYTES bytes named DEST + suffix, answering every question
// with Yes, and prints one line per event: "message <kind> <text>", "exception <text>",
// "leaked-descriptors <count>", then "file <name> <size>" for each entry of DEST's folder.
// Line breaks inside texts are printed as \n.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "SplitDoubles.h"
#include "TestSupport.h"
#include "plan/FormExchange.h"
#include "plan/MessageSink.h"
#include "split/SplitRun.h"

namespace {

using namespace tessaron;
using test::NoCursor;
using test::StillForm;

std::string OneLine(std::string text) {
    // Stepping on by 2 passes the backslash and the n just put in: in "a", line break, "b" the
    // break at 1 becomes two characters and the search resumes at 3.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.replace(at, 1, "\\n");
    return text;
}

class PrintingMessages : public MessageSink {
public:
    MessageAnswer ShowMessage(const Message& message, MessageKind kind) override {
        // Indexed by the number of the kind, so the order here must match the enumerators of
        // MessageKind.
        static const char* const kinds[] = {"warning", "error", "question"};
        std::printf("message %s %s\n", kinds[static_cast<int>(kind)],
                    OneLine(message.text).c_str());
        return kind == MessageKind::WarningYesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
};

std::string BaseName(const std::string& path) {
    // Without a slash rfind gives npos, and adding 1 wraps it to 0: the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}
std::string Folder(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

void ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting lets a caller compare the lines one by one.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        struct stat st {};
        // lstat does not follow links: a link to "../small/p.ab" is listed with 13, the length of
        // that target path, not the size of the file behind it.
        lstat((folder + "/" + name).c_str(), &st);
        std::printf("file %s %lld\n", name.c_str(), static_cast<long long>(st.st_size));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE DEST PART_BYTES\n", argv[0]);
        return 2;
    }
    SplitSettings s;
    s.m_strSourcePath = argv[1];
    s.m_strSourceName = BaseName(s.m_strSourcePath);
    s.m_strDestPath = argv[2];
    s.m_strDestName = BaseName(s.m_strDestPath);
    s.m_nMode = BySize;
    s.m_nUnit = Bytes;
    s.m_dPartSize = std::atof(argv[3]);
    struct stat st {};
    // A failed stat does not end the probe: the length keeps its initial value and the split still
    // runs.
    if (stat(argv[1], &st) == 0) s.m_qwSourceLength = static_cast<std::uint64_t>(st.st_size);
    test::ResetProcessMemories();

    StillForm form;
    PrintingMessages messages;
    NoCursor cursor;
    // Taken before SplitFiles exists, as the base for the difference printed below.
    const int descriptors = test::OpenDescriptorCount();
    {
        // The inner block destroys files before the second count, so a descriptor that its
        // destructor closes is not counted as leaked.
        SplitFiles files;
        try {
            RunSplit(s, form, messages, files, cursor);
        } catch (const std::exception& e) {
            // Caught here so that the descriptor count and the listing still follow.
            std::printf("exception %s\n", OneLine(e.what()).c_str());
        }
    }
    std::printf("leaked-descriptors %d\n", test::OpenDescriptorCount() - descriptors);
    ListFolder(Folder(s.m_strDestPath));
    // The split's outcome shows only in the printed lines; the status is 0 even after an error
    // message or an exception.
    return 0;
}
