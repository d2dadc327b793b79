/*
 * Holds every opened board, and runs their captures through one capture engine guarded by a single
 * mutex. A background ticker thread advances the engine about every millisecond while a capture
 * runs. Each public call locks, advances the engine to the current time so its view is up to date,
 * and then acts. Calls that make or copy pixels take a snapshot of the buffer's content under the
 * lock, then do the pixel work after releasing it, using the frame cache. Read-ahead hints queue
 * the frames a caller is likely to ask for next.
 */
#include "simulation.h"

#include <lumopci.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "memory_file.h"
#include "raw_files.h"

namespace lumopci {

namespace {
constexpr uint64_t kMiB = 1024 * 1024;
// Playback steps up to this many buffers a tick are followed ahead.
constexpr int kReadAheadStep = 64;
}  // namespace

// A board whose bit is clear in mask stays null. Its own memory size is capped by the global one;
// for example, 256 MiB asked and 512 MiB global gives 256 MiB. A failure names the board counting
// from 1, and the half-built simulation is discarded.
std::unique_ptr<Simulation> Simulation::open(const SimConfig &config, int mask, long memoryMiB,
                                             std::string &error) {
    Boards boards;
    for (int b = 0; b < kMaxBoards; ++b) {
        if (!((mask >> b) & 1))
            continue;
        const BoardConfig &bc = config.boards[b];
        const long mib = bc.memoryMiB > 0 ? std::min(bc.memoryMiB, memoryMiB) : memoryMiB;
        const uint64_t bytes = static_cast<uint64_t>(mib) * kMiB;
        std::unique_ptr<FrameStore> store;
        if (bc.memoryFile.empty()) {
            store = std::make_unique<ProcessStore>();
        } else {
            std::string notice;
            store = MemoryFile::open(bc.memoryFile, bytes, error, notice);
            if (!store) {
                error = "board " + std::to_string(b + 1) + ": " + error;
                return nullptr;
            }
            if (!notice.empty())
                std::fprintf(stderr, "lumopci: board %d: %s\n", b + 1, notice.c_str());
        }
        boards[b] = std::make_unique<Board>(b, config, FrameMemory(bytes, std::move(store)));
        // A memory that kept its frames keeps their size; a new one starts at
        // the whole sensor.
        if (!boards[b]->memory.laidOut()) {
            const ModelTraits &m = boards[b]->head.traits();
            if (!boards[b]->memory.setFrameSize(m.sensorWidth, m.sensorHeight)) {
                error = "board " + std::to_string(b + 1) + ": memory file " + bc.memoryFile +
                        " cannot be laid out for full frames";
                return nullptr;
            }
        }
    }
    return std::unique_ptr<Simulation>(new Simulation(config, std::move(boards)));
}

Simulation::Simulation(const SimConfig &config, Boards boards)
    : config_(config), opened_(Clock::now()), boards_(std::move(boards)) {
    // The thread starts in the body, after every member is set, because tick reads them at once.
    ticker_ = std::thread([this] { tick(); });
}

Simulation::~Simulation() {
    {
        std::lock_guard g(mutex_);
        // Set under the lock so the ticker cannot miss it between testing its wait condition and
        // sleeping.
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined before members are destroyed, since the thread uses boards_ and engine_.
    ticker_.join();
}

// Keeps captures moving (and automatic triggers firing) while nobody asks.
void Simulation::tick() {
    // The lock is held all the time except while waiting, so engine_.advance never runs at the
    // same time as a public call.
    std::unique_lock g(mutex_);
    while (!stopping_) {
        // Idle boards need no ticks: sleep until a capture starts or the
        // simulation closes.
        if (engine_.running())
            wake_.wait_for(g, std::chrono::milliseconds(1));
        else
            wake_.wait(g, [this] { return stopping_ || engine_.running(); });
        engine_.advance(boards_, Clock::now());
    }
}

double Simulation::sceneTime(Clock::time_point t) const {
    return std::chrono::duration<double>(t - opened_).count();
}

// Bit b of mask selects board b + 1. For example, mask 5 selects boards 1 and 3, in bit order. A
// mask of zero or less, a selected board that is not open, or any bit above the last board gives
// PXERBADUNIT, even when other bits are valid.
int Simulation::boardsOf(int mask, std::vector<Board *> &out) {
    out.clear();
    if (mask <= 0)
        return PXERBADUNIT;
    for (int b = 0; b < kMaxBoards; ++b) {
        if (!((mask >> b) & 1))
            continue;
        if (!boards_[b])
            return PXERBADUNIT;
        out.push_back(boards_[b].get());
    }
    if ((mask >> kMaxBoards) != 0 || out.empty())
        return PXERBADUNIT;
    return 0;
}

// Succeeds only when the mask selects exactly one open board.
Board *Simulation::singleBoard(int mask, int &error) {
    std::vector<Board *> boards;
    error = boardsOf(mask, boards);
    if (error == 0 && boards.size() != 1)
        error = PXERBADUNIT;
    return error == 0 ? boards.front() : nullptr;
}

int Simulation::checkBuffer(const Board &b, int buffer) const {
    // Buffers are numbered from 1 to bufferCount.
    return buffer >= 1 && buffer <= b.memory.bufferCount() ? 0 : PXERBADPARM;
}

// A slave head runs on the frame clock of the first master head; without a
// master it falls back to its own timing generator.
double Simulation::framePeriod(const Board &b) const {
    if (b.head.slave())
        for (const auto &other : boards_)
            if (other && other.get() != &b && other->head.plugged() && !other->head.slave())
                return other->head.timing().framePeriod;
    return b.head.timing().framePeriod;
}

int Simulation::serialConfigure(int mask, double baud, int bits, int parity, int stopBits) {
    std::lock_guard g(mutex_);
    std::vector<Board *> boards;
    if (int e = boardsOf(mask, boards))
        return e;
    // Stops at the first board that refuses. Boards before it keep their new settings.
    for (Board *b : boards)
        if (!b->serial.configure(baud, bits, parity, stopBits))
            return PXERBADPARM;
    return 0;
}

int Simulation::serialWrite(int mask, const char *buf, int cnt) {
    std::lock_guard g(mutex_);
    int e = 0;
    Board *b = singleBoard(mask, e);
    if (!b)
        return e;
    if (cnt < 0 || (cnt > 0 && !buf))
        return PXERBADPARM;
    const auto now = Clock::now();
    // A count of zero asks for free transmit room instead of writing.
    if (cnt == 0)
        return b->serial.room(now, b->head);
    return b->serial.write(buf, cnt, now, b->head);
}

int Simulation::serialRead(int mask, char *buf, int cnt) {
    std::lock_guard g(mutex_);
    int e = 0;
    Board *b = singleBoard(mask, e);
    if (!b)
        return e;
    if (cnt < 0 || (cnt > 0 && !buf))
        return PXERBADPARM;
    return b->serial.read(buf, cnt, Clock::now(), b->head);
}

int Simulation::setVideoSize(int width, int height) {
    std::lock_guard g(mutex_);
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return PXERBADPARM;
    // Advancing first lets a run that has already ended stop counting as busy.
    engine_.advance(boards_, Clock::now());
    for (auto &b : boards_)
        if (b && b->run)
            return PXERBUSY;
    // Boards that cannot take the size are reported and the rest are still resized, so the result
    // can be PXERNOMEM while some boards changed.
    int result = 0;
    for (auto &b : boards_)
        if (b && !b->memory.setFrameSize(width, height)) {
            std::fprintf(stderr,
                         "lumopci: board %d: the memory file has no room for frames of %d x %d\n",
                         b->index + 1, width, height);
            result = PXERNOMEM;
        }
    return result;
}

int Simulation::imageZdim() {
    std::lock_guard g(mutex_);
    // Smallest buffer count over all open boards.
    int n = INT32_MAX;
    for (auto &b : boards_)
        if (b)
            n = std::min(n, b->memory.bufferCount());
    return n;
}

// Works in two phases. The first checks the boards under the lock and finds when the head will
// next finish a frame. The call then sleeps with the lock released. The second phase checks every
// board again, because a capture, unplug or resize may have happened during the sleep. A board
// that fails is skipped and the others still snap, so the result is the last failure seen.
int Simulation::goSnap(int mask, int buffer) {
    Clock::time_point frameEnd;
    {
        std::lock_guard g(mutex_);
        std::vector<Board *> boards;
        if (int e = boardsOf(mask, boards))
            return e;
        engine_.advance(boards_, Clock::now());
        for (Board *b : boards) {
            if (int e = checkBuffer(*b, buffer))
                return e;
            if (b->run)
                return PXERBUSY;
        }
        // The head runs freely; the snap takes the next frame it finishes.
        const double period = framePeriod(*boards.front());
        const double since = sceneTime(Clock::now());
        // For example, period 0.04 s at 1.013 s gives floor(25.325) + 1 = 26 frames, so the next
        // frame ends at 1.04 s.
        const double next = (std::floor(since / period) + 1) * period;
        frameEnd = opened_ +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(next));
    }
    std::this_thread::sleep_until(frameEnd);
    std::lock_guard g(mutex_);
    std::vector<Board *> boards;
    if (int e = boardsOf(mask, boards))
        return e;
    int result = 0;
    for (Board *b : boards) {
        if (b->run) {
            result = PXERBUSY;
            continue;
        }
        if (checkBuffer(*b, buffer) != 0) {
            result = PXERBADPARM;
            continue;
        }
        if (!b->head.plugged()) {
            result = PXERTIMEOUT;  // no video from an unplugged head
            continue;
        }
        CaptureCounters &c = b->counters();
        // The frame first, then the counters that point at it.
        b->memory.store(buffer, b->recordOf(c.nextCapture, b->shotSettings(), sceneTime(frameEnd)));
        ++c.nextCapture;
        c.capturedBuffer = buffer;
        ++b->snapsServed;
    }
    return result;
}

int Simulation::goUnLive(int mask) {
    std::lock_guard g(mutex_);
    std::vector<Board *> boards;
    if (int e = boardsOf(mask, boards))
        return e;
    engine_.stop(boards_, mask, Clock::now());
    return 0;
}

int Simulation::capturedBuffer(int mask) {
    std::lock_guard g(mutex_);
    std::vector<Board *> boards;
    if (int e = boardsOf(mask, boards))
        return e;
    engine_.advance(boards_, Clock::now());
    // Only the first selected board's buffer is reported.
    return boards.front()->counters().capturedBuffer;
}

int Simulation::goneLive(int mask) {
    std::lock_guard g(mutex_);
    std::vector<Board *> boards;
    if (int e = boardsOf(mask, boards))
        return e;
    engine_.advance(boards_, Clock::now());
    // Reports 1 if any selected board is live.
    for (Board *b : boards)
        if (b->run)
            return 1;
    return 0;
}

int Simulation::getGPIn(int mask) {
    std::lock_guard g(mutex_);
    std::vector<Board *> boards;
    if (int e = boardsOf(mask, boards))
        return e;
    engine_.advance(boards_, Clock::now());
    return boards.front()->gpin;
}

int Simulation::goLiveSeqTrig(int mask, int firstBuffer, int lastBuffer, int framesAfterTrigger) {
    std::lock_guard g(mutex_);
    std::vector<Board *> boards;
    if (int e = boardsOf(mask, boards))
        return e;
    const auto now = Clock::now();
    // Advanced before the checks so a run that has finished does not report busy.
    engine_.advance(boards_, now);
    if (framesAfterTrigger < 0 || firstBuffer > lastBuffer)
        return PXERBADPARM;
    for (Board *b : boards) {
        if (checkBuffer(*b, firstBuffer) || checkBuffer(*b, lastBuffer))
            return PXERBADPARM;
        if (b->run)
            return PXERBUSY;
    }
    CaptureEngine::Start s;
    s.mask = mask;
    s.firstBuffer = firstBuffer;
    s.lastBuffer = lastBuffer;
    s.framesAfterTrigger = framesAfterTrigger;
    // All boards in the mask follow the first board's frame period.
    s.period = framePeriod(*boards.front());
    s.sceneTime = sceneTime(now);
    if (config_.autoTriggerMs > 0)
        s.autoTriggerAt = now + std::chrono::milliseconds(config_.autoTriggerMs);
    engine_.start(boards_, s, now);
    // Wakes the ticker from its open-ended wait on idle boards.
    wake_.notify_all();
    return 0;
}

// The pixel work runs without the lock. Content and balance tables are copied under the lock, so a
// capture that overwrites the buffer meanwhile does not change this picture.
int Simulation::render(int mask, int buffer, Area area, const TargetImage &target,
                       const Rect &rect) {
    BufferContent content;
    ChannelTables tables;
    int width = 0, height = 0, boardIndex = 0;
    bool colour = true;
    {
        std::lock_guard g(mutex_);
        int e = 0;
        Board *b = singleBoard(mask, e);
        if (!b)
            return e;
        if (int e2 = checkBuffer(*b, buffer))
            return e2;
        engine_.advance(boards_, Clock::now());
        width = b->memory.width();
        height = b->memory.height();
        // A negative right or bottom means the frame's full width or height. A negative left or
        // top is raised to 0, where readPixels refuses it instead.
        if (area.right < 0)
            area.right = width;
        if (area.bottom < 0)
            area.bottom = height;
        area.left = std::max(area.left, 0);
        area.top = std::max(area.top, 0);
        if (area.left >= area.right || area.top >= area.bottom || area.right > width ||
            area.bottom > height)
            return PXERBADPARM;
        content = b->content(buffer);
        tables = b->balanceLookup;
        // A buffer loaded raw has no shot and takes its colour from the head's configuration.
        colour = content.shot ? content.shot->colour : b->head.config().colour;
        boardIndex = b->index;
        ++b->rendersServed;
        // A playback steps by the same amount tick after tick.
        const int step = buffer - b->lastRendered;
        b->lastRendered = buffer;
        if (step != 0 && std::abs(step) <= kReadAheadStep)
            readAheadTo(*b, buffer + step);
    }
    const FrameBytes pixels = pixelsOf(content, boardIndex, width, height, cache_);
    lumopci::render(SourceFrame{pixels->data(), width, height, colour}, area, tables, target, rect,
                    &pool_);
    return 0;
}

int Simulation::readPixels(int mask, int buffer, Area area, uint8_t *out, size_t count) {
    BufferContent content;
    int width = 0, boardIndex = 0;
    {
        std::lock_guard g(mutex_);
        int e = 0;
        Board *b = singleBoard(mask, e);
        if (!b)
            return e;
        if (int e2 = checkBuffer(*b, buffer))
            return e2;
        engine_.advance(boards_, Clock::now());
        width = b->memory.width();
        const int height = b->memory.height();
        if (area.right < 0)
            area.right = width;
        if (area.bottom < 0)
            area.bottom = height;
        if (area.left < 0 || area.top < 0 || area.left >= area.right || area.top >= area.bottom ||
            area.right > width || area.bottom > height)
            return PXERBADPARM;
        // Area bytes, one per pixel; count must hold them all.
        const size_t bytes = static_cast<size_t>(area.right - area.left) * (area.bottom - area.top);
        if (!out || count < bytes)
            return PXERBADPARM;
        content = b->content(buffer);
        boardIndex = b->index;
    }
    const int columns = area.right - area.left, rows = area.bottom - area.top;
    auto copyRows = [&](const uint8_t *frameRow0, int firstRow) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(
                out + static_cast<size_t>(y) * columns,
                frameRow0 + static_cast<size_t>(area.top + y - firstRow) * width + area.left,
                columns);
    };
    // Pixels come from loaded raw bytes first, then from a frame already held in the cache. Only
    // then are they made, and a buffer with neither is returned black.
    FrameBytes whole = content.raw;
    if (!whole && content.shot)
        whole = cache_.held(boardIndex, *content.shot);
    if (whole) {
        copyRows(whole->data(), 0);
    } else if (content.shot) {
        // Only the rows asked for are made, on the caller's thread, and not
        // kept: a reader of every captured frame would otherwise push the
        // frames being looked at out of the cache.
        std::vector<uint8_t> band(static_cast<size_t>(width) * rows);
        generateBand(*content.shot, band.data(), area.top, area.bottom);
        copyRows(band.data(), area.top);
    } else {
        std::memset(out, 0, static_cast<size_t>(columns) * rows);  // an empty buffer is black
    }
    // Returns the number of bytes written.
    return columns * rows;
}

int Simulation::setBalance(int mask, bool dark, const unsigned ref[3], const unsigned target[3],
                           double gamma) {
    std::lock_guard g(mutex_);
    std::vector<Board *> boards;
    if (int e = boardsOf(mask, boards))
        return e;
    // A gamma of 0 stands for 1.0, as set below.
    if (!std::isfinite(gamma) || gamma < 0 || gamma > 10)
        return PXERBADPARM;
    for (Board *b : boards) {
        auto &r = dark ? b->balance.darkReference : b->balance.brightReference;
        auto &t = dark ? b->balance.darkTarget : b->balance.brightTarget;
        for (int c = 0; c < 3; ++c) {
            // A null ref or target sets that level to 0 on all three channels. Values above 255
            // are capped.
            r[c] = ref ? std::min(ref[c], 255u) : 0;
            t[c] = target ? std::min(target[c], 255u) : 0;
        }
        b->balance.gamma = gamma > 0 ? gamma : 1.0;
        // Rebuilt here so render only copies ready tables.
        b->balanceLookup = balanceTables(b->balance);
    }
    return 0;
}

void Simulation::readAheadTo(const Board &b, int next) {
    // While capturing, buffers ahead are still to be written.
    if (b.run || checkBuffer(b, next) != 0)
        return;
    const BufferContent content = b.content(next);
    if (content.shot)
        readAhead_.want(b.index, *content.shot);
}

// The callback takes the lock again for each frame. If the frame size has changed between frames,
// it hands back an empty FrameBytes for that frame instead of bytes of the wrong size.
int Simulation::saveRaw(int mask, const std::string &path, int firstBuffer, int lastBuffer,
                        long long slot) {
    size_t frameBytes = 0;
    int width = 0, height = 0, boardIndex = 0;
    {
        std::lock_guard g(mutex_);
        int e = 0;
        Board *b = singleBoard(mask, e);
        if (!b)
            return e;
        if (firstBuffer > lastBuffer || checkBuffer(*b, firstBuffer) || checkBuffer(*b, lastBuffer))
            return PXERBADPARM;
        width = b->memory.width();
        height = b->memory.height();
        frameBytes = b->memory.frameBytes();
        boardIndex = b->index;
    }
    // Each frame is looked up and made when its turn comes, so a save of the
    // whole memory holds a few frames, not all of them.
    return writeRawSlots(path, slot, lastBuffer - firstBuffer + 1, frameBytes, [&](int i) {
        BufferContent content;
        {
            std::lock_guard g(mutex_);
            int e = 0;
            Board *b = singleBoard(mask, e);
            if (!b || b->memory.frameBytes() != frameBytes)
                return FrameBytes();  // size changed meanwhile
            engine_.advance(boards_, Clock::now());
            content = b->content(firstBuffer + i);
            // The next buffers, also past the last: a save buffer by buffer
            // asks for them in its next calls.
            readAheadTo(*b, firstBuffer + i + 1);
            readAheadTo(*b, firstBuffer + i + 2);
        }
        return pixelsOf(content, boardIndex, width, height, cache_);
    });
}

// The file is read without the lock, then every condition is checked again before storing. Memory
// for the whole range is reserved before any frame is stored, so PXERNOMEM leaves the buffers as
// they were.
int Simulation::loadRaw(int mask, const std::string &path, int firstBuffer, int lastBuffer,
                        long long slot) {
    size_t frameBytes = 0;
    {
        std::lock_guard g(mutex_);
        int e = 0;
        Board *b = singleBoard(mask, e);
        if (!b)
            return e;
        if (firstBuffer > lastBuffer || checkBuffer(*b, firstBuffer) || checkBuffer(*b, lastBuffer))
            return PXERBADPARM;
        frameBytes = b->memory.frameBytes();
    }
    std::vector<FrameBytes> frames;
    if (int e = readRawSlots(path, slot, lastBuffer - firstBuffer + 1, frameBytes, frames))
        return e;
    std::lock_guard g(mutex_);
    int e = 0;
    Board *b = singleBoard(mask, e);
    if (!b)
        return e;
    engine_.advance(boards_, Clock::now());
    if (b->run)
        return PXERBUSY;
    if (b->memory.frameBytes() != frameBytes)
        return PXERBADPARM;  // size changed meanwhile
    if (!b->memory.reserveRaw(firstBuffer, lastBuffer))
        return PXERNOMEM;
    for (int i = firstBuffer; i <= lastBuffer; ++i)
        b->memory.storeRaw(i, std::move(frames[i - firstBuffer]));
    return 0;
}

// Takes the board counting from 1 and returns null for a bad board or buffer instead of an error
// code.
FrameBytes Simulation::framePixels(int board, int buffer) {
    BufferContent content;
    int width = 0, height = 0;
    {
        std::lock_guard g(mutex_);
        if (board < 1 || board > kMaxBoards || !boards_[board - 1])
            return nullptr;
        Board &b = *boards_[board - 1];
        if (checkBuffer(b, buffer))
            return nullptr;
        engine_.advance(boards_, Clock::now());
        content = b.content(buffer);
        width = b.memory.width();
        height = b.memory.height();
    }
    return pixelsOf(content, board - 1, width, height, cache_);
}

// An empty string means success. Any word other than trigger or unplug replugs the head.
std::string Simulation::steer(int board, const char *what) {
    std::lock_guard g(mutex_);
    if (board < 1 || board > kMaxBoards || !boards_[board - 1])
        return "board " + std::to_string(board) + " is not open";
    const auto now = Clock::now();
    engine_.advance(boards_, now);
    Board &b = *boards_[board - 1];
    const std::string w = what;
    if (w == "trigger") {
        // Flips the trigger input between 0 and 1, then lets the engine react to the edge.
        b.gpin ^= 1;
        engine_.inputChanged(boards_, board - 1, now);
    } else if (w == "unplug") {
        if (!b.head.plugged())
            return "head of board " + std::to_string(board) + " is unplugged already";
        b.head.unplug();
        engine_.headUnplugged(boards_, board - 1, now);
    } else {
        if (b.head.plugged())
            return "head of board " + std::to_string(board) + " is plugged in already";
        b.head.replug();
        engine_.headReplugged(boards_, board - 1, now);
    }
    return "";
}

std::string Simulation::flash(int board, std::optional<FlashRect> rect, int ms,
                              uint32_t &firstCapture) {
    std::lock_guard g(mutex_);
    if (board < 1 || board > kMaxBoards || !boards_[board - 1])
        return "board " + std::to_string(board) + " is not open";
    const auto now = Clock::now();
    engine_.advance(boards_, now);
    Board &b = *boards_[board - 1];
    const ModelTraits &m = b.head.traits();
    // With no rectangle given, a kFlashSize square is centred at three quarters of the sensor's
    // width and height. For example, a 1000 x 800 sensor and side 40 give x = 750 - 20 = 730 and y
    // = 600 - 20 = 580.
    if (!rect) {
        const int side = kFlashSize;
        rect = FlashRect{static_cast<int16_t>(m.sensorWidth * 3 / 4 - side / 2),
                         static_cast<int16_t>(m.sensorHeight * 3 / 4 - side / 2),
                         static_cast<int16_t>(side), static_cast<int16_t>(side)};
    }
    // The 16-bit sums are widened to int before the comparison, so the bounds test cannot wrap.
    if (rect->x < 0 || rect->y < 0 || rect->empty() || rect->x + rect->width > m.sensorWidth ||
        rect->y + rect->height > m.sensorHeight)
        return "the flash must lie on the sensor of board " + std::to_string(board) + " (" +
               std::to_string(m.sensorWidth) + " x " + std::to_string(m.sensorHeight) + ")";
    if (ms < 1)
        return "the flash must last 1 ms or more";
    // The duration is passed in seconds.
    const auto first = b.flash(*rect, sceneTime(now), ms / 1000.0);
    if (!first)
        return "the frame memory of board " + std::to_string(board) +
               " holds as many flash rectangles as it can; set the capture window again";
    // Set only on success.
    firstCapture = *first;
    return "";
}

std::string Simulation::toggleTrigger(int board) {
    return steer(board, "trigger");
}
std::string Simulation::unplug(int board) {
    return steer(board, "unplug");
}
std::string Simulation::replug(int board) {
    return steer(board, "replug");
}

std::vector<BoardStatus> Simulation::status() {
    std::lock_guard g(mutex_);
    engine_.advance(boards_, Clock::now());
    std::vector<BoardStatus> out;
    for (const auto &bp : boards_) {
        if (!bp)
            continue;
        const Board &b = *bp;
        BoardStatus s;
        s.board = b.index + 1;
        s.model = b.head.config().model;
        s.colour = b.head.config().colour;
        s.plugged = b.head.plugged();
        s.answers = b.head.answers();
        s.slave = b.head.slave();
        s.bytesReceived = b.head.bytesReceived();
        s.protocolErrors = b.head.protocolErrors();
        s.live = b.run.has_value();
        s.capturedBuffer = b.counters().capturedBuffer;
        s.captureCount = b.captureCount();
        s.lastTriggerCapture = b.counters().lastTriggerCapture;
        s.snapsServed = b.snapsServed;
        s.rendersServed = b.rendersServed;
        s.triggerInput = b.gpin;
        s.timing = b.head.timing();
        // Replaced by the period the board really runs at, so a slave shows its master's frame
        // clock.
        s.timing.framePeriod = framePeriod(b);
        // Read from the gain register directly rather than through the head's timing.
        s.gainCode = b.head.registers()[CameraHead::kGain512];
        for (int k = 0; k < 16; ++k)
            s.dacCodes[k] = b.head.dacs().code(k);
        s.registers = b.head.registers();
        s.frameWidth = b.memory.width();
        s.frameHeight = b.memory.height();
        s.buffers = b.memory.bufferCount();
        s.rawBuffersHeld = b.memory.rawBuffersHeld();
        s.memoryFile = b.memory.persistent();
        out.push_back(s);
    }
    return out;
}

std::string Simulation::statusText() {
    std::ostringstream o;
    char line[160];
    // Each line is formatted into a 160-byte buffer, so snprintf cuts off a longer line.
    for (const BoardStatus &s : status()) {
        const SensorTiming &t = s.timing;
        o << "board " << s.board << "\n";
        o << "  head: " << (s.model == HeadModel::M512 ? "512" : "1280") << ' '
          << (s.colour ? "colour" : "monochrome") << ", "
          << (!s.plugged  ? "unplugged"
              : s.answers ? "answering"
                          : "not answering")
          << ", " << (s.slave ? "slave" : "master") << "\n";
        o << "  serial bytes received: " << s.bytesReceived << "\n";
        o << "  protocol errors: " << s.protocolErrors << "\n";
        o << "  live: " << (s.live ? "yes" : "no") << "\n";
        o << "  captured buffer: " << s.capturedBuffer << "\n";
        o << "  capture count: " << s.captureCount << "\n";
        o << "  last trigger capture: " << s.lastTriggerCapture << "\n";
        o << "  snaps served: " << s.snapsServed << "\n";
        o << "  renders served: " << s.rendersServed << "\n";
        o << "  trigger input: " << s.triggerInput << "\n";
        std::snprintf(line, sizeof line, "  window: columns %d-%d, rows %d-%d (%d x %d)\n",
                      t.firstColumn, t.endColumn - 1, t.firstRow, t.lastRow, t.columns(), t.rows());
        o << line;
        std::snprintf(line, sizeof line, "  frame rate: %.2f fps\n", t.frameRate());
        o << line;
        std::snprintf(line, sizeof line, "  exposure: %.1f us\n", t.exposure * 1e6);
        o << line;
        o << "  timing scheme: " << (t.newScheme ? "newer" : "older") << "\n";
        // Only a 512 head reports a gain code.
        if (s.model == HeadModel::M512)
            o << "  gain code: " << s.gainCode << "\n";
        o << "  dac codes:";
        for (int k = 0; k < 16; ++k)
            o << ' ' << s.dacCodes[k];
        o << "\n";
        o << "  frame memory: " << s.buffers << " buffers of " << s.frameWidth << " x "
          << s.frameHeight << (s.memoryFile ? ", kept in its memory file" : "") << "\n";
    }
    return o.str();
}

}  // namespace lumopci
