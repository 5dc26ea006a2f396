#pragma once

// The desktop's key codes, as WindowCallbacks delivers them. Letters arrive
// as their upper-case ASCII code and digits as their ASCII code, whatever
// the modifiers; punctuation arrives as the ASCII (or Latin-1) code of the
// character the key typed; the other keys have the codes below. A code may
// carry the flags at the end: Shift held, a key of the keypad, the right-hand
// one of a pair of modifier keys. `code` strips them.
namespace desktop {
namespace key {

constexpr int Space = 0x20;
constexpr int Escape = 0x01000000;
constexpr int Tab = 0x01000001;
constexpr int Backtab = 0x01000002;
constexpr int Backspace = 0x01000003;
constexpr int Return = 0x01000004;
constexpr int Enter = 0x01000005;  // on the keypad
constexpr int Insert = 0x01000006;
constexpr int Delete = 0x01000007;
constexpr int Pause = 0x01000008;
constexpr int Print = 0x01000009;
constexpr int Home = 0x01000010;
constexpr int End = 0x01000011;
constexpr int Left = 0x01000012;
constexpr int Up = 0x01000013;
constexpr int Right = 0x01000014;
constexpr int Down = 0x01000015;
constexpr int PageUp = 0x01000016;
constexpr int PageDown = 0x01000017;
constexpr int Shift = 0x01000020;
constexpr int Control = 0x01000021;
constexpr int Meta = 0x01000022;
constexpr int Alt = 0x01000023;
constexpr int CapsLock = 0x01000024;
constexpr int NumLock = 0x01000025;
constexpr int ScrollLock = 0x01000026;
constexpr int F1 = 0x01000030;  // F2 to F12 follow F1 one by one
constexpr int F5 = F1 + 4;
constexpr int F12 = F1 + 11;
constexpr int SysReq = 0x0100000a;
constexpr int Clear = 0x0100000b;  // keypad 5 without Num Lock
constexpr int SuperLeft = 0x01000053;
constexpr int SuperRight = 0x01000054;
constexpr int Menu = 0x01000055;
constexpr int HyperLeft = 0x01000056;
constexpr int HyperRight = 0x01000057;
constexpr int Back = 0x01000061;
constexpr int Search = 0x01000092;
constexpr int AltGr = 0x01001103;
constexpr int Sterling = 0xa3;
constexpr int Yen = 0xa5;
constexpr int MiddleDot = 0xb7;
constexpr int Euro = 0x20ac;

constexpr int ShiftFlag = 0x02000000;
constexpr int KeypadFlag = 0x20000000;
constexpr int RightSideFlag = 0x40000000;
constexpr int FlagMask = ShiftFlag | KeypadFlag | RightSideFlag;

constexpr int code(int key) { return key & ~FlagMask; }

}  // namespace key
}  // namespace desktop
