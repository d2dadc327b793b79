// The helper threads that share rows: every piece exactly once, the call
// returning only after all of them, several callers at once, and the bands
// of rows a picture is cut into.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "LumopciSupport.h"
#include "worker_pool.h"

namespace {

using lumopci::RowBands;
using lumopci::WorkerPool;

// Zero helpers leaves the caller to run every piece by itself, and zero pieces checks that run()
// returns with nothing to do, since the check loop below then never runs.
TEST(WorkerPool, EveryPieceRunsOnceAndIsDoneOnReturn) {
    for (int helpers : {0, 1, 3})
        for (int pieces : {0, 1, 2, 7, 64}) {
            WorkerPool pool(helpers);
            // Atomics, because the caller and the helpers write these counters at the same time;
            // each piece writes only its own slot.
            std::vector<std::atomic<int>> runs(pieces);
            std::vector<std::atomic<bool>> done(pieces);
            pool.run(pieces, [&](int i) {
                ++runs[i];
                // Late pieces show whether the call waits for them.
                if (i % 3 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // done is set only after the sleep, so a run() that returned before pieces 0, 3,
                // 6, ... had finished would leave their flags false at the check below.
                done[i] = true;
            });
            for (int i = 0; i < pieces; ++i) {
                EXPECT_EQ(runs[i].load(), 1) << helpers << " helpers, piece " << i;
                EXPECT_TRUE(done[i].load()) << helpers << " helpers, piece " << i;
            }
        }
}

TEST(WorkerPool, HelpersTakePiecesBesideTheCaller) {
    WorkerPool pool(1);
    // threads() counts the caller together with the helpers, so one helper gives 2.
    ASSERT_EQ(pool.threads(), 2);
    // Each piece waits until the other has started: only two threads at
    // once finish it.
    std::atomic<int> started{0};
    std::thread::id ids[2];
    std::atomic<bool> bothSeen[2] = {false, false};
    pool.run(2, [&](int i) {
        ids[i] = std::this_thread::get_id();
        ++started;
        // A single thread running both pieces in turn would sit in the first piece's wait while
        // started is still 1, so that piece's bothSeen would stay false; both true means two
        // threads ran the pieces at once.
        bothSeen[i] = lumotest::waitFor([&] { return started.load() == 2; });
    });
    EXPECT_TRUE(bothSeen[0] && bothSeen[1]);
    EXPECT_NE(ids[0], ids[1]);
}

TEST(WorkerPool, SeveralCallersAtOnceEachGetTheirOwnPieces) {
    WorkerPool pool(1);
    constexpr int kCallers = 4, kCalls = 200;
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int call = 0; call < kCalls; ++call) {
                // Piece counts cycle through 1 to 9, offset per caller, so calls made at the same
                // moment differ in size.
                const int pieces = 1 + (call + c) % 9;
                std::vector<int> seen(pieces, 0);  // written by whoever runs the piece
                // Each caller adds its own value 1 + c, so a piece run twice shows 2 + 2c and a
                // skipped one shows 0; seen holds plain ints read right after run(), so the check
                // also relies on every write being finished when run() returns.
                pool.run(pieces, [&](int i) { seen[i] += 1 + c; });
                for (int v : seen)
                    if (v != 1 + c)
                        ++wrong;
            }
        });
    for (std::thread &t : callers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(WorkerPool, APieceThatThrowsLetsTheOthersFinishThenReachesTheCaller) {
    for (int helpers : {0, 1, 3}) {
        WorkerPool pool(helpers);
        std::vector<std::atomic<int>> runs(16);
        EXPECT_THROW(pool.run(16,
                              [&](int i) {
                                  ++runs[i];
                                  // Pieces 1, 6 and 11 throw, three throws out of 16, yet only one
                                  // bad_alloc comes out of run().
                                  if (i % 5 == 1)
                                      throw std::bad_alloc();
                              }),
                     std::bad_alloc)
            << helpers << " helpers";
        // Every piece ran exactly once, the throwing ones included, so a throw does not stop the
        // remaining pieces from being handed out.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(runs[i].load(), 1) << helpers << " helpers, piece " << i;
        // The pool goes on working after it.
        std::atomic<int> after{0};
        pool.run(8, [&](int) { ++after; });
        EXPECT_EQ(after.load(), 8);
    }
}

TEST(RowBands, CoverTheRowsInOrderWithinTheirLimits) {
    for (int rows : {1, 15, 16, 17, 100, 1024, 100003})
        for (int threads : {1, 2, 4})
            for (int minRows : {1, 16, 40}) {
                const RowBands bands(rows, threads, minRows);
                SCOPED_TRACE(::testing::Message()
                             << rows << " rows, " << threads << " threads, at least " << minRows);
                ASSERT_GE(bands.pieces(), 1);
                // The band count stays between 1 and four bands per thread, and a single thread
                // always gets exactly one band.
                EXPECT_LE(bands.pieces(), 4 * threads);
                if (threads == 1) {
                    EXPECT_EQ(bands.pieces(), 1);
                }
                EXPECT_EQ(bands.first(0), 0);
                EXPECT_EQ(bands.end(bands.pieces() - 1), rows);
                for (int i = 0; i < bands.pieces(); ++i) {
                    EXPECT_LT(bands.first(i), bands.end(i)) << "band " << i;
                    // The minimum size binds only when there are several bands: with 15 rows and
                    // at least 16 per band, two bands would need 32 rows, so one band of 15 is the
                    // only answer.
                    if (bands.pieces() > 1) {
                        EXPECT_GE(bands.end(i) - bands.first(i), minRows) << "band " << i;
                    }
                }
            }
}

}  // namespace
