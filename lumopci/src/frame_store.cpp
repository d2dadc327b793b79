#include "frame_store.h"

namespace lumopci {

bool ProcessStore::layOut(int, int, int buffers) {
    pages_.clear();
    pages_.shrink_to_fit();
    pages_.resize((static_cast<size_t>(buffers) + kPageEntries - 1) / kPageEntries);
    raw_.clear();
    return true;
}

StoredFrame ProcessStore::entry(int buffer) const {
    const size_t i = static_cast<size_t>(buffer - 1);
    const size_t page = i / kPageEntries;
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

FrameBytes ProcessStore::bytes(int buffer) const {
    const auto it = raw_.find(buffer);
    return it == raw_.end() ? nullptr : it->second;
}

}  // namespace lumopci
