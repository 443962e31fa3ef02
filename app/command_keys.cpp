/*
 * Maps each command number to its keyboard shortcuts for the main window, as key sequences built
 * from Qt modifier and key codes. A number that is not listed gets an empty list and has no
 * shortcut.
 */
#include "app/command_keys.h"

namespace quill::app {

QList<QKeySequence> CommandKeys(int command) {
  // Each helper ORs the modifiers into a key code to make a QKeySequence of one chord; Qt maps
  // CTRL to the Command key on macOS.
  const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
  const auto alt = [](int key) { return QKeySequence(Qt::ALT | key); };
  const auto ctrl_alt = [](int key) { return QKeySequence(Qt::CTRL | Qt::ALT | key); };
  switch (command) {
    case 1000: return {ctrl(Qt::Key_N)};
    case 1001: return {ctrl(Qt::Key_O)};
    case 1002: return {alt(Qt::Key_R)};
    case 1003: return {alt(Qt::Key_D)};
    case 1004: return {alt(Qt::Key_I)};
    case 1005: return {ctrl(Qt::Key_S)};
    case 1006: return {alt(Qt::Key_S)};
    case 1007: return {alt(Qt::Key_U)};
    case 1008: return {ctrl(Qt::Key_I)};
    case 1009: return {ctrl(Qt::Key_E)};
    case 1010: return {alt(Qt::Key_N)};
    case 1011: return {ctrl(Qt::Key_T)};
    case 1012: return {alt(Qt::Key_B)};
    case 1013: return {alt(Qt::Key_F4)};
    case 1014: return {ctrl(Qt::Key_Z)};
    case 1015: return {ctrl(Qt::Key_Y)};
    // Both Return and the keypad's Enter trigger this command, as two sequences in one list.
    case 1016: return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    case 1017: return {QKeySequence(Qt::Key_Insert)};
    case 1018: return {ctrl(Qt::Key_W)};
    case 1019: return {QKeySequence(Qt::Key_F2)};
    case 1020: return {QKeySequence(Qt::Key_Delete)};
    case 1021: return {ctrl(Qt::Key_L)};
    // Some commands take two sequences: the Ctrl form first, then a variant of Delete or Insert
    // with Shift or Ctrl.
    case 1022: return {ctrl(Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)};
    case 1023: return {ctrl(Qt::Key_C), ctrl(Qt::Key_Insert)};
    case 1024: return {ctrl(Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)};
    case 1025: return {alt(Qt::Key_C)};
    case 1026: return {alt(Qt::Key_V)};
    case 1027: return {alt(Qt::Key_Q)};
    case 1028: return {alt(Qt::Key_A)};
    case 1029: return {ctrl(Qt::Key_F)};
    case 1030: return {QKeySequence(Qt::Key_F3)};
    case 1031: return {ctrl(Qt::Key_H)};
    case 1032: return {QKeySequence(Qt::Key_F4)};
    case 1033: return {alt(Qt::Key_M)};
    case 1034: return {ctrl(Qt::Key_G)};
    case 1035: return {ctrl(Qt::Key_R)};
    case 1036: return {alt(Qt::Key_X)};
    case 1037: return {ctrl(Qt::Key_A)};
    case 1038: return {ctrl(Qt::Key_B)};
    case 1039: return {ctrl(Qt::Key_U)};
    case 1040: return {ctrl(Qt::Key_D)};
    case 1041: return {ctrl(Qt::Key_P)};
    case 1042: return {ctrl(Qt::Key_M)};
    case 1043: return {ctrl(Qt::Key_J)};
    case 1044: return {ctrl(Qt::Key_K)};
    case 1045: return {QKeySequence(Qt::Key_F5)};
    case 1046: return {QKeySequence(Qt::Key_F6)};
    case 1047: return {ctrl(Qt::Key_Q)};
    // Ctrl+M and Alt+M belong to commands 1042 and 1033, and this command differs by taking both
    // modifiers.
    case 1048: return {ctrl_alt(Qt::Key_M)};
    case 1049: return {ctrl_alt(Qt::Key_T)};
    // The numbering skips, so 1050 to 1055 and 1058 to 1061 fall to the default and have no keys.
    case 1056: return {ctrl_alt(Qt::Key_S)};
    case 1057: return {QKeySequence(Qt::Key_F12)};
    case 1062: return {QKeySequence(Qt::Key_F1)};
    // Any number not listed, including negative ones, yields an empty list.
    default: return {};
  }
}

}  // namespace quill::app
