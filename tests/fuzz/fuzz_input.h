// fuzz_input.h -- what the readers' fuzz targets share: the input as a file, read
// through the same code the suite uses, on fresh headless services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tilka::fuzz {

// True when a corpus is being replayed (the tests give "--through-files"): the targets
// then also take each input through the suite's own loader, from a file on disk and with
// the error box, which is too slow to fuzz; fuzzing runs the bytes-in readers alone.
bool ThroughFiles();

// Writes the input bytes to this process's scratch file and returns its name.
const std::string& InputFile(const std::uint8_t* data, std::size_t size);

// The screen services and shared state as at program start, with "BadFile" as the
// error code in force (a failure shows the error box, as in the editors) and keys
// waiting to close whatever box a failure opens.
void FreshSuite();

// Ends the run as a crash when a property of the reader does not hold.
void Check(bool holds, const char* what);

}  // namespace tilka::fuzz
