// The custom trigger position: the split of a memory segment of n frames
// into frames before and after the trigger, as the "Custom Trigger Settings"
// dialog shows it, and the post-trigger count ("TOFF") kept for it when the
// segment length changes.
#pragma once

namespace acquisition {

// The post-trigger count of the custom trigger for a segment of n frames,
// with the percentage before the trigger (-1: derived from toff first).
// Returns the new count and updates percent.
int CustomTriggerFrames(int n, int toff, int &percent);

// The dialog's figures for the track bar at position b of 0..n, p seconds
// per frame.
struct TriggerSplit {
    int BeforeFrames = 0;
    int AfterFrames = 0;  // n - b - 1, never below 0
    float BeforeSeconds = 0;
    float AfterSeconds = 0;
    int BeforePercent = 0;  // round(100 b / n)
    int AfterPercent = 0;   // 100 - BeforePercent
};
TriggerSplit SplitAt(int b, int n, double secondsPerFrame);

// Track-bar position of a percentage before the trigger, round(v n / 100),
// and of a percentage after it, round(n - v n / 100).
int PositionForBeforePercent(int v, int n);
int PositionForAfterPercent(int v, int n);
// Track-bar position with `after` frames after the trigger frame (SplitAt's
// AfterFrames back): n - 1 - after, within 0..n.
int PositionForAfterFrames(int after, int n);
// Where the track bar starts: round(n percent / 100), 0 while percent is unset.
int StartPosition(int n, int percent);

}  // namespace acquisition
