/*
 * Keeps ProcessStore's contents in the process: table entries in pages allocated on first write,
 * loaded bytes in a map keyed by buffer number, and the flash table in a vector; layOut empties
 * all three.
 */
#include "frame_store.h"

namespace lumopci {

bool ProcessStore::layOut(int, int, int buffers) {
    pages_.clear();
    pages_.shrink_to_fit();
    // Rounds up to whole pages, all null at first: 10000 buffers give (10000 + 4095) / 4096 = 3
    // pages.
    pages_.resize((static_cast<size_t>(buffers) + kPageEntries - 1) / kPageEntries);
    raw_.clear();
    flashes_.clear();
    return true;
}

StoredFrame ProcessStore::entry(int buffer) const {
    const size_t i = static_cast<size_t>(buffer - 1);
    const size_t page = i / kPageEntries;
    // A page never written reads as an empty entry.
    if (page >= pages_.size() || !pages_[page])
        return {};
    return (*pages_[page])[i % kPageEntries];
}

void ProcessStore::setEntry(int buffer, const StoredFrame &e) {
    const size_t i = static_cast<size_t>(buffer - 1);
    const size_t page = i / kPageEntries;
    if (page >= pages_.size())
        return;  // outside the layout: the memory never asks
    if (!pages_[page])
        pages_[page] = std::make_unique<Page>(kPageEntries);
    (*pages_[page])[i % kPageEntries] = e;
}

void ProcessStore::putBytes(int buffer, FrameBytes bytes) {
    raw_[buffer] = std::move(bytes);
}

FlashRect ProcessStore::flashRect(uint8_t slot) const {
    return slot >= 1 && slot <= flashes_.size() ? flashes_[slot - 1] : FlashRect{};
}

uint8_t ProcessStore::flashSlot(const FlashRect &rect) {
    for (size_t i = 0; i < flashes_.size(); ++i)
        if (flashes_[i] == rect)
            return static_cast<uint8_t>(i + 1);
    // Once 255 different rectangles are in the table, each new one gets 0.
    if (flashes_.size() >= kFlashSlots)
        return 0;
    flashes_.push_back(rect);
    return static_cast<uint8_t>(flashes_.size());
}

FrameBytes ProcessStore::bytes(int buffer) const {
    const auto it = raw_.find(buffer);
    // Null for a buffer that has no loaded bytes.
    return it == raw_.end() ? nullptr : it->second;
}

}  // namespace lumopci
