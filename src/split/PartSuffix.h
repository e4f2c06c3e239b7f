#pragma once

#include <string>

namespace tessaron {

// The name ending of one part: a full stop and two lower-case letters, ".aa" to ".zz",
// the last letter running fastest. 676 values, one per part of a split.
class PartSuffix {
public:
    // ".aa", the first part's suffix.
    PartSuffix() = default;

    // The next suffix in order. Past ".zz" the result is out of range and never used.
    void Advance();

    // The three-character text, for appending to a path or a name.
    std::string Text() const;

private:
    char m_middle = 'a';
    char m_last = 'a';
};

}  // namespace tessaron
