#pragma once

namespace tessaron {

// Gives each of the three standard streams (input, output, error) that the process was
// started without a stream that reads nothing and swallows what is written (the null
// device), so that no file a run opens later takes a standard stream's place and receives
// the program's messages or progress. Called first thing in a program. Returns false when
// a stream could not be given one; the program should then end before it opens any file.
bool OpenMissingStandardStreams() noexcept;

}  // namespace tessaron
