#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tessaron::cli {

// Where the program writes its text: standard output or standard error, or a string in the
// tests. Text is held until Flush(), and a write that fails leaves the stream failed, as a
// full disk or a closed pipe leaves standard output. The program writes through these
// rather than the C++ library's streams, whose start (the locale and its facets) adds half
// a MiB to what a split holds in memory.
class TextOut {
public:
    virtual ~TextOut() = default;

    TextOut& operator<<(std::string_view text) {
        Put(text);
        return *this;
    }
    TextOut& operator<<(char c) {
        Put(std::string_view(&c, 1));
        return *this;
    }

    // Sends on what is held. False once a write has failed.
    virtual bool Flush() { return !m_failed; }

protected:
    virtual void Put(std::string_view text) = 0;

    bool m_failed = false;
};

// Where the program reads the answer to a question: standard input, or a string in the
// tests.
class TextIn {
public:
    virtual ~TextIn() = default;

    // The next line into `line`, without its line end; false at the end of the input
    // before any character, and when the read fails or is interrupted.
    virtual bool ReadLine(std::string& line) = 0;
};

// Text written into a string.
class StringOut : public TextOut {
public:
    const std::string& str() const { return m_text; }

protected:
    void Put(std::string_view text) override { m_text += text; }

private:
    std::string m_text;
};

// The lines of a string, read one after another.
class StringIn : public TextIn {
public:
    explicit StringIn(std::string text = {}) : m_text(std::move(text)) {}

    bool ReadLine(std::string& line) override;

private:
    std::string m_text;
    std::size_t m_at = 0;
};

// Standard output or standard error of the process. What is held goes out at Flush(), when
// it grows past a few kilobytes, and when the object ends; each piece written is whole, so
// that no character is cut between two writes.
class StandardOut : public TextOut {
public:
    // Standard error if `error`, else standard output.
    explicit StandardOut(bool error) : m_error(error) {}
    ~StandardOut() override;
    StandardOut(const StandardOut&) = delete;
    StandardOut& operator=(const StandardOut&) = delete;

    bool Flush() override;

protected:
    void Put(std::string_view text) override;

private:
    bool m_error;
    std::string m_held;
};

// Standard input of the process.
class StandardIn : public TextIn {
public:
    bool ReadLine(std::string& line) override;
};

}  // namespace tessaron::cli
