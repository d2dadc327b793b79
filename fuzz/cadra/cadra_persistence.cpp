// The control's persisted state, loaded as a container hands it over: Load
// either refuses the data and leaves the control as it was, or takes it; a
// control that took it saves exactly the version and extent it read, and
// that loads back into another control. Both a control without its window
// and one showing it are tried.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QWidget>

#include "FuzzCheck.h"
#include "control/CadraCtrl.h"

using namespace cadra;

namespace {

constexpr LONG kWidthBefore = 123, kHeightBefore = 45;

void loadInto(CadraCtrl &control, const std::uint8_t *data, std::size_t size) {
    FUZZ_CHECK(control.SetExtent(kWidthBefore, kHeightBefore) == S_OK);
    control.model().setModified(true);
    // An exact copy on the heap, so a read past its end is caught.
    std::vector<unsigned char> bytes(data, data + size);
    const HRESULT hr = control.Load(bytes.data(), static_cast<std::uint32_t>(size));
    LONG w = -1, h = -1;
    FUZZ_CHECK(control.GetExtent(&w, &h) == S_OK);
    if (!Succeeded(hr)) {
        FUZZ_CHECK(size < kCadraPersistSize || hr == E_FAIL || hr == E_INVALIDARG);
        FUZZ_CHECK(w == kWidthBefore && h == kHeightBefore);
        FUZZ_CHECK(control.IsDirty() == S_OK);
        return;
    }
    FUZZ_CHECK(size >= kCadraPersistSize);
    FUZZ_CHECK(control.IsDirty() == S_FALSE);

    unsigned char saved[kCadraPersistSize + 4] = {};
    std::uint32_t written = 0;
    FUZZ_CHECK(control.Save(saved, sizeof saved, &written, kTrue) == S_OK);
    FUZZ_CHECK(written == kCadraPersistSize);
    // What it stores is what it read.
    FUZZ_CHECK(std::memcmp(saved, data, kCadraPersistSize) == 0);

    auto *other = new CadraCtrl();
    FUZZ_CHECK(other->Load(saved, written) == S_OK);
    LONG w2 = -1, h2 = -1;
    other->GetExtent(&w2, &h2);
    FUZZ_CHECK(w2 == w && h2 == h);
    other->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    auto *bare = new CadraCtrl();
    loadInto(*bare, data, size);
    bare->Release();

    QWidget host;
    auto *shown = new CadraCtrl();
    shown->CreateControlWindow(&host);
    loadInto(*shown, data, size);
    shown->Release();
    return 0;
}
