// The main window's keyboard commands: which key does what. The window sees
// every key before the control that has the focus.
#pragma once

#include <Qt>

namespace playback {

enum class KeyCommand {
    None,
    SelectCamera1,  // F1 .. F4: the camera row at that position
    SelectCamera2,
    SelectCamera3,
    SelectCamera4,
    FullScreen,           // Alt+Enter
    PlayOrStop,           // Space
    Stop,                 // Alt+H
    View,                 // Alt+V
    MarkIn,               // Alt+B
    MarkOut,              // Alt+E
    MarkAll,              // Alt+C
    Trigger,              // Alt+T
    Rewind,               // Alt+numeric-pad minus
    ToEnd,                // Alt+numeric-pad plus
    SlowerOrStepBack,     // numeric-pad minus
    FasterOrStepForward,  // numeric-pad plus
    StopAndArm,           // Alt+A
    CopyFrame,            // Ctrl+C
};

// The command of a key with the modifiers held. "Alt+" means Alt is the only
// modifier held; the numeric-pad flag tells the pad's keys from the others.
KeyCommand CommandForKey(int key, Qt::KeyboardModifiers modifiers);

// Commands whose keys a control taking text uses itself (Space, the pad's
// minus and plus, Ctrl+C): such a control keeps these keys.
bool IsTypingCommand(KeyCommand command);

}  // namespace playback
