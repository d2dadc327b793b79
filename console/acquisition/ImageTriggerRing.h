// The image trigger watch's arithmetic on the ring it follows: how far the
// capture has moved on past the buffer compared last, and how much of the
// ring a catch-up keeps. No grabber calls: the watch looks and tells.
//
// The buffer number alone cannot tell a ring that moved on a few buffers
// from one that went round past the buffers being read (a watch that read
// a buffer 33 behind the newest while the ring moved on 9 more would see
// the ring 2 ahead of it). So the age is followed from one look at the ring
// to the next: between two looks less than a ring apart by the clock, the
// ring moved on by the difference of their buffer numbers; after a longer
// time, by at least as many frames as the clock says.
#pragma once

namespace acquisition {

// Buffers before the newest that a catch-up keeps from a ring of
// ringBuffers: those it can still read before the ring reaches them, less
// about 10 ms of frames, so that the comparisons from the oldest of them
// are not overtaken again at once.
int KeptAtCatchUp(int ringBuffers, double frameRate);

class RingFollower {
  public:
    // The segment's buffers first..last, captured at frameRate.
    RingFollower(int first, int last, double frameRate);

    // The buffer compared last is the newest, seen at `seconds`.
    void Start(int newest, double seconds);
    // A look at the ring: its newest buffer at `seconds`.
    void Look(int newest, double seconds);
    // The next buffer was compared: it is the one compared last now.
    void Compared() { --age_; }
    // The buffer compared last is now one `age` frames behind the newest seen.
    void Rebase(int age) { age_ = age; }

    int Age() const { return age_; }  // frames from the buffer compared last to Newest
    int Newest() const { return seen_; }
    // Whether a buffer `age` frames behind at the look after it was read
    // may have been written while it was read (kRingMargin buffers short).
    bool Overtaken(int age) const { return age >= n_ - kRingMargin; }
    // The oldest age a buffer can be read at.
    int Readable() const { return n_ - 1 - kRingMargin; }
    // The buffer `count` before `buffer` in the ring.
    int Back(int buffer, int count) const;
    // Buffers from `from` on to `to`, 0..n-1.
    int Advanced(int from, int to) const;

    static constexpr int kRingMargin = 2;

  private:
    int first_, n_;
    double frameRate_;
    int seen_ = 0, age_ = 0;
    double lastLook_ = 0;
};

}  // namespace acquisition
