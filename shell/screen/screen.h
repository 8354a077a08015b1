// screen.h -- the screen, palette, mouse, keyboard and clock services.
//
// Everything the suite draws, reads or times goes through these operations. They keep
// the 320 x 200 display of palette indexes, the 256-entry DAC and the input state; a
// backend (the SDL window or the headless scripted one, chosen at link time) shows them
// and feeds input in through backend.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/screen/keys.h"

namespace tilka::screen {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kPixels = kWidth * kHeight;

// An array of 16-bit words that holds image blocks: word 0 width x 8, word 1 height,
// then the pixel bytes row by row, two to a word, the earlier byte in the low half.
using WordArray = std::vector<std::uint16_t>;

// Byte k of a word array, counted little-endian as the files store it.
std::uint8_t ArrayByte(const WordArray& array, std::size_t byteOffset);
void SetArrayByte(WordArray& array, std::size_t byteOffset, std::uint8_t value);

// Display modes. Text and Vga640 exist only for the two fatal messages.
enum class Mode { Graphics320, Text, Vga640 };

// Switches mode and clears the screen.
void SetScreenMode(Mode mode);
// Every pixel to colour 0; text cursor to row 1, column 1.
void ClearScreen();

// Pixels and shapes; all clip at the screen edges. Colours take their low 8 bits.
void PutPixel(int x, int y, int colour);
// Palette index of a pixel, or -1 off the screen.
int GetPixel(int x, int y);
void DrawLine(int x1, int y1, int x2, int y2, int colour);
void DrawBox(int x1, int y1, int x2, int y2, int colour);
void FillBox(int x1, int y1, int x2, int y2, int colour);
// Outline of a circle of radius r with the display's aspect (5:6 vertically).
void DrawCircle(int x, int y, double r, int colour);
// Paints the area connected to (x, y) that is bounded by borderColour and the screen
// edges; nothing when the start pixel has the border colour. A scanline fill.
void FloodFill(int x, int y, int paintColour, int borderColour);

// Copies the rectangle (inclusive corners, on the screen) into an image block at word
// `index` of `array`, growing the array when it is too small.
void CaptureBlock(int x1, int y1, int x2, int y2, WordArray& array, std::size_t index);
enum class Action { Pset, Xor };
// Draws the block at word `index` with its top-left at (x, y); clips at the edges.
void PutBlock(int x, int y, const WordArray& array, std::size_t index, Action action);

// The flat display memory, row by row. Code that writes it directly calls
// DisplayChanged() afterwards so the window shows the change.
std::array<std::uint8_t, kPixels>& Display();
void DisplayChanged();

// Character-cell text in the built-in 8 x 8 set (40 x 25 cells of 8 x 8 pixels).
void TextLocate(int row, int column);
void TextColour(int colour);
void TextPrint(std::string_view text, bool newline);

// The DAC: 6-bit red, green and blue per entry.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
void SetDacColour(int index, int red, int green, int blue);
Rgb GetDacColour(int index);
const std::array<Rgb, 256>& Dac();

// Mouse state, read by MouseStatus: screen x 0..319, y 0..199, button bits (1 left,
// 2 right). The tile editor also sets MouseButtons to 0 once it has acted on a press.
extern std::int16_t MouseX;
extern std::int16_t MouseY;
extern std::int16_t MouseButtons;

// Resets the driver: pointer hidden, in the middle of the screen, full range. Without
// any mouse it prints "Mouse Driver Could Not Be Loaded" and ends the program.
void MouseReset();
void MouseShow();
void MouseHide();
// Reads buttons and position into MouseX, MouseY and MouseButtons.
void MouseStatus();
// Moves the pointer to driver coordinates (x 0..639, y 0..199).
void MouseSetPos(int driverX, int driverY);
// Limits the pointer to driver x xMin..xMax and y yMin..yMax.
void MouseRange(int xMin, int xMax, int yMin, int yMax);

// One key without waiting: "" when none; one character for an ordinary key; character 0
// and the scan code for the others (see keys.h).
std::string ReadKey();

// Seconds since midnight in ticks of 1/18.2065 s.
float ClockSeconds();
void SeedRandom(double seed);
// A uniform real in [0, 1).
float Random();

// A short counted pause of a few milliseconds (zoom steps, the quick fade speed).
void Pause(int milliseconds);

// Thrown to end the program: status 0 for a normal end, 1 after a fatal message.
struct ProgramEnd {
  int status = 0;
  bool fatal = false;
};
[[noreturn]] void EndProgram(int status);
// After a fatal message in a text mode: lets the user read it (a key or closing the
// window), then ends the program with status 1.
[[noreturn]] void EndAfterFatalMessage();

}  // namespace tilka::screen
