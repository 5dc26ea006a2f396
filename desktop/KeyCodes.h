#pragma once

// The desktop's key codes, as WindowCallbacks delivers them. Letters arrive
// as their upper-case ASCII code and digits as their ASCII code, whatever
// the modifiers; the other keys have the codes below.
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
constexpr int Menu = 0x01000055;
constexpr int Back = 0x01000061;

}  // namespace key
}  // namespace desktop
