/*
 * Maps a key press and its modifiers to a playback KeyCommand, and tells which commands a
 * text-taking control keeps for itself. CommandForKey first splits the numeric-pad flag from the
 * held modifiers, then chooses among three cases: no modifier, Alt alone, or Ctrl alone; any other
 * combination gives None.
 */
#include "PlaybackKeys.h"

namespace playback {

KeyCommand CommandForKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool pad = modifiers.testFlag(Qt::KeypadModifier);
    // The keypad flag is removed so that only real modifiers are compared. A pad minus arrives
    // with only KeypadModifier, so held is NoModifier and pad is true, giving SlowerOrStepBack;
    // the minus on the main row gives None.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (held == Qt::NoModifier) {
        switch (key) {
            case Qt::Key_F1:
                return KeyCommand::SelectCamera1;
            case Qt::Key_F2:
                return KeyCommand::SelectCamera2;
            case Qt::Key_F3:
                return KeyCommand::SelectCamera3;
            case Qt::Key_F4:
                return KeyCommand::SelectCamera4;
            case Qt::Key_Space:
                return KeyCommand::PlayOrStop;
            case Qt::Key_Minus:
                return pad ? KeyCommand::SlowerOrStepBack : KeyCommand::None;
            case Qt::Key_Plus:
                return pad ? KeyCommand::FasterOrStepForward : KeyCommand::None;
            default:
                return KeyCommand::None;
        }
    }
    // Alt must be the only modifier: Alt+Shift+H fails this test and the one below, so it gives
    // None.
    if (held == Qt::AltModifier) {
        switch (key) {
            // Return and the pad's Enter both count, so either Enter key with Alt gives full
            // screen.
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return KeyCommand::FullScreen;
            case Qt::Key_H:
                return KeyCommand::Stop;
            case Qt::Key_V:
                return KeyCommand::View;
            case Qt::Key_B:
                return KeyCommand::MarkIn;
            case Qt::Key_E:
                return KeyCommand::MarkOut;
            case Qt::Key_C:
                return KeyCommand::MarkAll;
            case Qt::Key_T:
                return KeyCommand::Trigger;
            case Qt::Key_A:
                return KeyCommand::StopAndArm;
            case Qt::Key_Minus:
                return pad ? KeyCommand::Rewind : KeyCommand::None;
            case Qt::Key_Plus:
                return pad ? KeyCommand::ToEnd : KeyCommand::None;
            default:
                return KeyCommand::None;
        }
    }
    if (held == Qt::ControlModifier && key == Qt::Key_C)
        return KeyCommand::CopyFrame;
    return KeyCommand::None;
}

// These are the commands whose keys (Space, the pad's minus and plus, Ctrl+C) a focused text
// control also uses itself.
bool IsTypingCommand(KeyCommand command) {
    return command == KeyCommand::PlayOrStop || command == KeyCommand::SlowerOrStepBack ||
           command == KeyCommand::FasterOrStepForward || command == KeyCommand::CopyFrame;
}

}  // namespace playback
