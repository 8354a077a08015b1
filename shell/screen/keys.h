// keys.h -- the keys as ReadKey returns them: an ordinary key as its one character, a
// key without a character as character 0 and its scan code.
#pragma once

#include <string>

namespace tilka::screen {

// Scan codes of the keys without a character.
constexpr int kScanF1 = 59;  // F1..F10 are 59..68
constexpr int kScanF9 = 67;
constexpr int kScanF11 = 133;
constexpr int kScanF12 = 134;
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPageUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPageDown = 81;
constexpr int kScanInsert = 82;
constexpr int kScanDelete = 83;

// A key without a character: character 0, then its scan code.
inline std::string ScanKey(int code) { return std::string{'\0', static_cast<char>(code)}; }
// True for a key without a character; its scan code is key[1].
inline bool IsScanKey(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

// The keys the suite acts on by name.
inline const std::string kKeyEnter = "\r";
inline const std::string kKeyEsc = "\x1b";
inline const std::string kKeyTab = "\t";
inline const std::string kKeyBackspace = "\b";
inline const std::string kKeyUp = ScanKey(kScanUp);
inline const std::string kKeyDown = ScanKey(kScanDown);
inline const std::string kKeyLeft = ScanKey(kScanLeft);
inline const std::string kKeyRight = ScanKey(kScanRight);
inline const std::string kKeyF9 = ScanKey(kScanF9);

// Ctrl with a letter: the letter's control code, 1 for A .. 26 for Z.
constexpr int kCtrlY = 25;
constexpr int kCtrlZ = 26;
// Step back and forward through an editor's history.
inline const std::string kKeyStepBack(1, static_cast<char>(kCtrlZ));
inline const std::string kKeyStepForward(1, static_cast<char>(kCtrlY));

}  // namespace tilka::screen
