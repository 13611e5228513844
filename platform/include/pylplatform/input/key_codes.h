// Keyboard key codes in the classic PC numbering: the keyboard's set-1 scan code, with 128 added for the
// extended keys (Escape 1, A 30, Space 57, keypad Enter 156, Insert 210). The keyboard state is 256 bytes
// indexed by these codes. Also the fixed translation from SDL's USB-style scancodes to these codes.
#pragma once

#include "pylplatform/export.h"

namespace plat {

inline constexpr int kKeyEscape = 0x01;
inline constexpr int kKey1 = 0x02;
inline constexpr int kKey2 = 0x03;
inline constexpr int kKey3 = 0x04;
inline constexpr int kKey4 = 0x05;
inline constexpr int kKey5 = 0x06;
inline constexpr int kKey6 = 0x07;
inline constexpr int kKey7 = 0x08;
inline constexpr int kKey8 = 0x09;
inline constexpr int kKey9 = 0x0A;
inline constexpr int kKey0 = 0x0B;
inline constexpr int kKeyMinus = 0x0C;
inline constexpr int kKeyEquals = 0x0D;
inline constexpr int kKeyBackspace = 0x0E;
inline constexpr int kKeyTab = 0x0F;
inline constexpr int kKeyQ = 0x10;
inline constexpr int kKeyW = 0x11;
inline constexpr int kKeyE = 0x12;
inline constexpr int kKeyR = 0x13;
inline constexpr int kKeyT = 0x14;
inline constexpr int kKeyY = 0x15;
inline constexpr int kKeyU = 0x16;
inline constexpr int kKeyI = 0x17;
inline constexpr int kKeyO = 0x18;
inline constexpr int kKeyP = 0x19;
inline constexpr int kKeyLeftBracket = 0x1A;
inline constexpr int kKeyRightBracket = 0x1B;
inline constexpr int kKeyEnter = 0x1C;
inline constexpr int kKeyLeftControl = 0x1D;
inline constexpr int kKeyA = 0x1E;
inline constexpr int kKeyS = 0x1F;
inline constexpr int kKeyD = 0x20;
inline constexpr int kKeyF = 0x21;
inline constexpr int kKeyG = 0x22;
inline constexpr int kKeyH = 0x23;
inline constexpr int kKeyJ = 0x24;
inline constexpr int kKeyK = 0x25;
inline constexpr int kKeyL = 0x26;
inline constexpr int kKeySemicolon = 0x27;
inline constexpr int kKeyApostrophe = 0x28;
inline constexpr int kKeyGrave = 0x29;
inline constexpr int kKeyLeftShift = 0x2A;
inline constexpr int kKeyBackslash = 0x2B;
inline constexpr int kKeyZ = 0x2C;
inline constexpr int kKeyX = 0x2D;
inline constexpr int kKeyC = 0x2E;
inline constexpr int kKeyV = 0x2F;
inline constexpr int kKeyB = 0x30;
inline constexpr int kKeyN = 0x31;
inline constexpr int kKeyM = 0x32;
inline constexpr int kKeyComma = 0x33;
inline constexpr int kKeyPeriod = 0x34;
inline constexpr int kKeySlash = 0x35;
inline constexpr int kKeyRightShift = 0x36;
inline constexpr int kKeyPadMultiply = 0x37;
inline constexpr int kKeyLeftAlt = 0x38;
inline constexpr int kKeySpace = 0x39;
inline constexpr int kKeyCapsLock = 0x3A;
inline constexpr int kKeyF1 = 0x3B;
inline constexpr int kKeyF2 = 0x3C;
inline constexpr int kKeyF3 = 0x3D;
inline constexpr int kKeyF4 = 0x3E;
inline constexpr int kKeyF5 = 0x3F;
inline constexpr int kKeyF6 = 0x40;
inline constexpr int kKeyF7 = 0x41;
inline constexpr int kKeyF8 = 0x42;
inline constexpr int kKeyF9 = 0x43;
inline constexpr int kKeyF10 = 0x44;
inline constexpr int kKeyNumLock = 0x45;
inline constexpr int kKeyScrollLock = 0x46;
inline constexpr int kKeyPad7 = 0x47;
inline constexpr int kKeyPad8 = 0x48;
inline constexpr int kKeyPad9 = 0x49;
inline constexpr int kKeyPadMinus = 0x4A;
inline constexpr int kKeyPad4 = 0x4B;
inline constexpr int kKeyPad5 = 0x4C;
inline constexpr int kKeyPad6 = 0x4D;
inline constexpr int kKeyPadPlus = 0x4E;
inline constexpr int kKeyPad1 = 0x4F;
inline constexpr int kKeyPad2 = 0x50;
inline constexpr int kKeyPad3 = 0x51;
inline constexpr int kKeyPad0 = 0x52;
inline constexpr int kKeyPadPeriod = 0x53;
inline constexpr int kKeyNonUsBackslash = 0x56;  // the extra key beside left Shift on ISO keyboards
inline constexpr int kKeyF11 = 0x57;
inline constexpr int kKeyF12 = 0x58;
inline constexpr int kKeyF13 = 0x64;
inline constexpr int kKeyF14 = 0x65;
inline constexpr int kKeyF15 = 0x66;
inline constexpr int kKeyKana = 0x70;       // Japanese keyboards
inline constexpr int kKeyRo = 0x73;         // Japanese "ro", Brazilian "/?"
inline constexpr int kKeyConvert = 0x79;    // Japanese keyboards
inline constexpr int kKeyNoConvert = 0x7B;  // Japanese keyboards
inline constexpr int kKeyYen = 0x7D;        // Japanese keyboards
inline constexpr int kKeyPadEquals = 0x8D;
inline constexpr int kKeyPadEnter = 0x9C;
inline constexpr int kKeyRightControl = 0x9D;
inline constexpr int kKeyPadDivide = 0xB5;
inline constexpr int kKeyPrintScreen = 0xB7;
inline constexpr int kKeyRightAlt = 0xB8;
inline constexpr int kKeyPause = 0xC5;
inline constexpr int kKeyHome = 0xC7;
inline constexpr int kKeyUp = 0xC8;
inline constexpr int kKeyPageUp = 0xC9;
inline constexpr int kKeyLeft = 0xCB;
inline constexpr int kKeyRight = 0xCD;
inline constexpr int kKeyEnd = 0xCF;
inline constexpr int kKeyDown = 0xD0;
inline constexpr int kKeyPageDown = 0xD1;
inline constexpr int kKeyInsert = 0xD2;
inline constexpr int kKeyDelete = 0xD3;
inline constexpr int kKeyLeftWindows = 0xDB;
inline constexpr int kKeyRightWindows = 0xDC;
inline constexpr int kKeyMenu = 0xDD;

inline constexpr int kKeyCodeCount = 256;  // codes run 0..255; a key is down when bit 7 of its byte is set
inline constexpr unsigned char kKeyDownBit = 0x80;

// The key code of an SDL scancode (an `SDL_Scancode` value); 0 for keys that have no code here.
PLAT_API int KeyCodeForSdlScancode(int sdlScancode);

}  // namespace plat
